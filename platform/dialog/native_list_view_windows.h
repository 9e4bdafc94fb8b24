// The Win32 list view in report view, under names of its own (see native_windows.h for why
// <windows.h> stays out of the framework's headers).
#pragma once

#include "platform/dialog/native_windows.h"

#include <cstdint>
#include <functional>
#include <string>

namespace native {

// What the framework keeps per row: the control holds a pointer to it as the row's own data,
// so all of it moves with the row when the control sorts.
struct ListRow {
    std::uintptr_t data = 0;
    std::wstring toolTip;  // empty: none
    bool marked = false;
    std::string sortKey;  // the sorted column's text, while the control sorts
    int position = 0;     // the row's place before the sort, which keeps alike rows in order
};

class ListViewEvents {
public:
    virtual void HeadingClicked(int column) = 0;

protected:
    ~ListViewEvents() = default;
};

// Full-row selection and a tooltip per row; `events` hears the heading clicks. Null stops it.
void WatchList(Handle list, ListViewEvents* events);

bool ListInsertColumn(Handle list, int column, const std::wstring& heading, bool alignRight, int width);
int ListColumnCount(Handle list);
int ListInsertRow(Handle list, int index, const std::wstring& text, ListRow& row);  // -1 refused
bool ListSetText(Handle list, int index, int column, const std::wstring& text);
std::wstring ListText(Handle list, int index, int column);
bool ListDeleteRow(Handle list, int index);
void ListDeleteAll(Handle list);
int ListRowCount(Handle list);
ListRow* ListRowAt(Handle list, int index);
int ListNextRow(Handle list, int index, bool selectedOnly);
int ListSelectedCount(Handle list);
bool ListSelect(Handle list, int index, bool selected);
void ListRedrawRow(Handle list, int index);
// Sorts by `less` and shows the column and direction in the heading.
void ListSort(Handle list, const std::function<bool(const ListRow&, const ListRow&)>& less);
void ListShowSort(Handle list, int column, bool ascending);

// A list view's notification to its dialog that the framework answers itself (tooltips, the
// marks' drawing, heading clicks, state changes other than the selection). False passes it on
// to the dialog's message map.
bool HandleListNotification(LParam notification, LResult& result);

}  // namespace native

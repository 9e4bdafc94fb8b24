// The wrapper of a list view in report view: rows of text cells under column headings. Rows
// keep the order they are inserted in until the list is sorted, by the program or by a click on
// a heading (a second click on the same heading reverses the order). Each row carries a number
// of the program's own, a tooltip and a mark that makes it stand out; all three move with it.
#pragma once

#include "platform/dialog/handles.h"

#include <cstdint>
#include <memory>
#include <string>

using DWORD_PTR = std::uintptr_t;

inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;

inline constexpr int LVNI_ALL = 0;
inline constexpr int LVNI_SELECTED = 2;

inline constexpr unsigned LVIS_SELECTED = 2;

class CListCtrl {
public:
    CListCtrl();
    ~CListCtrl();

    // Columns come before rows, left to right: `nCol` must be the number of columns so far.
    // `nWidth` in pixels. Returns the column's position, or -1.
    int InsertColumn(int nCol, const std::string& heading, int nFormat = LVCFMT_LEFT, int nWidth = 80);
    int GetColumnCount() const;

    // Inserts a row at `nItem` (the end when past it) with `text` in the first column and the
    // other cells empty. Returns the row's position, or -1.
    int InsertItem(int nItem, const std::string& text);
    bool SetItemText(int nItem, int nSubItem, const std::string& text);
    std::string GetItemText(int nItem, int nSubItem) const;  // empty for no such cell
    bool DeleteItem(int nItem);
    bool DeleteAllItems();
    int GetItemCount() const;

    bool SetItemData(int nItem, DWORD_PTR data);
    DWORD_PTR GetItemData(int nItem) const;  // 0 for no such row

    // The next row after `nItem` (-1: from the first) that has the state; -1 when none does.
    int GetNextItem(int nItem, int nFlags) const;
    int GetSelectedCount() const;
    // Only LVIS_SELECTED: selects the row, or with a state of 0 takes it out of the selection.
    bool SetItemState(int nItem, unsigned nState, unsigned nMask);

    bool SetItemToolTip(int nItem, const std::string& text);  // empty: no tooltip
    std::string GetItemToolTip(int nItem) const;
    // A marked row stands out from the others: its text bold and in the marks' colour.
    bool SetItemMarked(int nItem, bool marked);
    bool IsItemMarked(int nItem) const;

    // Sorts the rows by the column's texts in the order of CompareListText, rows whose texts
    // are alike staying in their order; the heading shows the column and the direction.
    void SortByColumn(int nCol, bool ascending);
    int GetSortColumn() const;  // -1 until the list is first sorted
    bool IsSortAscending() const;

    // Done by DDX_Control; until then (and after the window is gone) the wrapper does nothing.
    void Attach(WindowHandle control);

private:
    struct Binding;  // the control as the system's framework code holds it
    std::unique_ptr<Binding> binding_;
};

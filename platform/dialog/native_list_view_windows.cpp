/*
 * Drives a Win32 list view by sending it messages, and answers some of its notifications before
 * the dialog sees them. WatchList ties the control to its listener through a window property, and
 * HandleListNotification looks that property up, so a control without it is left to the dialog.
 * Rows inserted here carry a pointer to their ListRow, which drawing, tooltips and sorting read
 * back. The control does not own it: the caller must keep a ListRow alive and in place while its
 * row exists.
 */
#include "platform/dialog/native_list_view_windows.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace native {
namespace {

constexpr wchar_t kListEventsProperty[] = L"VantrelListEvents";
constexpr wchar_t kBoldFontProperty[] = L"VantrelListBoldFont";

// The marks' colour: a dark red that reads on a light and on a selected background.
constexpr COLORREF kMarkColour = RGB(0xB0, 0x00, 0x00);

HWND Window(Handle window) { return static_cast<HWND>(window); }

LRESULT Send(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(list, message, wParam, lParam);
}

ListRow* RowOf(LPARAM data) { return reinterpret_cast<ListRow*>(data); }

// Makes the bold font when first needed, from the list's own font or, if it has none, the default
// GUI font, and keeps it in a window property. Later calls return that same font; WatchList with
// null deletes it.
HFONT BoldFont(HWND list)
{
    if (auto* font = static_cast<HFONT>(GetPropW(list, kBoldFontProperty))) {
        return font;
    }
    LOGFONTW description{};
    auto* base = reinterpret_cast<HFONT>(Send(list, WM_GETFONT, 0, 0));
    GetObjectW(base != nullptr ? base : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), sizeof description,
               &description);
    description.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&description);
    SetPropW(list, kBoldFontProperty, bold);
    return bold;
}

LRESULT CustomDraw(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Asks for a notification per row; without this answer the CDDS_ITEMPREPAINT stage below
        // would not be sent.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const ListRow* row = RowOf(draw.nmcd.lItemlParam);
        if (row == nullptr || !row->marked) {
            return CDRF_DODEFAULT;
        }
        draw.clrText = kMarkColour;
        SelectObject(draw.nmcd.hdc, BoldFont(draw.nmcd.hdr.hwndFrom));
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

void InfoTip(NMLVGETINFOTIPW& tip)
{
    if (tip.pszText == nullptr || tip.cchTextMax <= 0) {
        return;
    }
    const ListRow* row = ListRowAt(tip.hdr.hwndFrom, tip.iItem);
    const std::wstring text = row != nullptr ? row->toolTip : std::wstring{};
    // cchTextMax counts the terminator too, so one place is kept for it. With cchTextMax 10 and a
    // tooltip of 15 characters, 9 are copied and the terminator goes to index 9.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(tip.cchTextMax - 1));
    std::wmemcpy(tip.pszText, text.data(), length);
    tip.pszText[length] = L'\0';
}

}  // namespace

void WatchList(Handle list, ListViewEvents* events)
{
    const HWND control = Window(list);
    if (events != nullptr) {
        SetPropW(control, kListEventsProperty, events);
        const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP;
        Send(control, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
        return;
    }
    // The window must still exist here, because the bold font can be reached only through its
    // property.
    RemovePropW(control, kListEventsProperty);
    if (auto* font = static_cast<HFONT>(RemovePropW(control, kBoldFontProperty))) {
        DeleteObject(font);
    }
}

bool ListInsertColumn(Handle list, int column, const std::wstring& heading, bool alignRight, int width)
{
    std::wstring text = heading;
    LVCOLUMNW description{};
    description.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    description.fmt = alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
    description.cx = width;
    description.pszText = text.data();
    description.iSubItem = column;
    return Send(Window(list), LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&description)) ==
           column;
}

int ListColumnCount(Handle list)
{
    const auto header = reinterpret_cast<HWND>(Send(Window(list), LVM_GETHEADER, 0, 0));
    return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int ListInsertRow(Handle list, int index, const std::wstring& text, ListRow& row)
{
    std::wstring cell = text;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    item.pszText = cell.data();
    item.lParam = reinterpret_cast<LPARAM>(&row);
    return static_cast<int>(Send(Window(list), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

bool ListSetText(Handle list, int index, int column, const std::wstring& text)
{
    std::wstring cell = text;
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = cell.data();
    return Send(Window(list), LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != FALSE;
}

std::wstring ListText(Handle list, int index, int column)
{
    // The control copies at most the buffer's size and says how much it copied.
    std::wstring text(256, L'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        const auto copied = static_cast<std::size_t>(
            Send(Window(list), LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
        // A full buffer may mean that the text was cut off, so it is doubled and read again. With
        // 256 places, 254 characters copied are accepted (255 < 256), while 255 lead to a second
        // try with 512.
        if (copied + 1 < text.size()) {
            text.resize(copied);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

bool ListDeleteRow(Handle list, int index)
{
    return Send(Window(list), LVM_DELETEITEM, static_cast<WPARAM>(index), 0) != FALSE;
}

void ListDeleteAll(Handle list) { Send(Window(list), LVM_DELETEALLITEMS, 0, 0); }

int ListRowCount(Handle list) { return static_cast<int>(Send(Window(list), LVM_GETITEMCOUNT, 0, 0)); }

ListRow* ListRowAt(Handle list, int index)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A negative index is turned away before the control is asked, and one past the end makes the
    // message fail; both give null.
    if (index < 0 || Send(Window(list), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) == FALSE) {
        return nullptr;
    }
    return RowOf(item.lParam);
}

// The search starts after index, so -1 begins at the first row and passing each result back in
// walks the list. The result is -1 when no further row fits.
int ListNextRow(Handle list, int index, bool selectedOnly)
{
    return static_cast<int>(Send(Window(list), LVM_GETNEXTITEM, static_cast<WPARAM>(index),
                                 selectedOnly ? LVNI_SELECTED : LVNI_ALL));
}

int ListSelectedCount(Handle list) { return static_cast<int>(Send(Window(list), LVM_GETSELECTEDCOUNT, 0, 0)); }

bool ListSelect(Handle list, int index, bool selected)
{
    LVITEMW item{};
    // Only the selected bit is in the mask, so the focus stays as it was. An index of -1 applies
    // the change to all rows.
    item.stateMask = LVIS_SELECTED;
    item.state = selected ? LVIS_SELECTED : 0;
    return Send(Window(list), LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != FALSE;
}

void ListRedrawRow(Handle list, int index)
{
    Send(Window(list), LVM_REDRAWITEMS, static_cast<WPARAM>(index), index);
}

void ListSort(Handle list, const std::function<bool(const ListRow&, const ListRow&)>& less)
{
    // The control wants a negative, zero or positive number, so less is asked both ways round: -1
    // if left comes first, 1 if right does, 0 if neither. The lambda captures nothing, as it must
    // to become a plain function pointer, and gets less through the message's first parameter.
    const PFNLVCOMPARE compare = [](LPARAM left, LPARAM right, LPARAM order) -> int {
        const auto& isLess = *reinterpret_cast<const std::function<bool(const ListRow&, const ListRow&)>*>(order);
        if (isLess(*RowOf(left), *RowOf(right))) {
            return -1;
        }
        return isLess(*RowOf(right), *RowOf(left)) ? 1 : 0;
    };
    // The message returns only when the sorting is done, so the pointer to less stays valid
    // throughout.
    Send(Window(list), LVM_SORTITEMS, reinterpret_cast<WPARAM>(&less), reinterpret_cast<LPARAM>(compare));
}

void ListShowSort(Handle list, int column, bool ascending)
{
    const auto header = reinterpret_cast<HWND>(Send(Window(list), LVM_GETHEADER, 0, 0));
    const int count = ListColumnCount(list);
    for (int index = 0; index < count; ++index) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        // Clears both arrows but keeps the rest of the format, such as the alignment. A column of
        // -1 leaves no heading with an arrow.
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (index == column) {
            item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        }
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
}

bool HandleListNotification(LParam notification, LResult& result)
{
    auto* header = reinterpret_cast<NMHDR*>(notification);
    auto* events = static_cast<ListViewEvents*>(GetPropW(header->hwndFrom, kListEventsProperty));
    if (events == nullptr) {
        return false;
    }
    result = 0;
    switch (header->code) {
    case NM_CUSTOMDRAW:
        result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(notification));
        return true;
    case LVN_GETINFOTIPW:
        InfoTip(*reinterpret_cast<NMLVGETINFOTIPW*>(notification));
        return true;
    case LVN_COLUMNCLICK:
        events->HeadingClicked(reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem);
        return true;
    case LVN_ITEMCHANGED: {
        // Only a change of the selection is the dialog's business; focus and the like are not.
        const auto& change = *reinterpret_cast<NMLISTVIEW*>(notification);
        // The XOR leaves the bits that differ. When a row goes from focused to focused and
        // selected, the selected bit differs, so the result is false and the message map gets the
        // notification.
        return (change.uChanged & LVIF_STATE) == 0 || ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) == 0;
    }
    default:
        return false;
    }
}

}  // namespace native

/*
 * Drives and inspects native list, header and progress controls by window messages, without moving
 * the real mouse. The opaque handles are turned into HWND by one helper. SendMessageW returns only
 * after the receiver has handled the message, so callers can check the effect at once.
 */
#include "win32_list_windows.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

namespace win32list {
namespace {

HWND Window(Handle handle) { return static_cast<HWND>(handle); }

}  // namespace

void ClickHeading(Handle list, int column)
{
    const auto header = reinterpret_cast<HWND>(SendMessageW(Window(list), LVM_GETHEADER, 0, 0));
    RECT heading{};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&heading));
    // Aims at the middle of the heading, away from the dividers: edges at 100 and 200 give 150.
    const LPARAM where = MAKELPARAM((heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageW(header, WM_LBUTTONUP, 0, where);
}

// Draws the list into a bitmap in memory and looks for one pixel of the marks' colour within the
// row, so windows covering the list do not matter.
bool RowShowsMarkColour(Handle list, int row)
{
    RECT client{};
    GetClientRect(Window(list), &client);
    HDC screen = GetDC(Window(list));
    HDC memory = CreateCompatibleDC(screen);
    // Made from the window's context, because a new memory context is monochrome and would lose
    // the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ before = SelectObject(memory, bitmap);
    SendMessageW(Window(list), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    RECT bounds{};
    // The message reads the wanted part of the row from left, then overwrites the whole rectangle
    // with the answer.
    bounds.left = LVIR_BOUNDS;
    SendMessageW(Window(list), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    bool found = false;
    for (int y = bounds.top; y < bounds.bottom && !found; ++y) {
        for (int x = bounds.left; x < bounds.right && !found; ++x) {
            found = GetPixel(memory, x, y) == RGB(0xB0, 0x00, 0x00);
        }
    }
    // A bitmap must not be deleted while selected into a context, so the earlier one goes back
    // first.
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(Window(list), screen);
    return found;
}

std::wstring InfoTip(Handle dialog, Handle list, int listId, int row)
{
    // Filled with zeros, so the result is an empty text if the dialog writes nothing for the row.
    std::vector<wchar_t> text(INFOTIPSIZE, L'\0');
    NMLVGETINFOTIPW tip{};
    tip.hdr.hwndFrom = Window(list);
    tip.hdr.idFrom = static_cast<UINT_PTR>(listId);
    tip.hdr.code = LVN_GETINFOTIPW;
    tip.pszText = text.data();
    tip.cchTextMax = static_cast<int>(text.size());
    tip.iItem = row;
    SendMessageW(Window(dialog), WM_NOTIFY, static_cast<WPARAM>(listId), reinterpret_cast<LPARAM>(&tip));
    return text.data();
}

int ProgressPos(Handle bar) { return static_cast<int>(SendMessageW(Window(bar), PBM_GETPOS, 0, 0)); }

void Minimise(Handle window) { ShowWindow(Window(window), SW_MINIMIZE); }

}  // namespace win32list

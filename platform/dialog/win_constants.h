// Message, notification and command numbers of the dialogs' event tables, under the names the
// dialog code uses. Each window event reaches a dialog as a message with two parameters.
#pragma once

#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;

// Control identifiers that are also the end codes of a modal run and of a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1;  // a label with no identifier of its own

inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_NOTIFY = 0x004E;  // lParam: the NotifyHeader of a control's notice
inline constexpr unsigned WM_ICONERASEBKGND = 0x0027;  // wParam: the paint context's HDC
inline constexpr unsigned WM_QUERYDRAGICON = 0x0037;
inline constexpr unsigned WM_SETICON = 0x0080;  // wParam: ICON_BIG or ICON_SMALL; lParam: HICON
inline constexpr unsigned WM_COMMAND = 0x0111;   // wParam: control id and notification
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;  // wParam: the system command
inline constexpr unsigned WM_TIMER = 0x0113;       // wParam: the timer's identifier
// The first of the messages a program defines for itself, e.g. WM_APP + 1 for a worker's result.
inline constexpr unsigned WM_APP = 0x8000;

// Control notifications carried by WM_COMMAND.
inline constexpr unsigned BN_CLICKED = 0;
inline constexpr unsigned CBN_SELCHANGE = 1;
// An edit control's text changed, by the operator or by the program.
inline constexpr unsigned EN_CHANGE = 0x0300;

// WM_NOTIFY's lParam points to this header, laid out as the system lays out its own.
struct NotifyHeader {
    void* hwndFrom = nullptr;  // the control
    UINT_PTR idFrom = 0;       // its identifier
    unsigned code = 0;         // the notice
};

// A list view's selection changed. On Windows one change of the operator's may come as several
// notices, one per row it selects or takes out of the selection.
inline constexpr unsigned LVN_ITEMCHANGED = static_cast<unsigned>(-101);

// The two roles of WM_SETICON.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// System commands; the low four bits are the platform's own.
inline constexpr unsigned SC_CLOSE = 0xF060;

// WM_COMMAND's wParam: the control id in the low 16 bits, the notification in the high 16 bits.
constexpr WPARAM CommandWParam(int controlId, unsigned notification)
{
    return (static_cast<WPARAM>(notification & 0xFFFFu) << 16) |
           (static_cast<WPARAM>(controlId) & 0xFFFFu);
}
constexpr int CommandControlId(WPARAM wParam) { return static_cast<int>(wParam & 0xFFFFu); }
constexpr unsigned CommandNotification(WPARAM wParam)
{
    return static_cast<unsigned>((wParam >> 16) & 0xFFFFu);
}

/*
 * Works the dialog's native controls by sending them window messages, and answers message boxes
 * through a hook. SendMessageW returns once the control has handled the message, so a caller can
 * read the result straight away. The hook procedure and MessageBoxAnswerer share one process-wide
 * callback, so only one answerer can be in use at a time.
 */
#include "tests/ui/win32_controls_windows.h"

#include <windows.h>
#include <commctrl.h>

#include <utility>

namespace win32controls {
namespace {

// A message box's text is the static with this id.
constexpr int kMessageBoxTextId = 0xFFFF;

// A hook procedure gets no pointer of the caller's own, so the callback has to be reachable from a
// plain function.
std::function<void(const std::wstring&)>& Seen()
{
    static std::function<void(const std::wstring&)> seen;
    return seen;
}

HWND Window(Handle handle) { return static_cast<HWND>(handle); }

bool IsMessageBox(HWND window)
{
    wchar_t className[16] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    // "#32770" is the class of every standard dialog, so the text static must be there as well.
    return std::wstring(className) == L"#32770" && GetDlgItem(window, kMessageBoxTextId) != nullptr;
}

// Once a message box has set up its texts (WM_INITDIALOG has returned), its text is read and OK
// is queued for its own message loop.
LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITDIALOG && IsMessageBox(message->hwnd)) {
        if (Seen()) {
            Seen()(Text(GetDlgItem(message->hwnd, kMessageBoxTextId)));
        }
        PostMessageW(message->hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void Click(Handle control) { SendMessageW(Window(control), BM_CLICK, 0, 0); }

void SetText(Handle control, const std::wstring& text)
{
    SendMessageW(Window(control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring Text(Handle control)
{
    const auto length = SendMessageW(Window(control), WM_GETTEXTLENGTH, 0, 0);
    // One more for the terminator that WM_GETTEXT writes; the count it returns leaves that out,
    // and the resize below drops it.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(Window(control), WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

void SetAddress(Handle control, std::uint32_t address)
{
    SendMessageW(Window(control), IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}

std::uint32_t Address(Handle control)
{
    DWORD address = 0;
    SendMessageW(Window(control), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return address;
}

void SystemCommand(Handle window, unsigned command) { SendMessageW(Window(window), WM_SYSCOMMAND, command, 0); }

bool IsVisible(Handle window) { return IsWindowVisible(Window(window)) != FALSE; }

// The hook covers the calling thread only, so create this on the thread that shows the boxes.
MessageBoxAnswerer::MessageBoxAnswerer(std::function<void(const std::wstring& text)> seen)
    : hook_(SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId()))
{
    Seen() = std::move(seen);
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    // Unhooked first, so that no box is handled once the callback is gone.
    UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
    Seen() = nullptr;
}

}  // namespace win32controls

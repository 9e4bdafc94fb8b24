/*
 * Puts the dialog framework on top of Win32 windows. A dialog is created from a template in
 * memory; during WM_INITDIALOG its window procedure is replaced, and from then on messages reach
 * the framework first and the dialog manager gets what is passed to DefaultProcessing.
 * RunModalLoop pumps messages for a modal dialog and also serves the registered modeless windows,
 * so a modeless window needs AddModelessWindow for its dialog keys to work there and
 * RemoveModelessWindow once it is gone. The rest is mostly thin wrappers over system calls and
 * control messages.
 */
#include "platform/dialog/native_windows.h"

#include "platform/dialog/native_list_view_windows.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace native {
namespace {

// Where a dialog window keeps its framework side and the dialog manager's window procedure.
constexpr wchar_t kEventsProperty[] = L"VantrelDialogEvents";
constexpr wchar_t kDialogManagerProperty[] = L"VantrelDialogManager";

HWND Window(Handle window) { return static_cast<HWND>(window); }

LRESULT CallDialogManager(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto dialogManager = reinterpret_cast<WNDPROC>(GetPropW(window, kDialogManagerProperty));
    return CallWindowProcW(dialogManager, window, message, wParam, lParam);
}

// Every message after WM_INITDIALOG goes to the framework first, as a message map needs; what
// the framework leaves goes on to the dialog manager.
LRESULT CALLBACK FrameworkWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* events = static_cast<DialogEvents*>(GetPropW(window, kEventsProperty));
    if (message == WM_NCDESTROY || events == nullptr) {
        // The dialog manager handles WM_NCDESTROY before the properties are removed, since its
        // procedure is found through one of them.
        const LRESULT result = CallDialogManager(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            RemovePropW(window, kEventsProperty);
            RemovePropW(window, kDialogManagerProperty);
            // Also when the system destroys the window with its owner: the dialog lets go of it.
            if (events != nullptr) {
                events->OnDestroyed();
            }
        }
        return result;
    }
    // List notifications are answered before the message map is asked. Returning the result from
    // the window procedure hands it straight to the control, which custom drawing depends on.
    if (LRESULT result = 0; message == WM_NOTIFY && HandleListNotification(lParam, result)) {
        return result;
    }
    return events->OnMessage(message, wParam, lParam);
}

// The dialog procedure takes part only in WM_INITDIALOG, where it hands the window over to the
// framework; for every other message it lets the dialog manager do its default.
INT_PTR CALLBACK FrameworkDialogProc(HWND window, UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    auto* events = reinterpret_cast<DialogEvents*>(lParam);
    // Both properties are set before the procedure is swapped, because FrameworkWindowProc looks
    // them up from its first message on. Messages sent to the window during OnInitDialog already
    // take the new route.
    SetPropW(window, kEventsProperty, events);
    SetPropW(window, kDialogManagerProperty,
             reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameworkWindowProc));
    // TRUE lets the system set the initial focus; FALSE means that OnInitDialog has set it.
    return events->OnInitDialog(window) ? TRUE : FALSE;
}

std::vector<HWND>& ModelessWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

// A key for a modeless window goes to its dialog manager, whichever loop took it from the queue.
bool IsModelessDialogMessage(MSG& message)
{
    for (const HWND window : ModelessWindows()) {
        if (message.hwnd == window || IsChild(window, message.hwnd)) {
            // The first registered window that holds the target decides. True means the message
            // has been dealt with and must not be dispatched again.
            return IsDialogMessageW(window, &message) != FALSE;
        }
    }
    return false;
}

}  // namespace

void AddModelessWindow(Handle window) { ModelessWindows().push_back(Window(window)); }

void RemoveModelessWindow(Handle window)
{
    auto& windows = ModelessWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), Window(window)), windows.end());
}

Handle CreateModelessDialog(const std::vector<std::uint8_t>& dialogTemplate, Handle owner,
                            DialogEvents& events)
{
    return CreateDialogFromTemplate(dialogTemplate, owner, events);
}

// Returns without waiting, so anything the parameters point to must live until the message is
// handled. False means it was not queued.
bool Post(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    return PostMessageW(Window(window), message, wParam, lParam) != FALSE;
}

bool StartTimer(Handle window, std::uintptr_t id, unsigned milliseconds)
{
    // Without a callback the timer reports through WM_TIMER. Starting an identifier that is
    // already running on this window replaces that timer.
    return ::SetTimer(Window(window), id, milliseconds, nullptr) != 0;
}

bool StopTimer(Handle window, std::uintptr_t id) { return ::KillTimer(Window(window), id) != FALSE; }

void InitCommonControls()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_INTERNET_CLASSES | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS;
    InitCommonControlsEx(&controls);
}

// Passes events through the creation parameter to FrameworkDialogProc, so OnInitDialog runs before
// this returns. The window keeps only the pointer, so events must outlive it. The result is null
// if the window cannot be created.
Handle CreateDialogFromTemplate(const std::vector<std::uint8_t>& dialogTemplate, Handle owner,
                                DialogEvents& events)
{
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                      reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                                      Window(owner), FrameworkDialogProc,
                                      reinterpret_cast<LPARAM>(&events));
}

// Calls the replaced procedure directly. Sending the message instead would come back to
// FrameworkWindowProc and, from within OnMessage, could loop without end.
LResult DefaultProcessing(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    return CallDialogManager(Window(window), message, wParam, lParam);
}

LResult Send(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    return SendMessageW(Window(window), message, wParam, lParam);
}

// Handles the messages of all the thread's windows, not just this one, until ended gives true.
// That is checked only between messages, so WakeModalLoop posts an empty one to make a waiting
// GetMessageW return.
void RunModalLoop(Handle window, const std::function<bool()>& ended)
{
    MSG message{};
    while (!ended()) {
        // Gives 0 for WM_QUIT and -1 for an error; both end the loop even though ended may still
        // give false.
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) {
                // The quit belongs to the loop outside this one.
                PostQuitMessage(static_cast<int>(message.wParam));
            }
            return;
        }
        // A message that either dialog manager has taken is already translated and dispatched, so
        // doing it again would handle it twice.
        if (!IsDialogMessageW(Window(window), &message) && !IsModelessDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void WakeModalLoop(Handle window) { PostMessageW(Window(window), WM_NULL, 0, 0); }

// OnDestroyed runs before this returns, as DestroyWindow sends WM_NCDESTROY directly.
void Destroy(Handle window) { DestroyWindow(Window(window)); }

void Enable(Handle window, bool enabled) { EnableWindow(Window(window), enabled ? TRUE : FALSE); }

bool IsEnabled(Handle window) { return IsWindowEnabled(Window(window)) != FALSE; }

void Show(Handle window)
{
    // SW_SHOWNORMAL would restore a minimised or maximised window, so one already visible is left
    // as it is.
    if (!::IsWindowVisible(Window(window))) {
        ShowWindow(Window(window), SW_SHOWNORMAL);
    }
    UpdateWindow(Window(window));
}

void Activate(Handle window) { SetActiveWindow(Window(window)); }

bool IsWindow(Handle window) { return window != nullptr && ::IsWindow(Window(window)); }

bool IsVisible(Handle window) { return ::IsWindowVisible(Window(window)) != FALSE; }

bool IsMinimized(Handle window) { return ::IsIconic(Window(window)) != FALSE; }

void BringToFront(Handle window)
{
    if (::IsIconic(Window(window)) != FALSE) {
        ::ShowWindow(Window(window), SW_RESTORE);
    }
    ::SetForegroundWindow(Window(window));
}

Handle DialogItem(Handle window, int id) { return GetDlgItem(Window(window), id); }

std::wstring ClassName(Handle window)
{
    wchar_t name[64] = {};
    const int length = GetClassNameW(Window(window), name, static_cast<int>(std::size(name)));
    return {name, static_cast<std::size_t>(length > 0 ? length : 0)};
}

std::wstring Text(Handle window)
{
    const int length = GetWindowTextLengthW(Window(window));
    // The length reported may be larger than the text, so the result is later cut to the number of
    // characters really copied. The extra place holds the terminator.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(Window(window), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void SetText(Handle window, const std::wstring& text) { SetWindowTextW(Window(window), text.c_str()); }

// The third, indeterminate state counts as not checked.
bool IsChecked(Handle button) { return SendMessageW(Window(button), BM_GETCHECK, 0, 0) == BST_CHECKED; }

Rect ClientRect(Handle window)
{
    RECT client{};
    GetClientRect(Window(window), &client);
    return {client.left, client.top, client.right, client.bottom};
}

// With revert the system's default menu is restored and the result is null.
Handle SystemMenu(Handle window, bool revert) { return GetSystemMenu(Window(window), revert ? TRUE : FALSE); }

std::vector<MenuItem> MenuItems(Handle menu)
{
    std::vector<MenuItem> items;
    const auto hmenu = static_cast<HMENU>(menu);
    const int count = GetMenuItemCount(hmenu);
    for (int index = 0; index < count; ++index) {
        const UINT state = GetMenuState(hmenu, static_cast<UINT>(index), MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0) {
            items.push_back({true, 0, {}});
            continue;
        }
        wchar_t text[256] = {};
        const int length = GetMenuStringW(hmenu, static_cast<UINT>(index), text,
                                          static_cast<int>(std::size(text)), MF_BYPOSITION);
        items.push_back({false, GetMenuItemID(hmenu, index),
                         std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0))});
    }
    return items;
}

bool AppendMenuItem(Handle menu, bool separator, unsigned command, const std::wstring& text)
{
    const auto hmenu = static_cast<HMENU>(menu);
    return separator ? AppendMenuW(hmenu, MF_SEPARATOR, 0, nullptr) != FALSE
                     : AppendMenuW(hmenu, MF_STRING, command, text.c_str()) != FALSE;
}

Handle LoadIconResource(unsigned id)
{
    return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
}

int SystemMetric(int index) { return GetSystemMetrics(index); }

struct Painting::State {
    HWND window = nullptr;
    PAINTSTRUCT paint{};
    HDC dc = nullptr;
};

Painting::Painting(Handle window) : state_(std::make_unique<State>())
{
    state_->window = Window(window);
    // Also marks the window's invalid area as drawn; without it WM_PAINT would keep coming.
    // EndPaint in the destructor needs the same window and structure, which is why the state holds
    // both.
    state_->dc = BeginPaint(state_->window, &state_->paint);
}

Painting::~Painting() { EndPaint(state_->window, &state_->paint); }

Handle Painting::Dc() const { return state_->dc; }

bool DrawIcon(Handle dc, int x, int y, Handle icon)
{
    return ::DrawIcon(static_cast<HDC>(dc), x, y, static_cast<HICON>(icon)) != FALSE;
}

bool ShowMessageBox(Handle owner, const std::wstring& text, bool okCancel)
{
    return MessageBoxW(Window(owner), text.c_str(), nullptr, okCancel ? MB_OKCANCEL : MB_OK) != IDCANCEL;
}

std::optional<std::wstring> AskFileName(Handle owner, const FileNameRequest& request)
{
    // The longest path the system's own dialogs give back.
    std::vector<wchar_t> name(32768, L'\0');
    // Copies at most 32767 characters, so at least one zero stays as the terminator of the
    // proposed name.
    std::copy_n(request.fileName.begin(), std::min(request.fileName.size(), name.size() - 1),
                name.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = Window(owner);
    // A filter is a row of null-ended strings closed by one more null. c_str adds just that
    // closing one, so the request's text must already contain the null after its last pattern.
    dialog.lpstrFilter = request.filter.empty() ? nullptr : request.filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrDefExt = request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   (request.open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    const BOOL chosen = request.open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    if (chosen == FALSE) {
        return std::nullopt;
    }
    return std::wstring(name.data());
}

int ComboInsert(Handle combo, int index, const std::wstring& text)
{
    // An index of -1 appends. Unlike CB_ADDSTRING this message does not sort, even in a sorted
    // combo box.
    return static_cast<int>(SendMessageW(Window(combo), CB_INSERTSTRING, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(text.c_str())));
}

int ComboCount(Handle combo) { return static_cast<int>(SendMessageW(Window(combo), CB_GETCOUNT, 0, 0)); }

int ComboSetCurrent(Handle combo, int index)
{
    // An index of -1 clears the selection, for which the control also returns -1, so that result
    // alone does not mean failure.
    return static_cast<int>(SendMessageW(Window(combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

int ComboCurrent(Handle combo) { return static_cast<int>(SendMessageW(Window(combo), CB_GETCURSEL, 0, 0)); }

std::wstring ComboItemText(Handle combo, int index)
{
    const auto length = SendMessageW(Window(combo), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(Window(combo), CB_GETLBTEXT, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void ProgressSetRange(Handle bar, int lower, int upper)
{
    SendMessageW(Window(bar), PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

void ProgressRange(Handle bar, int& lower, int& upper)
{
    PBRANGE range{};
    // Fills in both limits at once; FALSE only chooses which of them the message returns, and that
    // is not used.
    SendMessageW(Window(bar), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

int ProgressSetPos(Handle bar, int position)
{
    return static_cast<int>(SendMessageW(Window(bar), PBM_SETPOS, static_cast<WPARAM>(position), 0));
}

int ProgressPos(Handle bar) { return static_cast<int>(SendMessageW(Window(bar), PBM_GETPOS, 0, 0)); }

// The first field sits in the highest byte: the fields 1, 2, 3 and 4 give 0x01020304. Blank fields
// count as 0.
std::uint32_t IpAddress(Handle control)
{
    DWORD address = 0;
    SendMessageW(Window(control), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return address;
}

void SetIpAddress(Handle control, std::uint32_t address)
{
    SendMessageW(Window(control), IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}

}  // namespace native

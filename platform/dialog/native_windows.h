// The Win32 calls of the Windows dialog framework, under names of their own. <windows.h> defines
// macros (SendMessage, IDOK, WM_PAINT, LoadString, ...) and functions (GetSystemMetrics, MulDiv)
// that clash with the framework's names, so only native_windows.cpp includes it and everything
// else reaches the system through this header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace native {

using Handle = void*;  // an HWND, HICON, HDC or HMENU as the system gives it
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// The framework's side of a dialog window.
class DialogEvents {
public:
    // WM_INITDIALOG, the first message the framework sees; true lets the dialog manager put the
    // focus on the first tab stop.
    virtual bool OnInitDialog(Handle window) = 0;
    // Every later message to the window.
    virtual LResult OnMessage(unsigned message, WParam wParam, LParam lParam) = 0;
    // WM_NCDESTROY, the window's last message, whoever destroyed it.
    virtual void OnDestroyed() = 0;

protected:
    ~DialogEvents() = default;
};

// Registers the common controls that templates name (the IP-address control); any number of times.
void InitCommonControls();

// Creates the dialog from a DLGTEMPLATEEX in memory, owned by `owner` (or none); resources the
// template names (an SS_ICON static's icon) come from the program's own module. WM_INITDIALOG
// reaches `events` before this returns. Null when the system refuses the template.
Handle CreateDialogFromTemplate(const std::vector<std::uint8_t>& dialogTemplate, Handle owner,
                                DialogEvents& events);
// The dialog manager's own processing of a message, for what the framework leaves to it.
LResult DefaultProcessing(Handle window, unsigned message, WParam wParam, LParam lParam);
LResult Send(Handle window, unsigned message, WParam wParam, LParam lParam);
// Dispatches the thread's messages, the dialog's keys (Tab, Enter, Esc) included, until `ended`
// says so; WakeModalLoop makes the loop look again.
void RunModalLoop(Handle window, const std::function<bool()>& ended);
void WakeModalLoop(Handle window);
void Destroy(Handle window);
void Enable(Handle window, bool enabled);
bool IsEnabled(Handle window);
void Show(Handle window);
void Activate(Handle window);
bool IsWindow(Handle window);
bool IsVisible(Handle window);
bool IsMinimized(Handle window);
// Restored when minimised, above the other windows, with the keyboard.
void BringToFront(Handle window);

// A modeless dialog's window, whose keys the modal loops running meanwhile hand to it.
void AddModelessWindow(Handle window);
void RemoveModelessWindow(Handle window);
Handle CreateModelessDialog(const std::vector<std::uint8_t>& dialogTemplate, Handle owner,
                            DialogEvents& events);
bool Post(Handle window, unsigned message, WParam wParam, LParam lParam);  // from any thread
bool StartTimer(Handle window, std::uintptr_t id, unsigned milliseconds);
bool StopTimer(Handle window, std::uintptr_t id);

Handle DialogItem(Handle window, int id);
std::wstring ClassName(Handle window);
std::wstring Text(Handle window);
void SetText(Handle window, const std::wstring& text);
bool IsChecked(Handle button);

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
Rect ClientRect(Handle window);

Handle SystemMenu(Handle window, bool revert);
struct MenuItem {
    bool separator = false;
    unsigned command = 0;
    std::wstring text;
};
std::vector<MenuItem> MenuItems(Handle menu);
bool AppendMenuItem(Handle menu, bool separator, unsigned command, const std::wstring& text);

// The program's icon resource at the standard size, shared and never released; null if missing.
Handle LoadIconResource(unsigned id);
int SystemMetric(int index);

// A window's paint context from BeginPaint to EndPaint.
class Painting {
public:
    explicit Painting(Handle window);
    ~Painting();
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    Handle Dc() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
bool DrawIcon(Handle dc, int x, int y, Handle icon);

// A modal box with the text and OK, no icon, the system's own caption.
// True when OK was pressed.
bool ShowMessageBox(Handle owner, const std::wstring& text, bool okCancel);

struct FileNameRequest {
    bool open = true;              // an existing file; false: a name to save under
    std::wstring filter;           // description and patterns, each ending in a NUL
    std::wstring defaultExtension;
    std::wstring fileName;         // proposed
};
// The system's open or save dialog, owned by `owner`: the path chosen, or none when the
// operator cancels.
std::optional<std::wstring> AskFileName(Handle owner, const FileNameRequest& request);

int ComboInsert(Handle combo, int index, const std::wstring& text);  // position, or -1
int ComboCount(Handle combo);
int ComboSetCurrent(Handle combo, int index);  // the new current item, or -1
int ComboCurrent(Handle combo);                // -1 when none
std::wstring ComboItemText(Handle combo, int index);  // empty for no such item

void ProgressSetRange(Handle bar, int lower, int upper);
void ProgressRange(Handle bar, int& lower, int& upper);
int ProgressSetPos(Handle bar, int position);  // the position before
int ProgressPos(Handle bar);

std::uint32_t IpAddress(Handle control);  // a blank field reads as 0
void SetIpAddress(Handle control, std::uint32_t address);

}  // namespace native

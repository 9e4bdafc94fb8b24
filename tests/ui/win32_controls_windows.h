// What the Windows flows driver does to the controls, as messages of the system's own (Windows
// only). <windows.h> stays in win32_controls_windows.cpp: its macros clash with the framework's
// names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace win32controls {

using Handle = void*;  // an HWND

void Click(Handle control);  // BM_CLICK
void SetText(Handle control, const std::wstring& text);  // WM_SETTEXT
std::wstring Text(Handle control);                       // WM_GETTEXT
void SetAddress(Handle control, std::uint32_t address);  // IPM_SETADDRESS
std::uint32_t Address(Handle control);                   // IPM_GETADDRESS
void SystemCommand(Handle window, unsigned command);     // WM_SYSCOMMAND
bool IsVisible(Handle window);

// Answers every message box this thread shows with OK, once it has told `seen` the box's text.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(std::function<void(const std::wstring& text)> seen);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

private:
    Handle hook_;
};

}  // namespace win32controls

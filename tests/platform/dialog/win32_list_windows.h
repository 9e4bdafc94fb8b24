// What the Windows tests do to a list view and a progress bar, as messages of the system's own.
// <windows.h> stays in win32_list_windows.cpp: its macros clash with the framework's names.
#pragma once

#include <string>

namespace win32list {

using Handle = void*;  // an HWND

// A press and release of the left button on the heading of `column`.
void ClickHeading(Handle list, int column);
// Whether the row, drawn as the control draws it on screen, has text in the marks' colour.
bool RowShowsMarkColour(Handle list, int row);
// The tooltip the dialog gives the control for the row, asked as the control asks it.
std::wstring InfoTip(Handle dialog, Handle list, int listId, int row);
int ProgressPos(Handle bar);  // PBM_GETPOS
void Minimise(Handle window);  // as its title bar's button does

}  // namespace win32list

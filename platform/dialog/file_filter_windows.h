// The filters of a file dialog as the system's open and save dialogs read them: each description
// and its patterns (parted by ';') ending in a NUL, and one more NUL after the last.
#pragma once

#include "platform/dialog/file_dialog.h"

#include <string>
#include <vector>

std::wstring WindowsFilterString(const std::vector<FileFilter>& filters);

// What `vantrel --help` prints: the program's one option, and what it needs to open.
#pragma once

#include <string>

namespace ui {

// Pure.
std::string LaunchHelp();

}  // namespace ui

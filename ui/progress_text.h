// The line of text under the window's progress bar: the step an action's work has got to.
#pragma once

#include "operations/progress.h"

#include <string>

namespace ui {

// Pure.
std::string ProgressText(const operations::ProgressEvent& event);

}  // namespace ui

// What an action on the listed cameras hands the window: the work to run off the window's
// thread, and what it did, in the operator's words, once it has ended.
#pragma once

#include "operations/progress.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace ui {

struct ActionReport {
    bool failed = false;          // something asked for did not happen
    bool changedCameras = false;  // the list is refreshed once the report is shown
    std::string text;             // which cameras were changed and how, one line each
    // The longest a camera worked on waits before it answers a discovery, where it said.
    std::optional<std::chrono::milliseconds> discoveryAckDelay;
};

// Runs on a worker thread; reports each step through the steering's progress, and stops before
// the next camera when the steering says so, saying then which cameras were already changed.
using ActionWork = std::function<ActionReport(const operations::Steering& steering)>;

}  // namespace ui

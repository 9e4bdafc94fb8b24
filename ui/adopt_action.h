// Adopt from the window: the plan found and shown first, and the moves of exactly that plan once
// the operator confirms it.
#pragma once

#include "operations/adopt.h"
#include "platform/dialog/dialog.h"
#include "ui/camera_action.h"

#include <optional>

namespace ui {

// On the window's thread: scans, probes the new addresses and asks each camera to move whether
// another application uses it, while a wait with Cancel shows; then shows the plan as a table
// over `owner`; where the program may not probe, the plan is made without the probes and says
// so. Nothing that changes a camera is sent before the operator picks Adopt. Gives the work that
// moves exactly the cameras shown, or none when there is nothing to adopt, no plan could be made
// (both said first) or the operator cancels. The steering of `settings` is not
// used: the work is steered by the one it is run with.
std::optional<ActionWork> PrepareAdopt(CDialog& owner, const operations::Host& host,
                                       const operations::AdoptSettings& settings);

}  // namespace ui

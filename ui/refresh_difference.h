// What changed between two refreshes of the camera list: the cameras still there, those that
// appeared and those that vanished, each camera known the way a scan merges its sightings.
#pragma once

#include "operations/scan_results.h"

#include <vector>

namespace ui {

enum class Presence {
    Listed,    // seen by the refresh before too, or the first refresh
    Appeared,  // not seen by the refresh before
    Vanished,  // seen by the refresh before, not by this one
};

struct ListedCamera {
    operations::ScannedCamera camera;
    Presence presence = Presence::Listed;
};

// Pure: every camera of `now` in its order, then those of `before` that `now` lacks. A camera
// is its MAC with its address and serial number, as the scan merges; after the first refresh
// (`first`) nothing has appeared.
std::vector<ListedCamera> CompareRefreshes(const std::vector<operations::ScannedCamera>& before,
                                           const std::vector<operations::ScannedCamera>& now,
                                           bool first);

}  // namespace ui

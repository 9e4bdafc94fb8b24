// What the actions say of the cameras they are asked to act on.
#pragma once

#include "gvcp/addresses.h"
#include "operations/scan_results.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

// Pure: one line naming the camera: its MAC, address, model and name.
std::string CameraLine(const operations::ScannedCamera& camera);
std::string MacLine(const gvcp::MacAddress& mac);
// Pure: "1 camera", "3 cameras".
std::string CamerasText(std::size_t count);
// Pure: CameraLine of each, one a line.
std::string CameraLines(const std::vector<operations::ScannedCamera>& cameras);

// Pure: the selected cameras once each by MAC, in the order selected: a command by MAC reaches
// every device answering to it.
std::vector<operations::ScannedCamera> OncePerMac(
    const std::vector<operations::ScannedCamera>& selected);

}  // namespace ui

// Export from the window, where the operator picks: the selected cameras as the file
// `vantrel-cli set --from` reads, or the whole list as `vantrel-cli scan --json` writes it.
#pragma once

#include "operations/scan_results.h"
#include "platform/dialog/dialog.h"

#include <chrono>
#include <string>
#include <vector>

namespace ui {

// On the window's thread: asks for the file through the save dialog over `owner`, writes it and
// says what was written and which cameras were left out and why, or why it could not be
// written. Asks for no file when no camera would have a row.
void ExportSelectedCameras(CDialog& owner, const std::vector<operations::ScannedCamera>& selected);

// On the window's thread: asks for the file through the save dialog over `owner`, writes the
// scan document of `cameras`, listened for `wait`, with the window's `warnings`, and says how
// many cameras it wrote, or why it could not be written.
void ExportCameraList(CDialog& owner, const std::vector<operations::ScannedCamera>& cameras,
                      std::chrono::milliseconds wait, const std::vector<std::string>& warnings);

}  // namespace ui

// Export from the window: the selected cameras written where the operator picks, as the file
// `vantrel-cli set --from` reads.
#pragma once

#include "operations/scan_results.h"
#include "platform/dialog/dialog.h"

#include <vector>

namespace ui {

// On the window's thread: asks for the file through the save dialog over `owner`, writes it and
// says what was written and which cameras were left out and why, or why it could not be
// written. Asks for no file when no camera would have a row.
void ExportSelectedCameras(CDialog& owner, const std::vector<operations::ScannedCamera>& selected);

}  // namespace ui

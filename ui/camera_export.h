// The selected cameras as a file that `vantrel-cli set --from` reads: a plan for the operator to
// edit. A camera the command would refuse is left out and named in a note, with why.
#pragma once

#include "operations/scan_results.h"

#include <string>
#include <vector>

namespace ui {

struct CameraExport {
    std::string text;                // the header mac,ip,mask,gateway, then one row a camera
    std::vector<std::string> notes;  // one a camera left out: its MAC, its address and why
};

// Pure. Rows in the order given, lines ending CR LF. A camera that shares its MAC with another
// device is always left out, since a command by MAC would re-address both; of cameras with one
// address, the first keeps its row.
CameraExport ExportCameras(const std::vector<operations::ScannedCamera>& cameras);

}  // namespace ui

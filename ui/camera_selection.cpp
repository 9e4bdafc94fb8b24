/*
 * Words the cameras an action is about to touch, for lists and counts shown to the operator.
 * CameraLine borrows its texts from RowOf, so they match the table and have control bytes already
 * replaced; CameraLines stacks those lines, and OncePerMac thins a selection out.
 */
#include "ui/camera_selection.h"

#include "ui/camera_rows.h"

#include <algorithm>

namespace ui {

std::string CameraLine(const operations::ScannedCamera& camera) {
    // Presence affects only the marks and the tooltip, neither of which the line uses, so Listed
    // serves for any camera.
    const CameraRow row = RowOf({camera, Presence::Listed});
    std::string line = row.cells[kMacColumn] + "  " + row.cells[kIpColumn];
    for (const int column : {kModelColumn, kNameColumn}) {
        // Model and name may be empty; skipping them avoids trailing spaces.
        if (!row.cells[static_cast<std::size_t>(column)].empty()) {
            line += "  " + row.cells[static_cast<std::size_t>(column)];
        }
    }
    return line;
}

std::string MacLine(const gvcp::MacAddress& mac) { return gvcp::FormatMacAddress(mac, ":"); }

std::string CamerasText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " camera" : " cameras");
}

std::string CameraLines(const std::vector<operations::ScannedCamera>& cameras) {
    std::string lines;
    for (const operations::ScannedCamera& camera : cameras) {
        lines += CameraLine(camera) + "\n";
    }
    return lines;
}

std::vector<operations::ScannedCamera> OncePerMac(
    const std::vector<operations::ScannedCamera>& selected) {
    std::vector<operations::ScannedCamera> once;
    for (const operations::ScannedCamera& camera : selected) {
        // Compares with those already kept, so the first camera selected with a MAC stays and
        // later ones are dropped, even if their addresses differ.
        const bool seen = std::any_of(once.begin(), once.end(), [&](const auto& kept) {
            return kept.ack.mac == camera.ack.mac;
        });
        if (!seen) {
            once.push_back(camera);
        }
    }
    return once;
}

}  // namespace ui

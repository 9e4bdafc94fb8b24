// What the window that lists every camera shows of each: one row of texts, the marks that say
// what is wrong with it, and the tooltip that says what would mend it.
#pragma once

#include "operations/scan_results.h"
#include "ui/refresh_difference.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

enum CameraColumn : int {
    kInterfacesColumn,
    kMacColumn,
    kIpColumn,
    kMarksColumn,  // beside the address, where it meets the eye
    kMaskColumn,
    kGatewayColumn,
    kIpConfigurationColumn,
    kManufacturerColumn,
    kModelColumn,
    kSerialColumn,
    kNameColumn,
    kCameraColumnCount,
};

struct ColumnHeading {
    const char* text;
    int width;  // pixels, wide enough for the usual contents
};
const std::array<ColumnHeading, kCameraColumnCount>& CameraColumnHeadings();

enum class Mark {
    OffSubnet,
    HostOutsideMask,
    NoMask,                // 0.0.0.0
    MaskNotContiguous,
    NetworkAddress,        // of its subnet
    BroadcastAddress,      // of its subnet
    GatewayOutsideSubnet,  // of its own subnet
    DuplicateAddress,
    SharedMac,
    NoAddress,   // 0.0.0.0
    LinkLocal,   // 169.254.0.0/16
};

// Pure: the marks of a camera as the scan merged it, in the order above.
std::vector<Mark> MarksOf(const operations::ScannedCamera& camera);
const char* MarkName(Mark mark);    // a word or two, for the marks column
const char* MarkAdvice(Mark mark);  // what is wrong and what would mend it, one sentence each

struct CameraRow {
    std::array<std::string, kCameraColumnCount> cells;
    bool marked = false;  // a mark, or appeared or vanished since the refresh before
    std::string tooltip;  // empty: nothing to say
};

// Pure: the row of a listed camera. A camera's texts show a control byte as '?', so that no
// camera lays out the list its own way.
CameraRow RowOf(const ListedCamera& listed);

// Pure: whether any of the row's texts holds `filter`, letters matched without regard to case;
// an empty filter matches every row.
bool RowMatches(const CameraRow& row, std::string_view filter);

}  // namespace ui

// What the window says of an adoption: the plan's table before anything is changed, why no plan
// could be made, and the report of the moves once they have ended.
#pragma once

#include "hostnet/link_probe.h"
#include "operations/adopt.h"
#include "ui/camera_action.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

// The headings of the plan's table, left to right.
std::vector<std::string> AdoptPlanHeadings();

struct AdoptPlanRow {
    std::vector<std::string> cells;  // one per heading
    bool leftAlone = false;          // shown, but nothing is sent to it
    std::string tooltip;             // why it moves, or why it is left alone
};

// Pure: a row per camera the plan moves, in its order, then one per camera it leaves alone
// because another device shares its MAC. A new address not probed on its link says so.
std::vector<AdoptPlanRow> AdoptPlanRows(const operations::AdoptResult& planned);

// Pure: above the table, a line each: how many cameras move, how the plan was found (nothing has
// been changed by then), and for a plan made without probes, that they were not made and why.
// `notProbed`: why the links could not be probed, when that is why.
std::vector<std::string> AdoptPlanSummary(const operations::AdoptResult& planned,
                                          const std::optional<hostnet::LinkProbeFailure>& notProbed);

// Pure: why no plan was made, to be shown; none when the operator stopped it, or when there is
// a plan (even one that moves no camera).
std::optional<std::string> AdoptRefusalText(const operations::AdoptResult& planned);

// Pure: the text for a plan that moves no camera and leaves none alone; none when it does.
std::optional<std::string> NothingToAdoptText(const operations::AdoptResult& planned);

// Pure: what became of each camera of the plan, one line each, and a last line when the work
// was stopped before its end.
ActionReport AdoptReport(const operations::AdoptResult& result);

}  // namespace ui

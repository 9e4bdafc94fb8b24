// What the window says of an adoption: the plan's table before anything is changed, why no plan
// could be made, and the report of the moves once they have ended.
#pragma once

#include "hostnet/link_probe.h"
#include "operations/adopt.h"
#include "ui/camera_action.h"
#include "ui/plan_content.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

// Pure: a row per camera the plan moves, in its order, then one per camera it leaves alone
// because another device shares its MAC. A new address not probed on its link says so.
std::vector<PlanRow> AdoptPlanRows(const operations::AdoptResult& planned);

// Pure: above the table, a line each: how many cameras move, how the plan was found (nothing has
// been changed by then), and for a plan made without probes, that they were not made and why.
// `notProbed`: why the links could not be probed, when that is why.
std::vector<std::string> AdoptPlanSummary(const operations::AdoptResult& planned,
                                          const std::optional<hostnet::LinkProbeFailure>& notProbed);

// Pure: the plan as its dialog shows it: the summary over a table with the rows above, Adopt,
// and the choice to store the new addresses.
PlanContent AdoptPlanContent(const operations::AdoptResult& planned,
                             const std::optional<hostnet::LinkProbeFailure>& notProbed);

// Pure: why the links could not be probed, to follow "not probed: ".
std::string ProbeFailureText(const hostnet::LinkProbeFailure& failure);

// Pure: why no plan was made, to be shown; none when the operator stopped it, or when there is
// a plan (even one that moves no camera).
std::optional<std::string> AdoptRefusalText(const operations::AdoptResult& planned);

// Pure: the text for a plan that moves no camera and leaves none alone; none when it does.
std::optional<std::string> NothingToAdoptText(const operations::AdoptResult& planned);

// Pure: what became of each camera of the plan, one line each, and a last line when the work
// was stopped before its end.
ActionReport AdoptReport(const operations::AdoptResult& result);

}  // namespace ui

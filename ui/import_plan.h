// What the window shows of a CSV import before anything is sent: a row per line of the file with
// the camera's address now, its new one and what the checks before sending found of it. One
// refused camera holds back the whole file, as a bad line does.
#pragma once

#include "hostnet/link_probe.h"
#include "operations/address_check.h"
#include "operations/addressing.h"
#include "ui/plan_content.h"

#include <string>
#include <vector>

namespace ui {

// Pure: the plan of importing `cameras` from `fileName`, as the checks before sending found it;
// it may be carried out only when they refused no camera and found every one.
PlanContent ImportPlanContent(const std::string& fileName,
                              const std::vector<operations::PlannedCamera>& cameras,
                              const operations::CheckBeforeSending& checked);

}  // namespace ui

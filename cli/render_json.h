// The values the JSON documents of several commands write the same way; every document is made
// by operations::Document().
#pragma once

#include "gvcp/camera_settings.h"
#include "gvcp/ip_config.h"
#include "gvcp/status.h"
#include "operations/addressing.h"
#include "operations/camera_reach.h"
#include "operations/scan_document.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cli {

nlohmann::json StatusJson(gvcp::Status status);
nlohmann::json AssignmentJson(const operations::Assignment& assignment);
// "done", "refused", "no_answer" or "not_sent".
const char* OutcomeName(operations::SetOutcome::Kind kind);
nlohmann::json CommandOutcomeJson(const gvcp::CommandOutcome& outcome);
// What every change to a camera reports: which camera, the outcome and its details.
nlohmann::json SettingJson(const operations::CameraAt& camera, const gvcp::SettingOutcome& outcome);

// A command that could not run or do its work: "bad_input", "not_done" or "system_error", and
// its messages.
std::string ErrorJson(const std::string& kind, const std::vector<std::string>& messages);

}  // namespace cli

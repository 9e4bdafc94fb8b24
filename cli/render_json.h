// What the JSON documents of several commands share: the one place every document is made, and
// the values several commands write the same way.
#pragma once

#include "gvcp/camera_settings.h"
#include "gvcp/ip_config.h"
#include "gvcp/status.h"
#include "operations/addressing.h"
#include "operations/camera_reach.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cli {

// The version of the documents' shape, which every document names as "format_version". It goes
// up when a field goes, is renamed, or changes its type or meaning; a field may be added within
// a version.
inline constexpr int kJsonFormatVersion = 1;

// `document` as written on standard output: with its format version, indented, one line feed
// at its end. Interface names and the system's messages need not be UTF-8: what is not becomes
// U+FFFD rather than ending the program.
std::string Document(nlohmann::json document);

nlohmann::json IpConfigJson(gvcp::IpConfig config);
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

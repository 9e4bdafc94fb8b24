// The results as one JSON document for scripts, holding the same values as the text.
#pragma once

#include "cli/csv.h"
#include "cli/results.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace cli {

// The version of the documents' shape, which every document names as "format_version". It goes
// up when a field goes, is renamed, or changes its type or meaning; a field may be added within
// a version.
inline constexpr int kJsonFormatVersion = 1;

// `document` as written on standard output: with its format version, indented, one line feed
// at its end.
std::string JsonDocument(nlohmann::json document);

std::string InterfacesJson(const InterfacesResult& result);
std::string ScanJson(const ScanResult& result);
std::string SetJson(const SetResult& result);
std::string ResetJson(const ResetResult& result);
std::string AdoptJson(const operations::AdoptResult& result);
std::string InfoJson(const InfoResult& result);
std::string ConfigJson(const ConfigResult& result);
std::string NameJson(const NameResult& result);

// A command that could not run or do its work: "bad_input", "not_done" or "system_error", and
// its messages.
std::string ErrorJson(const std::string& kind, const std::vector<std::string>& messages);

}  // namespace cli

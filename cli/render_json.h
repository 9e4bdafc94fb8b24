// The results as one JSON document for scripts, holding the same values as the text.
#pragma once

#include "cli/csv.h"
#include "cli/results.h"

#include <string>
#include <vector>

namespace cli {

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

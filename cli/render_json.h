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
std::string AdoptJson(const AdoptResult& result);

// A command that could not run: "bad_input" or "system_error", and its messages.
std::string ErrorJson(const std::string& kind, const std::vector<std::string>& messages);

}  // namespace cli

// vantrel-cli run as a user runs it, in the test network's host namespace, and its JSON read.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace netlab {

struct CliRun {
    int status = -1;
    std::string output;  // standard output, and standard error when merged
};

CliRun Cli(std::vector<std::string> arguments, bool withErrors = false);

// The text row of a camera, found by its MAC.
std::string RowOf(const std::string& text, const std::string& mac);

// `scan --json` with more arguments, parsed.
nlohmann::json ScanJson(const std::vector<std::string>& more = {});

const nlohmann::json* CameraWithMac(const nlohmann::json& document, const std::string& mac);

}  // namespace netlab

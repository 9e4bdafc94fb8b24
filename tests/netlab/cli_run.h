// vantrel-cli run as a user runs it in the test network's host namespace, and what it says.
#pragma once

#include "tests/netlab/lab_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#ifndef VANTREL_CLI
#error "VANTREL_CLI names the vantrel-cli program under test"
#endif

namespace netlab {

struct CliRun {
    int status = -1;
    std::string output;  // standard output, and standard error when merged
};

inline CliRun Cli(std::vector<std::string> arguments, bool withErrors = false) {
    arguments.insert(arguments.begin(), VANTREL_CLI);
    ChildProcess child(arguments, withErrors);
    CliRun run;
    run.status = child.Finish(std::chrono::seconds{60});
    run.output = child.Output();
    return run;
}

// The text row of a camera, found by its MAC.
inline std::string RowOf(const std::string& text, const std::string& mac) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(mac) != std::string::npos) {
            return line;
        }
    }
    return {};
}

inline nlohmann::json ScanJson(const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments{"scan", "--json"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const CliRun run = Cli(arguments);
    EXPECT_LE(run.status, 1) << run.output;
    return nlohmann::json::parse(run.output);
}

inline const nlohmann::json* CameraWithMac(const nlohmann::json& document, const std::string& mac) {
    for (const nlohmann::json& camera : document["cameras"]) {
        if (camera["mac"] == mac) {
            return &camera;
        }
    }
    return nullptr;
}

}  // namespace netlab

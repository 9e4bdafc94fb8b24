/*
 * Runs vantrel-cli to its end as a child process, waiting up to 60 seconds, and finds one camera
 * by its MAC in the text or JSON it printed.
 */
#include "tests/netlab/cli_run.h"

#include "tests/netlab/lab_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace netlab {

using nlohmann::json;

CliRun Cli(std::vector<std::string> arguments, bool withErrors) {
    arguments.insert(arguments.begin(), VANTREL_CLI);
    ChildProcess child(arguments, withErrors);
    CliRun run;
    run.status = child.Finish(std::chrono::seconds{60});
    run.output = child.Output();
    return run;
}

std::string RowOf(const std::string& text, const std::string& mac) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(mac) != std::string::npos) {
            return line;
        }
    }
    return {};
}

json ScanJson(const std::vector<std::string>& more) {
    std::vector<std::string> arguments{"scan", "--json"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const CliRun run = Cli(arguments);
    // Status 0 and 1 both pass here; a higher one fails the test but does not end it, so the parse
    // below still runs.
    EXPECT_LE(run.status, 1) << run.output;
    return json::parse(run.output);
}

const json* CameraWithMac(const json& document, const std::string& mac) {
    for (const json& camera : document["cameras"]) {
        if (camera["mac"] == mac) {
            // Points into document, so callers keep the parsed scan in a variable while they use
            // the result.
            return &camera;
        }
    }
    return nullptr;
}

}  // namespace netlab

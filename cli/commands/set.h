// vantrel-cli set: a static address for the camera with a MAC, or for every camera of a file.
#pragma once

#include "cli/environment.h"
#include "cli/exit_status.h"
#include "cli/reporter.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

struct SetRequest {
    std::optional<std::string> mac;
    std::optional<std::string> ip;
    std::optional<std::string> mask;
    std::optional<std::string> gateway;
    std::optional<std::string> fromFile;
    std::optional<std::string> interfaceName;
    std::optional<std::string> wait;
    bool json = false;

    // Takes control of a camera, and must give it back when asked to stop.
    bool TakesControl() const { return false; }
    // Asked to stop, sends nothing more and says what it did before it ends.
    bool StopsWhenAsked() const { return fromFile.has_value(); }
    // May take more than a second: shows its progress on a terminal.
    bool ShowsProgress() const { return fromFile.has_value(); }
};

// Declares the command and its options; what the person gives lands in `request`.
CLI::App* DeclareCommand(CLI::App& app, SetRequest& request);

ExitStatus RunCommand(const SetRequest& request, const Environment& environment,
                      Reporter& reporter);

}  // namespace cli

// vantrel-cli name: the camera's user-defined name.
#pragma once

#include "cli/environment.h"
#include "cli/exit_status.h"
#include "cli/reporter.h"
#include "gvcp/camera_settings.h"
#include "operations/camera_reach.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

struct NameRequest {
    std::string target;
    std::string name;
    std::optional<std::string> interfaceName;
    std::optional<std::string> wait;
    bool json = false;

    // Takes control of a camera, and must give it back when asked to stop.
    bool TakesControl() const { return true; }
    // Asked to stop, sends nothing more and says what it did before it ends.
    bool StopsWhenAsked() const { return true; }
    // May take more than a second: shows its progress on a terminal.
    bool ShowsProgress() const { return false; }
};

// What name did to one camera.
struct NameResult {
    operations::CameraAt camera;
    std::string name;
    gvcp::SettingOutcome outcome;
};

// The result as the JSON document the command writes.
std::string NameJson(const NameResult& result);

// Declares the command and its options; what the person gives lands in `request`.
CLI::App* DeclareCommand(CLI::App& app, NameRequest& request);

ExitStatus RunCommand(const NameRequest& request, const Environment& environment,
                      Reporter& reporter);

}  // namespace cli

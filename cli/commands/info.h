// vantrel-cli info: what the camera says about its IP configuration.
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

// The commands that work on one camera through its registers. TARGET is a MAC or an address;
// --interface and --wait shape the discovery that finds a camera by its MAC.
struct InfoRequest {
    std::string target;
    std::optional<std::string> interfaceName;
    std::optional<std::string> wait;
    bool json = false;

    // Takes control of a camera, and must give it back when asked to stop.
    bool TakesControl() const { return false; }
    // Asked to stop, sends nothing more and says what it did before it ends.
    bool StopsWhenAsked() const { return false; }
    // May take more than a second: shows its progress on a terminal.
    bool ShowsProgress() const { return false; }
};

// What info read from one camera.
struct InfoResult {
    operations::CameraAt camera;
    gvcp::CameraInfo info;
};

// The result as the JSON document the command writes.
std::string InfoJson(const InfoResult& result);

// Declares the command and its options; what the person gives lands in `request`.
CLI::App* DeclareCommand(CLI::App& app, InfoRequest& request);

ExitStatus RunCommand(const InfoRequest& request, const Environment& environment,
                      Reporter& reporter);

}  // namespace cli

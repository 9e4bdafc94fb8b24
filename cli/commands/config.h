// vantrel-cli config: how the camera gets its address from its next start on, for one camera
// or, with --persistent --from, for every camera of a file.
#pragma once

#include "cli/environment.h"
#include "cli/exit_status.h"
#include "cli/reporter.h"
#include "gvcp/camera_settings.h"
#include "operations/address_check.h"
#include "operations/addressing.h"
#include "operations/camera_reach.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

struct ConfigRequest {
    std::string target;                   // empty with fromFile
    std::vector<std::string> persistent;  // IP and MASK, when --persistent was given with them
    std::optional<std::string> fromFile;  // --persistent --from: one camera a line
    std::optional<std::string> gateway;
    bool dhcp = false;
    bool linkLocalOnly = false;
    bool setFirst = false;
    std::optional<std::string> interfaceName;
    std::optional<std::string> wait;
    bool json = false;

    // Takes control of a camera, and must give it back when asked to stop.
    bool TakesControl() const { return true; }
    // Asked to stop, sends nothing more and says what it did before it ends.
    bool StopsWhenAsked() const { return true; }
    // May take more than a second: shows its progress on a terminal.
    bool ShowsProgress() const { return true; }
};

// What config did to one camera.
struct ConfigResult {
    operations::CameraAt camera;
    gvcp::IpConfigurationRequest request;
    // The static address given first, with --set-first, as the discovery after saw it.
    std::optional<operations::CheckedSet> setFirst;
    gvcp::SettingOutcome outcome;
};

// The result as the JSON document the command writes.
std::string ConfigJson(const ConfigResult& result);

// Declares the command and its options; what the person gives lands in `request`.
CLI::App* DeclareCommand(CLI::App& app, ConfigRequest& request);

ExitStatus RunCommand(const ConfigRequest& request, const Environment& environment,
                      Reporter& reporter);

}  // namespace cli

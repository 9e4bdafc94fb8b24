// vantrel-cli interfaces: the host's IPv4 interfaces and the state of each.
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

struct InterfacesRequest {
    bool json = false;

    // Takes control of a camera, and must give it back when asked to stop.
    bool TakesControl() const { return false; }
    // Asked to stop, sends nothing more and says what it did before it ends.
    bool StopsWhenAsked() const { return false; }
    // May take more than a second: shows its progress on a terminal.
    bool ShowsProgress() const { return false; }
};

// Declares the command and its options; what the person gives lands in `request`.
CLI::App* DeclareCommand(CLI::App& app, InterfacesRequest& request);

ExitStatus RunCommand(const InterfacesRequest& request, const Environment& environment,
                      Reporter& reporter);

}  // namespace cli

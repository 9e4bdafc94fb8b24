// vantrel-cli doctor: the network check, its findings written with their fixes.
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

struct DoctorRequest {
    std::optional<std::string> interfaceName;
    std::optional<std::string> camera;  // a MAC or an address
    std::optional<std::string> wait;
    bool noStreamTest = false;
    bool json = false;

    // Takes control of a camera, and must give it back when asked to stop.
    bool TakesControl() const { return !noStreamTest; }
    // Asked to stop, sends nothing more and says what it did before it ends.
    bool StopsWhenAsked() const { return !noStreamTest; }
    // May take more than a second: shows its progress on a terminal.
    bool ShowsProgress() const { return false; }
};

// Declares the command and its options; what the person gives lands in `request`.
CLI::App* DeclareCommand(CLI::App& app, DoctorRequest& request);

ExitStatus RunCommand(const DoctorRequest& request, const Environment& environment,
                      Reporter& reporter);

}  // namespace cli

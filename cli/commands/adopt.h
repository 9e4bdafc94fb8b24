// vantrel-cli adopt: every camera whose address is not usable from the interface it answered on
// gets a free address of that interface's subnet, and a second scan checks each.
#pragma once

#include "cli/environment.h"
#include "cli/exit_status.h"
#include "cli/reporter.h"
#include "operations/adopt.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

struct AdoptRequest {
    std::optional<std::string> interfaceName;
    std::optional<std::string> range;
    std::optional<std::string> wait;
    bool persistent = false;
    bool dryRun = false;
    bool noProbe = false;
    bool json = false;

    // Takes control of a camera, and must give it back when asked to stop.
    bool TakesControl() const { return persistent; }
    // Asked to stop, sends nothing more and says what it did before it ends.
    bool StopsWhenAsked() const { return true; }
    // May take more than a second: shows its progress on a terminal.
    bool ShowsProgress() const { return true; }
};

// The adoption as the JSON document the command writes.
std::string AdoptJson(const operations::AdoptResult& result);

// Declares the command and its options; what the person gives lands in `request`.
CLI::App* DeclareCommand(CLI::App& app, AdoptRequest& request);

ExitStatus RunCommand(const AdoptRequest& request, const Environment& environment,
                      Reporter& reporter);

}  // namespace cli

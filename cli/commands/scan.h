// vantrel-cli scan: one discovery, and every camera that answers, merged and marked.
#pragma once

#include "cli/environment.h"
#include "cli/exit_status.h"
#include "cli/reporter.h"
#include "operations/scan_results.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

struct ScanRequest {
    std::optional<std::string> interfaceName;
    std::optional<std::string> unicast;
    std::optional<std::string> wait;
    bool json = false;

    // Takes control of a camera, and must give it back when asked to stop.
    bool TakesControl() const { return false; }
    // Asked to stop, sends nothing more and says what it did before it ends.
    bool StopsWhenAsked() const { return true; }
    // May take more than a second: shows its progress on a terminal.
    bool ShowsProgress() const { return false; }
};

// Declares the command and its options; what the person gives lands in `request`.
CLI::App* DeclareCommand(CLI::App& app, ScanRequest& request);

// The scan as text, a line at a time: the table of cameras and what their marks mean, or that
// none answered within `wait`.
void WriteScanText(const operations::CameraList& cameras, std::chrono::milliseconds wait,
                   const Reporter::Sink& sink);

ExitStatus RunCommand(const ScanRequest& request, const Environment& environment,
                      Reporter& reporter);

}  // namespace cli

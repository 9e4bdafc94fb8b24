// Runs a request against the network and the host, through seams a test can aim at doubles on
// loopback, and writes the result as text or JSON.
#pragma once

#include "cli/environment.h"
#include "cli/exit_status.h"
#include "cli/request.h"

#include <ostream>

namespace cli {

ExitStatus Run(const Request& request, const Environment& environment, std::ostream& out,
               std::ostream& err);

// True for the commands that may take more than a second, and show their progress on a
// terminal: set --from, adopt and config.
bool ShowsProgress(const Request& request);

// True for the commands that take control of a camera and must give it back when asked to
// stop.
bool TakesControl(const Request& request);

// True for the commands that, asked to stop, send nothing more and say what they did before
// they end; the others may simply end.
bool StopsWhenAsked(const Request& request);

}  // namespace cli

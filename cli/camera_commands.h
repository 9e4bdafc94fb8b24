// The commands that work on one camera through its registers: info, config and name. Each finds
// the camera (by discovery when named by its MAC), makes sure it can be reached, and then reads
// or changes it under control.
#pragma once

#include "cli/preparation.h"
#include "cli/request.h"

namespace cli {

ExitStatus RunInfo(const InfoRequest& request, const Environment& environment, Reporter& reporter);
ExitStatus RunConfig(const ConfigRequest& request, const Environment& environment,
                     Reporter& reporter);
ExitStatus RunName(const NameRequest& request, const Environment& environment, Reporter& reporter);

}  // namespace cli

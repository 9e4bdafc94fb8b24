// config --persistent --from: each camera of a file stores its own persistent address, one
// after the other, through the single camera's config.
#pragma once

#include "cli/commands/config.h"
#include "cli/environment.h"
#include "cli/reporter.h"

namespace cli {

ExitStatus RunConfigBatch(const ConfigRequest& request, const Environment& environment,
                          Reporter& reporter);

}  // namespace cli

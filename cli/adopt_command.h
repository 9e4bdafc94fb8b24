// vantrel-cli adopt: every camera whose address is not usable from the interface it answered on
// gets a free address of that interface's subnet, and a second scan checks each.
#pragma once

#include "cli/preparation.h"
#include "cli/commands.h"
#include "cli/request.h"

namespace cli {

ExitStatus RunAdopt(const AdoptRequest& request, const Environment& environment,
                    Reporter& reporter);

}  // namespace cli

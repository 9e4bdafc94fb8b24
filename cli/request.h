// The command list: every command vantrel-cli knows, in the order its help lists them. Each
// command's request, options and run live in its own files under commands/.
#pragma once

#include "cli/commands/adopt.h"
#include "cli/commands/config.h"
#include "cli/commands/doctor.h"
#include "cli/commands/info.h"
#include "cli/commands/interfaces.h"
#include "cli/commands/name.h"
#include "cli/commands/reset.h"
#include "cli/commands/scan.h"
#include "cli/commands/set.h"

#include <variant>

namespace cli {

using Request = std::variant<InterfacesRequest, ScanRequest, SetRequest, ResetRequest,
                             InfoRequest, ConfigRequest, NameRequest, AdoptRequest,
                             DoctorRequest>;

}  // namespace cli

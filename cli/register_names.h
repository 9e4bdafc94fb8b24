// The bootstrap registers as the tool's output names them.
#pragma once

#include "gvcp/bootstrap_registers.h"

#include <string>

namespace cli {

// "persistent IP address"; "register" for one the tool does not use.
std::string RegisterName(gvcp::RegisterAddress address);
// "0x064C".
std::string RegisterHex(gvcp::RegisterAddress address);

}  // namespace cli

// The host's interfaces that a limited broadcast has to leave through, one by one.
#pragma once

#include "platform/net/ipv4.h"

#include <vector>

namespace platform {

// The indices of the host's broadcast-capable IPv4 interfaces; empty when the query fails.
std::vector<InterfaceIndex> QueryBroadcastInterfaces();

}  // namespace platform

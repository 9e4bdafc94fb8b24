// The host's own IPv4 addresses, as the system lists them.
#pragma once

#include "platform/net/ipv4.h"

#include <optional>
#include <vector>

namespace platform {

// IPv4 addresses of the host's interfaces in the order the system gives them, loopback left
// out (no camera hangs on it). Empty optional when the query itself fails.
std::optional<std::vector<Ipv4Value>> QueryHostIpv4Addresses();

}  // namespace platform

// The host's own IPv4 addresses, as the system lists them.
#pragma once

#include "platform/net/udp_socket.h"

#include <ifaddrs.h>

#include <optional>
#include <vector>

namespace platform {

// Pure: the IPv4 addresses of a getifaddrs list in list order, loopback interfaces and entries
// without an IPv4 address left out.
std::vector<Ipv4Value> Ipv4AddressesOf(const ifaddrs* first);

// IPv4 addresses of the host's interfaces in the order getifaddrs gives them, loopback left
// out (no camera hangs on it). Empty optional when the query itself fails.
std::optional<std::vector<Ipv4Value>> QueryHostIpv4Addresses();

}  // namespace platform

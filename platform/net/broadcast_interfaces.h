// The host's interfaces that a limited broadcast has to leave through, one by one.
#pragma once

#include "platform/net/ipv4.h"

#include <ifaddrs.h>

#include <string>
#include <vector>

namespace platform {

// Pure: the names of the interfaces of a getifaddrs list that are up, can broadcast, are not
// loopback and carry an IPv4 address; each name once, in list order.
std::vector<std::string> BroadcastInterfaceNamesOf(const ifaddrs* first);

// The indices of the host's broadcast-capable IPv4 interfaces; empty when the query fails.
std::vector<InterfaceIndex> QueryBroadcastInterfaces();

}  // namespace platform

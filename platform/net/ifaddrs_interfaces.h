// Pure readings of a getifaddrs list (POSIX only), so that they run on lists a test makes up.
#pragma once

#include "platform/net/ipv4_interfaces.h"

#include <ifaddrs.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {

// One entry per IPv4 address of the list, in list order; an interface with two addresses is
// listed twice. Up is IFF_UP, the carrier IFF_RUNNING. `indexOf` names the index of an
// interface.
std::vector<Ipv4Interface> Ipv4InterfacesOf(
    const ifaddrs* first, const std::function<InterfaceIndex(const char*)>& indexOf);

// The IPv4 addresses of the list in list order, loopback interfaces and entries without an IPv4
// address left out.
std::vector<Ipv4Value> Ipv4AddressesOf(const ifaddrs* first);

// The names of the interfaces that are up with a carrier, can broadcast, are not loopback and
// carry an IPv4 address; each name once, in list order.
std::vector<std::string> BroadcastInterfaceNamesOf(const ifaddrs* first);

}  // namespace platform

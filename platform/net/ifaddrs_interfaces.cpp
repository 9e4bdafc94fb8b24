/*
 * Walks a getifaddrs list, one node per address, and turns its IPv4 nodes into plain values in
 * host byte order. The list is only read and stays the caller's; names are copied, so the results
 * outlive it. The broadcast names are picked from the full interface reading, so both share one
 * rule for what counts as up, linked and able to broadcast.
 */
#include "platform/net/ifaddrs_interfaces.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

namespace platform {
namespace {

// Gives 0 for a missing or non-IPv4 address, so an entry without a netmask gets mask 0 instead of
// a null access.
Ipv4Value AddressOf(const sockaddr* address) {
    if (address == nullptr || address->sa_family != AF_INET) {
        return 0;
    }
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

std::vector<Ipv4Interface> Ipv4InterfacesOf(
    const ifaddrs* first, const std::function<InterfaceIndex(const char*)>& indexOf) {
    std::vector<Ipv4Interface> interfaces;
    for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            entry->ifa_name == nullptr) {
            continue;
        }
        Ipv4Interface found;
        found.name = entry->ifa_name;
        found.index = indexOf(entry->ifa_name);
        found.address = AddressOf(entry->ifa_addr);
        found.mask = AddressOf(entry->ifa_netmask);
        found.up = (entry->ifa_flags & IFF_UP) != 0;
        // Linux sets RUNNING only while the link is operational: with a carrier, and not
        // waiting for an authentication (dormant).
        found.carrier = found.up && (entry->ifa_flags & IFF_RUNNING) != 0;
        found.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // Builds on the two flags above, so these must be set first: an interface that is down or
        // has no carrier never counts as broadcast.
        found.broadcast = found.carrier && !found.loopback &&
                          (entry->ifa_flags & IFF_BROADCAST) != 0;
        interfaces.push_back(std::move(found));
    }
    return interfaces;
}

std::vector<Ipv4Value> Ipv4AddressesOf(const ifaddrs* first) {
    std::vector<Ipv4Value> addresses;
    for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        addresses.push_back(AddressOf(entry->ifa_addr));
    }
    return addresses;
}

std::vector<std::string> BroadcastInterfaceNamesOf(const ifaddrs* first) {
    std::vector<std::string> names;
    // The index is not used here, so a constant 0 spares a lookup per entry.
    for (const Ipv4Interface& entry : Ipv4InterfacesOf(first, [](const char*) { return 0u; })) {
        // An interface with several addresses is listed once per address.
        if (entry.broadcast && std::find(names.begin(), names.end(), entry.name) == names.end()) {
            names.push_back(entry.name);
        }
    }
    return names;
}

}  // namespace platform

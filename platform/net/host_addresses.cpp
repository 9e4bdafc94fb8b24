/*
 * Turns the system's interface list into IPv4 addresses in host byte order. A list that is null
 * gives no value at all, while one without a fitting entry gives an empty vector.
 */
#include "platform/net/host_addresses.h"

#include "platform/net/interface_list.h"

#include <arpa/inet.h>
#include <net/if.h>

namespace platform {

std::vector<Ipv4Value> Ipv4AddressesOf(const ifaddrs* first) {
    std::vector<Ipv4Value> addresses;
    for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come first.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        addresses.push_back(ntohl(address->sin_addr.s_addr));
    }
    return addresses;
}

std::optional<std::vector<Ipv4Value>> QueryHostIpv4Addresses() {
    const InterfaceList list = QueryInterfaceList();
    if (!list) {
        return std::nullopt;
    }
    return Ipv4AddressesOf(list.get());
}

}  // namespace platform

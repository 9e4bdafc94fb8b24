/*
 * Flattens the system's linked list of interface addresses into plain values. The query fetches
 * the list and hands it to the conversion, which takes the name-to-index lookup as a parameter and
 * so runs on a hand-built list too.
 */
#include "platform/net/ipv4_interfaces.h"

#include "platform/net/interface_list.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>

namespace platform {
namespace {

// An absent or non-IPv4 address reads as 0, so an entry without a netmask is kept with mask 0.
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
        // An interface may have entries of other families or no address at all; the null test must
        // come before the family is read.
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
        found.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        found.broadcast = found.up && !found.loopback && (entry->ifa_flags & IFF_BROADCAST) != 0;
        interfaces.push_back(std::move(found));
    }
    return interfaces;
}

Ipv4InterfaceQuery QueryIpv4Interfaces() {
    Ipv4InterfaceQuery query;
    // A null list alone does not tell failure from emptiness, and an errno left by an earlier call
    // would pass for a failure.
    errno = 0;
    const InterfaceList list = QueryInterfaceList();
    // A host without any interface gives an empty list and no error.
    if (!list && errno != 0) {
        query.status = SystemStatus::FromErrno();
        return query;
    }
    query.interfaces = Ipv4InterfacesOf(list.get(), ::if_nametoindex);
    return query;
}

}  // namespace platform

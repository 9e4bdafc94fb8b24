// The host's interfaces and addresses from getifaddrs.
#include "platform/net/host_addresses.h"
#include "platform/net/ifaddrs_interfaces.h"
#include "platform/net/interface_list.h"
#include "platform/net/ipv4_interfaces.h"

#include <net/if.h>

#include <cerrno>

namespace platform {

Ipv4InterfaceQuery QueryIpv4Interfaces() {
    Ipv4InterfaceQuery query;
    errno = 0;
    const InterfaceList list = QueryInterfaceList();
    // A host without any interface gives an empty list and no error.
    if (!list && errno != 0) {
        query.status = SystemStatus::FromLastError();
        return query;
    }
    query.interfaces = Ipv4InterfacesOf(list.get(), ::if_nametoindex);
    return query;
}

std::optional<std::vector<Ipv4Value>> QueryHostIpv4Addresses() {
    const InterfaceList list = QueryInterfaceList();
    if (!list) {
        return std::nullopt;
    }
    return Ipv4AddressesOf(list.get());
}

}  // namespace platform

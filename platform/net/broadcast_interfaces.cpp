#include "platform/net/broadcast_interfaces.h"

#include "platform/net/interface_list.h"

#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

namespace platform {

std::vector<std::string> BroadcastInterfaceNamesOf(const ifaddrs* first) {
    constexpr unsigned kWanted = IFF_UP | IFF_BROADCAST;
    std::vector<std::string> names;
    for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            entry->ifa_name == nullptr || (entry->ifa_flags & kWanted) != kWanted ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        // An interface with several addresses is listed once per address.
        if (std::find(names.begin(), names.end(), entry->ifa_name) == names.end()) {
            names.emplace_back(entry->ifa_name);
        }
    }
    return names;
}

std::vector<InterfaceIndex> QueryBroadcastInterfaces() {
    const InterfaceList list = QueryInterfaceList();
    std::vector<InterfaceIndex> indices;
    for (const std::string& name : BroadcastInterfaceNamesOf(list.get())) {
        // An interface that vanished since the list was read has no index any more.
        if (const InterfaceIndex index = ::if_nametoindex(name.c_str()); index != 0) {
            indices.push_back(index);
        }
    }
    return indices;
}

}  // namespace platform

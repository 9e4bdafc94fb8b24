#include "platform/net/broadcast_interfaces.h"

#include "platform/net/ipv4_interfaces.h"

#include <algorithm>

namespace platform {

std::vector<std::string> BroadcastInterfaceNamesOf(const ifaddrs* first) {
    std::vector<std::string> names;
    for (const Ipv4Interface& entry : Ipv4InterfacesOf(first, [](const char*) { return 0u; })) {
        // An interface with several addresses is listed once per address.
        if (entry.broadcast && std::find(names.begin(), names.end(), entry.name) == names.end()) {
            names.push_back(entry.name);
        }
    }
    return names;
}

std::vector<InterfaceIndex> QueryBroadcastInterfaces() {
    std::vector<InterfaceIndex> indices;
    for (const Ipv4Interface& entry : QueryIpv4Interfaces().interfaces) {
        // An interface that vanished since the list was read has no index any more.
        if (entry.broadcast && entry.index != 0 &&
            std::find(indices.begin(), indices.end(), entry.index) == indices.end()) {
            indices.push_back(entry.index);
        }
    }
    return indices;
}

}  // namespace platform

#include "platform/net/broadcast_interfaces.h"

#include "platform/net/ipv4_interfaces.h"

#include <algorithm>

namespace platform {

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

/*
 * Flattens the system's linked adapter list into one entry per IPv4 unicast address. The outer
 * loop settles the adapter's name, and the inner one copies that name and the adapter's state into
 * an entry for each address. An adapter without an IPv4 address yields nothing.
 */
#include "platform/net/adapter_interfaces_windows.h"

#include "platform/net/wide_text_windows.h"

#include <ws2tcpip.h>

namespace platform {
namespace {

Ipv4Value MaskOfPrefix(unsigned prefixLength) {
    // Answered apart, because shifting a 32-bit value by 32 is undefined.
    if (prefixLength == 0) {
        return 0;
    }
    // For 24, 1 << 8 is 256, less 1 is 0xFF, inverted 0xFFFFFF00.
    return prefixLength >= 32 ? 0xFFFFFFFFu : ~((Ipv4Value{1} << (32 - prefixLength)) - 1);
}

// Point-to-point links and tunnels have no broadcast, as an interface without IFF_BROADCAST.
bool CanBroadcast(IFTYPE type) {
    return type != IF_TYPE_SOFTWARE_LOOPBACK && type != IF_TYPE_PPP && type != IF_TYPE_TUNNEL;
}

}  // namespace

std::vector<Ipv4Interface> Ipv4InterfacesOfAdapters(const IP_ADAPTER_ADDRESSES* first) {
    std::vector<Ipv4Interface> interfaces;
    for (const IP_ADAPTER_ADDRESSES* adapter = first; adapter != nullptr; adapter = adapter->Next) {
        std::string name =
            adapter->FriendlyName != nullptr ? Utf8Of(adapter->FriendlyName) : std::string();
        // Covers both a missing friendly name and one that converts to nothing.
        if (name.empty() && adapter->AdapterName != nullptr) {
            name = adapter->AdapterName;
        }
        for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress;
             unicast != nullptr; unicast = unicast->Next) {
            const SOCKET_ADDRESS& address = unicast->Address;
            // Family and length must be checked before the cast to sockaddr_in below.
            if (address.lpSockaddr == nullptr || address.lpSockaddr->sa_family != AF_INET ||
                address.iSockaddrLength < static_cast<INT>(sizeof(sockaddr_in))) {
                continue;
            }
            Ipv4Interface found;
            found.name = name;
            found.index = adapter->IfIndex;
            found.address =
                ntohl(reinterpret_cast<const sockaddr_in*>(address.lpSockaddr)->sin_addr.s_addr);
            found.mask = MaskOfPrefix(unicast->OnLinkPrefixLength);
            found.up = AdapterIsUp(adapter->OperStatus);
            found.carrier = AdapterHasCarrier(adapter->OperStatus);
            found.loopback = adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
            // An Ethernet adapter with its cable pulled is up, yet not broadcast-capable.
            found.broadcast = found.carrier && !found.loopback && CanBroadcast(adapter->IfType);
            interfaces.push_back(std::move(found));
        }
    }
    return interfaces;
}

}  // namespace platform

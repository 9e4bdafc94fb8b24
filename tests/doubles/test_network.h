// Where a test may broadcast: only inside a network namespace made with `ip netns add`, on
// addresses from the IPv4 documentation ranges or, for fleets of cameras, the benchmarking range.
#pragma once

#include "platform/net/udp_socket.h"

namespace doubles {

// Pure: true for 192.0.2.0/24, 198.51.100.0/24, 203.0.113.0/24 and 198.18.0.0/15.
constexpr bool IsTestNetworkAddress(platform::Ipv4Value address) {
    const platform::Ipv4Value network = address & 0xFFFFFF00u;
    return network == 0xC0000200u || network == 0xC6336400u || network == 0xCB007100u ||
           (address & 0xFFFE0000u) == 0xC6120000u;
}

// True when the calling thread's network namespace is one of those named under /run/netns.
// The machine's own namespace is never one of them.
bool InNamedNetworkNamespace();

}  // namespace doubles

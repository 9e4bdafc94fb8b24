// The loopback interface as the system lists it, for tests that check where a datagram arrived.
#pragma once

#include "platform/net/ipv4_interfaces.h"

namespace testsupport {

// The index of the interface that holds 127.0.0.1; 0 when the system lists none.
inline platform::InterfaceIndex LoopbackInterfaceIndex() {
    for (const platform::Ipv4Interface& entry : platform::QueryIpv4Interfaces().interfaces) {
        if (entry.address == 0x7F000001) {
            return entry.index;
        }
    }
    return 0;
}

}  // namespace testsupport

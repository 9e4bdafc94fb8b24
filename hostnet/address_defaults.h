// Address arithmetic behind the adapter list: the suggested camera address and the class mask
// that goes with it.
#pragma once

#include "platform/net/ipv4.h"

namespace hostnet {

using platform::Ipv4Value;

// The adapter's address plus one, wrapping at 32 bits.
constexpr Ipv4Value SuggestedAddress(Ipv4Value adapterAddress) { return adapterAddress + 1u; }

// Chosen by the leading bits of the suggested address: 0 -> /8, 10 -> /16, 11 -> /24.
constexpr Ipv4Value ClassMask(Ipv4Value suggestedAddress) {
    if ((suggestedAddress & 0x80000000u) == 0) {
        return 0xFF000000u;
    }
    if ((suggestedAddress & 0x40000000u) == 0) {
        return 0xFFFF0000u;
    }
    return 0xFFFFFF00u;
}

}  // namespace hostnet

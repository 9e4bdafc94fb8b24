// Address arithmetic behind the adapter list: dotted text, the suggested camera address and the
// class mask that goes with it.
#pragma once

#include "platform/net/udp_socket.h"

#include <optional>
#include <string>
#include <string_view>

namespace hostnet {

using platform::Ipv4Value;

// "192.168.0.10": four decimal octets without leading zeros, first octet first.
std::string FormatDottedAddress(Ipv4Value address);

// Strict inverse of FormatDottedAddress: four decimal octets 0..255 and nothing else.
std::optional<Ipv4Value> ParseDottedAddress(std::string_view text);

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

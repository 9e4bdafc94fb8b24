// Subnet arithmetic on IPv4 address values: masks, a subnet's network and broadcast addresses,
// and the address ranges that name no single host.
#pragma once

#include "platform/net/ipv4.h"

#include <optional>

namespace hostnet {

using platform::Ipv4Value;

// The number of leading ones of a mask that is ones then zeros; none for any other mask.
constexpr std::optional<unsigned> PrefixLength(Ipv4Value mask) {
    unsigned ones = 0;
    while (ones < 32 && (mask & (0x80000000u >> ones)) != 0) {
        ++ones;
    }
    const Ipv4Value contiguous = ones == 0 ? 0 : ~Ipv4Value{0} << (32 - ones);
    return mask == contiguous ? std::optional<unsigned>(ones) : std::nullopt;
}

constexpr Ipv4Value NetworkAddress(Ipv4Value address, Ipv4Value mask) { return address & mask; }
constexpr Ipv4Value BroadcastAddress(Ipv4Value address, Ipv4Value mask) { return address | ~mask; }

constexpr bool InSubnet(Ipv4Value address, Ipv4Value subnetAddress, Ipv4Value mask) {
    return NetworkAddress(address, mask) == NetworkAddress(subnetAddress, mask);
}

// A subnet of 31 or 32 bits has no network or broadcast address of its own.
constexpr bool HasNetworkAndBroadcast(Ipv4Value mask) { return (~mask) > 1u; }

constexpr bool IsMulticast(Ipv4Value address) { return (address >> 28) == 0xEu; }
constexpr bool IsLoopback(Ipv4Value address) { return (address >> 24) == 127u; }

}  // namespace hostnet

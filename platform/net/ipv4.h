// How the platform layer names IPv4 addresses and interfaces.
#pragma once

#include <cstdint>

namespace platform {

// IPv4 address values are in host byte order, first octet in the most significant byte.
using Ipv4Value = std::uint32_t;

// 255.255.255.255: every host of the link the datagram leaves on.
inline constexpr Ipv4Value kLimitedBroadcast = 0xFFFFFFFFu;

// The system's index of a network interface; 0 names none.
using InterfaceIndex = unsigned;

// One end of a UDP conversation, both values in host byte order.
struct Ipv4Endpoint {
    Ipv4Value address = 0;
    std::uint16_t port = 0;

    friend bool operator==(const Ipv4Endpoint&, const Ipv4Endpoint&) = default;
};

}  // namespace platform

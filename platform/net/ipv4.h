// How every layer names IPv4 addresses and interfaces, and writes and reads an address as
// dotted text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// IPv4 address values are in host byte order, first octet in the most significant byte.
using Ipv4Value = std::uint32_t;

// Octet `index` (0 to 3), first octet first.
constexpr std::uint8_t Ipv4Octet(Ipv4Value address, std::size_t index) {
    return static_cast<std::uint8_t>(address >> (8 * (3 - index)));
}

// "192.168.0.10": four decimal octets without leading zeros, first octet first.
std::string FormatDottedIpv4(Ipv4Value address);

// Strict inverse of FormatDottedIpv4: four decimal octets 0..255 and nothing else.
std::optional<Ipv4Value> ParseDottedIpv4(std::string_view text);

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

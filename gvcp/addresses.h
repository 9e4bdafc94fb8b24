// The two addresses a camera is known by, as small values: its MAC address and an IPv4
// address. Notation helpers read and write them; wording for a person is the caller's.
#pragma once

#include "platform/net/ipv4.h"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gvcp {

class MacAddress {
public:
    using Bytes = std::array<std::uint8_t, 6>;

    constexpr MacAddress() = default;
    constexpr explicit MacAddress(const Bytes& bytes) : bytes_(bytes) {}

    constexpr const Bytes& bytes() const { return bytes_; }
    // A group address (multicast or broadcast) names no single device.
    constexpr bool IsGroup() const { return (bytes_[0] & 0x01) != 0; }

    friend constexpr auto operator<=>(const MacAddress&, const MacAddress&) = default;

private:
    Bytes bytes_{};
};

// Twelve hexadecimal digits, bare ("001A2B3C4D5E") or with one separator, ':' or '-', between
// every pair ("00:1a:2b:3c:4d:5e"); nothing else.
std::optional<MacAddress> ParseMacAddress(std::string_view text);

// Upper-case pairs joined by `separator` ("" gives the twelve bare digits).
std::string FormatMacAddress(const MacAddress& mac, std::string_view separator);

// An IPv4 address in host byte order, first octet in the most significant byte.
struct Ipv4Address {
    platform::Ipv4Value value = 0;

    constexpr std::uint8_t Octet(std::size_t index) const {
        return static_cast<std::uint8_t>(value >> (8 * (3 - index)));
    }
    friend constexpr auto operator<=>(const Ipv4Address&, const Ipv4Address&) = default;
};

}  // namespace gvcp

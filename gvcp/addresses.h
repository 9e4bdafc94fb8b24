// The address a camera is known by on its link, as a small value: its MAC address (its IPv4
// address is a platform::Ipv4Value). Notation helpers read and write it; wording for a person is
// the caller's.
#pragma once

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

}  // namespace gvcp

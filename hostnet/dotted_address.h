// Dotted text of an IPv4 address value, as the host's tools and ours write it.
#pragma once

#include "platform/net/ipv4.h"

#include <optional>
#include <string>
#include <string_view>

namespace hostnet {

using platform::Ipv4Value;

// "192.168.0.10": four decimal octets without leading zeros, first octet first.
std::string FormatDottedAddress(Ipv4Value address);

// Strict inverse of FormatDottedAddress: four decimal octets 0..255 and nothing else.
std::optional<Ipv4Value> ParseDottedAddress(std::string_view text);

}  // namespace hostnet

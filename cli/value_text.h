// Addresses and the values a person gave, as every output of the tool writes them.
#pragma once

#include "gvcp/addresses.h"
#include "platform/net/ipv4.h"

#include <string>
#include <string_view>

namespace cli {

// Dotted text of an address value, as every output of the tool writes it.
std::string Dotted(platform::Ipv4Value address);
// "00:1A:2B:3C:4D:5E", as every output of the tool writes it.
std::string MacText(const gvcp::MacAddress& mac);
// "198.51.100.0/24": the subnet of `address` under a contiguous `mask`.
std::string SubnetText(platform::Ipv4Value address, platform::Ipv4Value mask);
// A value the person gave, in double quotes, as UTF-8 with each control character shown as '?'.
std::string Quoted(std::string_view text);

}  // namespace cli

#include "cli/value_text.h"

#include "hostnet/subnet.h"

namespace cli {

std::string Dotted(platform::Ipv4Value address) { return platform::FormatDottedIpv4(address); }

std::string MacText(const gvcp::MacAddress& mac) { return gvcp::FormatMacAddress(mac, ":"); }

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text);
    quoted += '"';
    return quoted;
}

std::string SubnetText(platform::Ipv4Value address, platform::Ipv4Value mask) {
    return Dotted(hostnet::NetworkAddress(address, mask)) + "/" +
           std::to_string(*hostnet::PrefixLength(mask));
}

}  // namespace cli

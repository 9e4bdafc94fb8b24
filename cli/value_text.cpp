#include "cli/value_text.h"

#include "hostnet/subnet.h"
#include "operations/text_encoding.h"

namespace cli {

std::string Dotted(platform::Ipv4Value address) { return platform::FormatDottedIpv4(address); }

std::string MacText(const gvcp::MacAddress& mac) { return gvcp::FormatMacAddress(mac, ":"); }

// A value with a line break or a terminal's control byte would break the one line of a
// refusal, or steer the terminal it is shown on.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(operations::Printable(operations::ToUtf8(text)));
    quoted += '"';
    return quoted;
}

std::string SubnetText(platform::Ipv4Value address, platform::Ipv4Value mask) {
    return Dotted(hostnet::NetworkAddress(address, mask)) + "/" +
           std::to_string(*hostnet::PrefixLength(mask));
}

}  // namespace cli

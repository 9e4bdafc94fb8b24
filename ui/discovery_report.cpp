#include "ui/discovery_report.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace ui {
namespace {

// A name fills one line of the report: a control byte, CR and LF among them, would let the camera
// add lines of its own making, so it shows as '?'.
char NameCharacter(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F ? '?' : byte;
}

std::string ShownName(const std::string& name) {
    std::string shown;
    std::transform(name.begin(), name.end(), std::back_inserter(shown), NameCharacter);
    return shown;
}

std::string FormatAddressLine(const char* label, platform::Ipv4Value address) {
    char line[64];
    std::snprintf(line, sizeof line, "%-15s: %u.%u.%u.%u\r\n", label, unsigned{platform::Ipv4Octet(address, 0)},
                  unsigned{platform::Ipv4Octet(address, 1)}, unsigned{platform::Ipv4Octet(address, 2)},
                  unsigned{platform::Ipv4Octet(address, 3)});
    return line;
}

}  // namespace

std::string FormatMacText(const gvcp::MacAddress& mac) { return gvcp::FormatMacAddress(mac, ""); }

std::string FormatDiscoveryReport(const gvcp::DiscoveryAck& ack) {
    return ShownName(ack.manufacturer) + "\r\n" + ShownName(ack.model) + "\r\n" +
           "MAC Address    : " + FormatMacText(ack.mac) + "\r\n" +
           FormatAddressLine("IP Address", ack.ip) + FormatAddressLine("NetMask", ack.mask) +
           FormatAddressLine("DefaultGateway", ack.gateway);
}

}  // namespace ui

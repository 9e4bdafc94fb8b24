#include "gvcp/discovery.h"

#include "gvcp/command_header.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace gvcp {
namespace {

static_assert(kDiscoveryAckMinimumLength <= kReplyBufferSize,
              "every discovery field lies inside the reply buffer");

// A name fills one line of the report: a control byte, CR and LF among them, would let the camera
// add lines of its own making, so it shows as '?'.
char NameCharacter(std::uint8_t byte) {
    return byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
}

// The bytes up to the first zero within the field, or all of them; no other conversion.
std::string ReadName(const ReplyBuffer& reply, std::size_t offset) {
    const auto first = reply.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto last = first + static_cast<std::ptrdiff_t>(kAckNameSize);
    std::string name;
    std::transform(first, std::find(first, last, std::uint8_t{0}), std::back_inserter(name),
                   NameCharacter);
    return name;
}

Octets ReadOctets(const ReplyBuffer& reply, std::size_t offset) {
    Octets octets{};
    std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(offset), octets.size(),
                octets.begin());
    return octets;
}

std::string FormatAddressLine(const char* label, const Octets& octets) {
    char line[64];
    std::snprintf(line, sizeof line, "%-15s: %u.%u.%u.%u\r\n", label, unsigned{octets[0]},
                  unsigned{octets[1]}, unsigned{octets[2]}, unsigned{octets[3]});
    return line;
}

}  // namespace

std::array<std::uint8_t, kCommandHeaderSize> FrameDiscoveryCommand(std::uint16_t requestId) {
    std::array<std::uint8_t, kCommandHeaderSize> command{};
    FillCommandHeader(command, kDiscoveryCommand, 0, requestId);
    return command;
}

DiscoveryAck ParseDiscoveryAck(const ReplyBuffer& reply) {
    DiscoveryAck ack;
    ack.manufacturer = ReadName(reply, kAckManufacturerOffset);
    ack.model = ReadName(reply, kAckModelOffset);
    std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(kAckMacOffset), ack.mac.size(),
                ack.mac.begin());
    ack.ip = ReadOctets(reply, kAckIpOffset);
    ack.mask = ReadOctets(reply, kAckMaskOffset);
    ack.gateway = ReadOctets(reply, kAckGatewayOffset);
    return ack;
}

std::string FormatMacText(const MacAddress& mac) {
    char text[2 * 6 + 1];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", unsigned{mac[0]},
                  unsigned{mac[1]}, unsigned{mac[2]}, unsigned{mac[3]}, unsigned{mac[4]},
                  unsigned{mac[5]});
    return text;
}

std::string FormatDiscoveryReport(const DiscoveryAck& ack) {
    return ack.manufacturer + "\r\n" + ack.model + "\r\n" + "MAC Address    : " +
           FormatMacText(ack.mac) + "\r\n" + FormatAddressLine("IP Address", ack.ip) +
           FormatAddressLine("NetMask", ack.mask) +
           FormatAddressLine("DefaultGateway", ack.gateway);
}

Destination ChooseDiscoveryDestination(bool unicastFlag, platform::Ipv4Value unicastTarget) {
    if (unicastFlag && unicastTarget != 0) {
        return Destination{false, unicastTarget};
    }
    return Destination{};
}

DiscoveryOutcome RunDiscovery(CommandChannel& channel, bool unicastFlag,
                              platform::Ipv4Value unicastTarget) {
    std::array<std::uint8_t, kCommandHeaderSize> command{};
    channel.WriteCommandHeader(command, kDiscoveryCommand, 0);
    const Destination destination = ChooseDiscoveryDestination(unicastFlag, unicastTarget);
    channel.SendCommand(command, destination.broadcast, destination.unicastAddress);

    ReplyBuffer reply{};
    if (!channel.WaitForReply(reply, kDiscoveryReplyRule)) {
        return DiscoveryOutcome{};
    }
    const DiscoveryAck ack = ParseDiscoveryAck(reply);
    return DiscoveryOutcome{true, FormatDiscoveryReport(ack), FormatMacText(ack.mac)};
}

}  // namespace gvcp

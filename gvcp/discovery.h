// Device discovery: the 8-byte command, the acknowledge read at its fixed offsets, and the
// six-line report and MAC text the operator sees.
#pragma once

#include "gvcp/command_channel.h"
#include "gvcp/reply_rule.h"
#include "gvcp/wire.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace gvcp {

// Discovery-acknowledge fields, offsets from the first byte of the datagram.
inline constexpr std::size_t kAckMacOffset = 18;  // MAC high (2 bytes) then MAC low (4 bytes)
inline constexpr std::size_t kAckIpOffset = 44;
inline constexpr std::size_t kAckMaskOffset = 60;
inline constexpr std::size_t kAckGatewayOffset = 76;
inline constexpr std::size_t kAckManufacturerOffset = 80;
inline constexpr std::size_t kAckModelOffset = 112;
inline constexpr std::size_t kAckNameSize = 32;
// Every field read lies before this offset, so a shorter acknowledge is refused.
inline constexpr std::size_t kDiscoveryAckMinimumLength = kAckModelOffset + kAckNameSize;

inline constexpr ReplyRule kDiscoveryReplyRule{kDiscoveryAck, true, kDiscoveryAckMinimumLength};

using MacAddress = std::array<std::uint8_t, 6>;
using Octets = std::array<std::uint8_t, 4>;

struct DiscoveryAck {
    std::string manufacturer;  // 8-bit characters, as on the wire (Latin-1 for display)
    std::string model;
    MacAddress mac{};
    Octets ip{};
    Octets mask{};
    Octets gateway{};
};

std::array<std::uint8_t, kCommandHeaderSize> FrameDiscoveryCommand(std::uint16_t requestId);

// Reads the fixed offsets of an accepted acknowledge held in the reply buffer.
DiscoveryAck ParseDiscoveryAck(const ReplyBuffer& reply);

std::string FormatMacText(const MacAddress& mac);     // twelve upper-case hex digits
std::string FormatDiscoveryReport(const DiscoveryAck& ack);  // six lines, each ending CR LF

struct Destination {
    bool broadcast = true;
    platform::Ipv4Value unicastAddress = 0;
};
// Unicast only when the flag is set and the target is not 0.
Destination ChooseDiscoveryDestination(bool unicastFlag, platform::Ipv4Value unicastTarget);

struct DiscoveryOutcome {
    bool replied = false;
    std::string report;   // empty without a reply
    std::string macText;  // empty without a reply: the field keeps what it held
};

inline constexpr const char* kTimeoutMessage = "timeout";

// One discovery through the channel: frame, send, wait, read.
DiscoveryOutcome RunDiscovery(CommandChannel& channel, bool unicastFlag,
                              platform::Ipv4Value unicastTarget);

}  // namespace gvcp

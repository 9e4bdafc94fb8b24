// Static address assignment: the 64-byte command chosen by MAC text, its broadcast and the
// operator's message about the outcome.
#pragma once

#include "gvcp/command_channel.h"
#include "gvcp/reply_rule.h"
#include "gvcp/wire.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace gvcp {

inline constexpr std::size_t kStaticAddressCommandSize = 64;
inline constexpr std::uint16_t kStaticAddressPayloadLength = 56;
inline constexpr std::size_t kStaticMacOffset = 10;
inline constexpr std::size_t kStaticIpOffset = 28;
inline constexpr std::size_t kStaticMaskOffset = 44;
inline constexpr std::size_t kStaticGatewayOffset = 60;
inline constexpr std::size_t kMacTextLength = 12;

inline constexpr ReplyRule kStaticAddressReplyRule{kStaticAddressAck, false, kAckHeaderSize};

using StaticAddressCommand = std::array<std::uint8_t, kStaticAddressCommandSize>;

enum class MacTextRefusal { WrongLength, NotHexadecimal };

// Pure: the whole command, or why the MAC text is refused (nothing may then be sent).
std::variant<StaticAddressCommand, MacTextRefusal> BuildStaticAddressCommand(
    std::uint16_t requestId, std::string_view macText, platform::Ipv4Value address,
    platform::Ipv4Value mask);

struct SetOutcome {
    enum class Kind { Refused, SentWithoutWait, Acknowledged, NoAck };
    Kind kind = Kind::NoAck;
    MacTextRefusal refusal = MacTextRefusal::WrongLength;  // with Refused
    std::uint16_t status = kStatusSuccess;                 // with Acknowledged
};

// One press of Set: takes a request id, refuses or broadcasts, and waits unless the address
// is 0.0.0.0.
SetOutcome RunStaticAddress(CommandChannel& channel, std::string_view macText,
                            platform::Ipv4Value address, platform::Ipv4Value mask);

// The message box text for an outcome; empty when nothing is to be shown.
std::string SetOutcomeMessage(const SetOutcome& outcome);

}  // namespace gvcp

// The static-address command: gives the camera with one MAC address an IP address, mask and
// gateway, whatever address it has now.
#pragma once

#include "gvcp/addresses.h"
#include "gvcp/reply_rule.h"
#include "gvcp/wire.h"
#include "platform/net/ipv4.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace gvcp {

inline constexpr std::size_t kStaticAddressCommandSize = 64;
inline constexpr std::uint16_t kStaticAddressPayloadLength = 56;
inline constexpr std::size_t kStaticMacOffset = 10;
inline constexpr std::size_t kStaticIpOffset = 28;
inline constexpr std::size_t kStaticMaskOffset = 44;
inline constexpr std::size_t kStaticGatewayOffset = 60;

static_assert(kStaticGatewayOffset + 4 == kStaticAddressCommandSize, "the gateway ends the command");
static_assert(kCommandHeaderSize + kStaticAddressPayloadLength == kStaticAddressCommandSize,
              "the length field counts the bytes after the header");

// A refused address still answers with this code, so the status is the caller's to judge.
inline constexpr ReplyRule kStaticAddressReplyRule{MessageCode::StaticAddressAck, false,
                                                   kAckHeaderSize};

using StaticAddressCommand = std::array<std::uint8_t, kStaticAddressCommandSize>;

// Pure: the whole command; every reserved byte is 0.
StaticAddressCommand BuildStaticAddressCommand(std::uint16_t requestId, const MacAddress& mac,
                                               platform::Ipv4Value ip, platform::Ipv4Value mask,
                                               platform::Ipv4Value gateway);

}  // namespace gvcp

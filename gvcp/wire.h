// GVCP wire layout: codes and offsets; every field goes through the big-endian helpers.
#pragma once

#include "platform/net/big_endian.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace gvcp {

inline constexpr std::uint16_t kGvcpPort = 3956;
inline constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;
inline constexpr std::size_t kReplyBufferSize = 256;

// Command header: key, flags, command, length, req_id.
inline constexpr std::size_t kCommandHeaderSize = 8;
inline constexpr std::size_t kKeyOffset = 0;
inline constexpr std::size_t kFlagsOffset = 1;
inline constexpr std::size_t kCommandOffset = 2;
inline constexpr std::size_t kLengthOffset = 4;
inline constexpr std::size_t kRequestIdOffset = 6;
inline constexpr std::uint8_t kCommandKey = 0x42;
inline constexpr std::uint8_t kCommandFlags = 0x11;

// Acknowledge header: status, answer code, length, ack_id.
inline constexpr std::size_t kAckHeaderSize = 8;
inline constexpr std::size_t kAckStatusOffset = 0;
inline constexpr std::size_t kAckAnswerOffset = 2;
inline constexpr std::size_t kAckLengthOffset = 4;
inline constexpr std::size_t kAckIdOffset = 6;
inline constexpr std::uint16_t kStatusSuccess = 0x0000;

inline constexpr std::uint16_t kDiscoveryCommand = 0x0002;
inline constexpr std::uint16_t kDiscoveryAck = 0x0003;
inline constexpr std::uint16_t kStaticAddressCommand = 0x0004;
inline constexpr std::uint16_t kStaticAddressAck = 0x0005;

using ReplyBuffer = std::array<std::uint8_t, kReplyBufferSize>;

using platform::ReadU16;
using platform::ReadU32;
using platform::WriteU16;
using platform::WriteU32;

}  // namespace gvcp

// GVCP wire layout: codes and offsets; every field goes through the big-endian helpers.
#pragma once

#include "platform/net/big_endian.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace gvcp {

inline constexpr std::uint16_t kGvcpPort = 3956;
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

// What a command asks for, and what its acknowledge answers: an acknowledge's code is its
// command's plus one. An acknowledge may carry any 16-bit value; these are the ones the tool
// sends or reads.
enum class MessageCode : std::uint16_t {
    DiscoveryCommand = 0x0002,
    DiscoveryAck = 0x0003,
    StaticAddressCommand = 0x0004,
    StaticAddressAck = 0x0005,
    ReadRegisterCommand = 0x0080,
    ReadRegisterAck = 0x0081,
    WriteRegisterCommand = 0x0082,
    WriteRegisterAck = 0x0083,
    ReadMemoryCommand = 0x0084,
    ReadMemoryAck = 0x0085,
    WriteMemoryCommand = 0x0086,
    WriteMemoryAck = 0x0087,
    PendingAck = 0x0089,  // the camera needs longer than usual for the command it answers
};

using ReplyBuffer = std::array<std::uint8_t, kReplyBufferSize>;

using platform::ReadU16;
using platform::ReadU32;
using platform::WriteU16;
using platform::WriteU32;

inline MessageCode ReadCode(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<MessageCode>(ReadU16(bytes, offset));
}

inline void WriteCode(std::span<std::uint8_t> bytes, std::size_t offset, MessageCode code) {
    WriteU16(bytes, offset, static_cast<std::uint16_t>(code));
}

}  // namespace gvcp

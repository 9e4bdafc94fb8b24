// GVCP wire layout: codes, offsets and the two big-endian helpers every field goes through.
#pragma once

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

// Callers check the length before calling; these never look past offset + width.
inline std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

inline std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

inline void WriteU16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<std::uint8_t>(value);
}

inline void WriteU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value >> 24);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 16);
    bytes[offset + 2] = static_cast<std::uint8_t>(value >> 8);
    bytes[offset + 3] = static_cast<std::uint8_t>(value);
}

}  // namespace gvcp

// The 8-byte header that opens every command, written from a given request id.
#pragma once

#include "gvcp/wire.h"

#include <cstdint>
#include <span>

namespace gvcp {

// Pure: fills bytes 0..7 of `command`, which holds at least kCommandHeaderSize bytes.
inline void FillCommandHeader(std::span<std::uint8_t> command, std::uint8_t flags,
                              MessageCode commandCode, std::uint16_t length,
                              std::uint16_t requestId) {
    command[kKeyOffset] = kCommandKey;
    command[kFlagsOffset] = flags;
    WriteCode(command, kCommandOffset, commandCode);
    WriteU16(command, kLengthOffset, length);
    WriteU16(command, kRequestIdOffset, requestId);
}

// The discovery and static-address header, which also allows a broadcast acknowledge.
inline void FillCommandHeader(std::span<std::uint8_t> command, MessageCode commandCode,
                              std::uint16_t length, std::uint16_t requestId) {
    FillCommandHeader(command, kCommandFlags, commandCode, length, requestId);
}

}  // namespace gvcp

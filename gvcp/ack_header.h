// The 8-byte header that opens every acknowledge, read into named fields.
#pragma once

#include "gvcp/status.h"
#include "gvcp/wire.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gvcp {

struct AckHeader {
    Status status = Status::Success;
    MessageCode answerCode{};
    std::uint16_t length = 0;  // as the sender wrote it; the bytes that arrived are what count
    std::uint16_t ackId = 0;
};

// Pure: none for a datagram shorter than the header.
inline std::optional<AckHeader> ParseAckHeader(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < kAckHeaderSize) {
        return std::nullopt;
    }
    return AckHeader{static_cast<Status>(ReadU16(datagram, kAckStatusOffset)),
                     ReadCode(datagram, kAckAnswerOffset), ReadU16(datagram, kAckLengthOffset),
                     ReadU16(datagram, kAckIdOffset)};
}

}  // namespace gvcp

/*
 * Frames register and memory requests and takes the values out of their acknowledges. The framing
 * functions check address and length first and return nothing when these do not fit, then share
 * one helper that writes header and address; the result carries the acknowledge code and request
 * id to match the answer by. The parsers look at the lengths and, for memory, at the echoed
 * address, and leave the acknowledge's code and request id to the caller.
 */
#include "gvcp/register_access.h"

#include "gvcp/command_header.h"
#include "gvcp/wire.h"

#include <algorithm>

namespace gvcp {
namespace {

constexpr bool IsAligned(std::size_t value) { return value % kRegisterSize == 0; }

// `payloadLength` counts what follows the header, address included, and goes into the header as it
// is. The datagram gets its full size here, zero-filled, so callers only write their own fields
// into it and bytes nobody writes go out as zero.
RegisterRequest Frame(std::uint16_t requestId, MessageCode commandCode, MessageCode ackCode,
                      std::size_t payloadLength, RegisterAddress address) {
    RegisterRequest request{Datagram(kCommandHeaderSize + payloadLength, 0), ackCode, requestId};
    FillCommandHeader(request.datagram, kAcknowledgeRequired, commandCode,
                      static_cast<std::uint16_t>(payloadLength), requestId);
    WriteU32(request.datagram, kRegisterAddressOffset, address);
    return request;
}

// Zero is refused explicitly because it would pass as aligned.
bool IsMemoryLength(std::size_t count) {
    return count > 0 && count <= kMostMemoryBytes && IsAligned(count);
}

// The payload the header announces, when the datagram holds all of it.
std::optional<std::span<const std::uint8_t>> AnnouncedPayload(std::span<const std::uint8_t> ack) {
    const auto header = ParseAckHeader(ack);
    // The subtraction is unsigned, so it relies on ParseAckHeader giving nothing for a datagram
    // shorter than the header.
    if (!header || ack.size() - kAckHeaderSize < header->length) {
        return std::nullopt;
    }
    // Bytes beyond the announced length are cut off: with 8 announced and 12 present, the span
    // holds 8.
    return ack.subspan(kAckHeaderSize, header->length);
}

}  // namespace

std::optional<RegisterRequest> FrameReadRegister(std::uint16_t requestId, RegisterAddress address) {
    if (!IsAligned(address)) {
        return std::nullopt;
    }
    return Frame(requestId, MessageCode::ReadRegisterCommand, MessageCode::ReadRegisterAck,
                 kReadRegisterCommandSize - kCommandHeaderSize, address);
}

std::optional<RegisterRequest> FrameWriteRegister(std::uint16_t requestId, RegisterAddress address,
                                                  std::uint32_t value) {
    if (!IsAligned(address)) {
        return std::nullopt;
    }
    RegisterRequest request =
        Frame(requestId, MessageCode::WriteRegisterCommand, MessageCode::WriteRegisterAck,
              kWriteRegisterCommandSize - kCommandHeaderSize, address);
    WriteU32(request.datagram, kWriteRegisterValueOffset, value);
    return request;
}

std::optional<RegisterRequest> FrameReadMemory(std::uint16_t requestId, RegisterAddress address,
                                               std::size_t count) {
    if (!IsAligned(address) || !IsMemoryLength(count)) {
        return std::nullopt;
    }
    RegisterRequest request =
        Frame(requestId, MessageCode::ReadMemoryCommand, MessageCode::ReadMemoryAck,
              kReadMemoryCommandSize - kCommandHeaderSize, address);
    WriteU16(request.datagram, kReadMemoryCountOffset, static_cast<std::uint16_t>(count));
    return request;
}

std::optional<RegisterRequest> FrameWriteMemory(std::uint16_t requestId, RegisterAddress address,
                                                std::span<const std::uint8_t> data) {
    if (!IsAligned(address) || !IsMemoryLength(data.size())) {
        return std::nullopt;
    }
    // The data's size is part of the payload length, so the datagram already has exactly the room
    // the copy below needs.
    RegisterRequest request =
        Frame(requestId, MessageCode::WriteMemoryCommand, MessageCode::WriteMemoryAck,
              kWriteMemoryDataOffset - kCommandHeaderSize + data.size(), address);
    std::copy(data.begin(), data.end(),
              request.datagram.begin() + static_cast<std::ptrdiff_t>(kWriteMemoryDataOffset));
    return request;
}

std::optional<std::uint32_t> ParseReadRegisterValue(std::span<const std::uint8_t> ack) {
    const auto payload = AnnouncedPayload(ack);
    // Judged by the announced payload, not the datagram's size: an acknowledge that announces less
    // than one register gives no value, even if more bytes follow.
    if (!payload || payload->size() < kRegisterSize) {
        return std::nullopt;
    }
    return ReadU32(ack, kReadRegisterValueOffset);
}

std::optional<Datagram> ParseReadMemoryData(std::span<const std::uint8_t> ack,
                                            RegisterAddress address, std::size_t count) {
    const auto payload = AnnouncedPayload(ack);
    // The payload opens with the address, ahead of the data, so it must hold these bytes as well
    // as `count`.
    constexpr std::size_t kAddressEcho = kReadMemoryDataOffset - kReadMemoryAddressOffset;
    // The length is tested first, so the address is read only once it is known to be there. A
    // different address means the data belongs to another read; a payload longer than needed is
    // accepted and only its first `count` data bytes are returned.
    if (!payload || payload->size() < kAddressEcho + count ||
        ReadU32(ack, kReadMemoryAddressOffset) != address) {
        return std::nullopt;
    }
    const auto data = ack.subspan(kReadMemoryDataOffset, count);
    return Datagram(data.begin(), data.end());
}

}  // namespace gvcp

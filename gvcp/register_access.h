// Register and memory access on the control channel: the four commands framed whole, and their
// acknowledges read with every length checked. Pure; the exchange is the register client's.
#pragma once

#include "gvcp/ack_header.h"
#include "gvcp/bootstrap_registers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gvcp {

// Register commands ask for an acknowledge and nothing else.
inline constexpr std::uint8_t kAcknowledgeRequired = 0x01;

inline constexpr std::size_t kRegisterSize = 4;
// The most data one memory command carries, so that it fits the largest control datagram.
inline constexpr std::size_t kMostMemoryBytes = 536;

// Payload offsets, counted from the datagram's first byte.
inline constexpr std::size_t kRegisterAddressOffset = 8;    // every command's first field
inline constexpr std::size_t kWriteRegisterValueOffset = 12;
inline constexpr std::size_t kReadMemoryCountOffset = 14;   // after two reserved bytes
inline constexpr std::size_t kWriteMemoryDataOffset = 12;
inline constexpr std::size_t kReadRegisterValueOffset = 8;  // in the acknowledge
inline constexpr std::size_t kReadMemoryAddressOffset = 8;  // in the acknowledge
inline constexpr std::size_t kReadMemoryDataOffset = 12;    // in the acknowledge

inline constexpr std::size_t kReadRegisterCommandSize = 12;
inline constexpr std::size_t kWriteRegisterCommandSize = 16;
inline constexpr std::size_t kReadMemoryCommandSize = 16;

using Datagram = std::vector<std::uint8_t>;

// A framed command and what its acknowledge must carry to belong to it.
struct RegisterRequest {
    Datagram datagram;
    MessageCode ackCode{};
    std::uint16_t requestId = 0;
};

// Pure. None when the address is not a multiple of 4, or a memory length is 0, not a multiple
// of 4 or more than kMostMemoryBytes.
std::optional<RegisterRequest> FrameReadRegister(std::uint16_t requestId, RegisterAddress address);
std::optional<RegisterRequest> FrameWriteRegister(std::uint16_t requestId, RegisterAddress address,
                                                  std::uint32_t value);
std::optional<RegisterRequest> FrameReadMemory(std::uint16_t requestId, RegisterAddress address,
                                               std::size_t count);
std::optional<RegisterRequest> FrameWriteMemory(std::uint16_t requestId, RegisterAddress address,
                                                std::span<const std::uint8_t> data);

// Pure: the value of a successful read-register acknowledge; none when the datagram or its
// length field is too short to hold one register.
std::optional<std::uint32_t> ParseReadRegisterValue(std::span<const std::uint8_t> ack);

// Pure: the data of a successful read-memory acknowledge for `count` bytes at `address`; none
// when the acknowledge is too short or names another address.
std::optional<Datagram> ParseReadMemoryData(std::span<const std::uint8_t> ack,
                                            RegisterAddress address, std::size_t count);

}  // namespace gvcp

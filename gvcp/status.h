// The status an acknowledge carries, under the names the protocol gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace gvcp {

// Any 16-bit value may arrive; the named ones are those the protocol defines.
enum class Status : std::uint16_t {
    Success = 0x0000,
    PacketResend = 0x0100,
    NotImplemented = 0x8001,
    InvalidParameter = 0x8002,
    InvalidAddress = 0x8003,
    WriteProtect = 0x8004,
    BadAlignment = 0x8005,
    AccessDenied = 0x8006,
    Busy = 0x8007,
    LocalProblem = 0x8008,
    MessageMismatch = 0x8009,
    InvalidProtocol = 0x800A,
    NoMessage = 0x800B,
    PacketUnavailable = 0x800C,
    DataOverrun = 0x800D,
    InvalidHeader = 0x800E,
    WrongConfig = 0x800F,
    PacketNotYetAvailable = 0x8010,
    PacketAndPreviousRemovedFromMemory = 0x8011,
    PacketRemovedFromMemory = 0x8012,
    NoReferenceTime = 0x8013,
    PacketTemporarilyUnavailable = 0x8014,
    Overflow = 0x8015,
    ActionLate = 0x8016,
    LeaderTrailerOverflow = 0x8017,
    Error = 0x8FFF,
};

// The protocol's name ("GEV_STATUS_ACCESS_DENIED"); none for a value it does not define.
std::optional<std::string_view> StatusName(Status status);

}  // namespace gvcp

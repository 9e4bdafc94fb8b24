// The status word that opens every acknowledge, and the standard name of each code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace gvcp {

// Any 16-bit value may arrive; the named ones are those a device may send.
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

struct StatusName {
    Status status;
    std::string_view name;
};

// Every named code with the name operators and other tools know it by.
std::span<const StatusName> StatusTable();

// "GEV_STATUS_ACCESS_DENIED" and the like; empty for a code outside the table.
std::string_view StandardName(Status status);

}  // namespace gvcp

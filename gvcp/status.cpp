#include "gvcp/status.h"

#include <algorithm>
#include <array>

namespace gvcp {
namespace {

constexpr std::array kStatusTable{
    StatusName{Status::Success, "GEV_STATUS_SUCCESS"},
    StatusName{Status::PacketResend, "GEV_STATUS_PACKET_RESEND"},
    StatusName{Status::NotImplemented, "GEV_STATUS_NOT_IMPLEMENTED"},
    StatusName{Status::InvalidParameter, "GEV_STATUS_INVALID_PARAMETER"},
    StatusName{Status::InvalidAddress, "GEV_STATUS_INVALID_ADDRESS"},
    StatusName{Status::WriteProtect, "GEV_STATUS_WRITE_PROTECT"},
    StatusName{Status::BadAlignment, "GEV_STATUS_BAD_ALIGNMENT"},
    StatusName{Status::AccessDenied, "GEV_STATUS_ACCESS_DENIED"},
    StatusName{Status::Busy, "GEV_STATUS_BUSY"},
    StatusName{Status::LocalProblem, "GEV_STATUS_LOCAL_PROBLEM"},
    StatusName{Status::MessageMismatch, "GEV_STATUS_MSG_MISMATCH"},
    StatusName{Status::InvalidProtocol, "GEV_STATUS_INVALID_PROTOCOL"},
    StatusName{Status::NoMessage, "GEV_STATUS_NO_MSG"},
    StatusName{Status::PacketUnavailable, "GEV_STATUS_PACKET_UNAVAILABLE"},
    StatusName{Status::DataOverrun, "GEV_STATUS_DATA_OVERRUN"},
    StatusName{Status::InvalidHeader, "GEV_STATUS_INVALID_HEADER"},
    StatusName{Status::WrongConfig, "GEV_STATUS_WRONG_CONFIG"},
    StatusName{Status::PacketNotYetAvailable, "GEV_STATUS_PACKET_NOT_YET_AVAILABLE"},
    StatusName{Status::PacketAndPreviousRemovedFromMemory,
               "GEV_STATUS_PACKET_AND_PREV_REMOVED_FROM_MEMORY"},
    StatusName{Status::PacketRemovedFromMemory, "GEV_STATUS_PACKET_REMOVED_FROM_MEMORY"},
    StatusName{Status::NoReferenceTime, "GEV_STATUS_NO_REF_TIME"},
    StatusName{Status::PacketTemporarilyUnavailable, "GEV_STATUS_PACKET_TEMPORARILY_UNAVAILABLE"},
    StatusName{Status::Overflow, "GEV_STATUS_OVERFLOW"},
    StatusName{Status::ActionLate, "GEV_STATUS_ACTION_LATE"},
    StatusName{Status::LeaderTrailerOverflow, "GEV_STATUS_LEADER_TRAILER_OVERFLOW"},
    StatusName{Status::Error, "GEV_STATUS_ERROR"},
};

}  // namespace

std::span<const StatusName> StatusTable() { return kStatusTable; }

std::string_view StandardName(Status status) {
    const auto found = std::find_if(kStatusTable.begin(), kStatusTable.end(),
                                    [status](const StatusName& row) { return row.status == status; });
    return found == kStatusTable.end() ? std::string_view() : found->name;
}

}  // namespace gvcp

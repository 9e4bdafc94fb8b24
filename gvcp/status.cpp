/*
 * Turns a status into its protocol name through a single switch, and a value without an enumerator
 * into nullopt.
 */
#include "gvcp/status.h"

namespace gvcp {

// The views point at string literals, which live as long as the program, so a caller may keep one.
std::optional<std::string_view> StatusName(Status status) {
    // There is no default case, so a compiler that checks enum switches can warn when a new
    // enumerator lacks a name here.
    switch (status) {
        case Status::Success: return "GEV_STATUS_SUCCESS";
        case Status::PacketResend: return "GEV_STATUS_PACKET_RESEND";
        case Status::NotImplemented: return "GEV_STATUS_NOT_IMPLEMENTED";
        case Status::InvalidParameter: return "GEV_STATUS_INVALID_PARAMETER";
        case Status::InvalidAddress: return "GEV_STATUS_INVALID_ADDRESS";
        case Status::WriteProtect: return "GEV_STATUS_WRITE_PROTECT";
        case Status::BadAlignment: return "GEV_STATUS_BAD_ALIGNMENT";
        case Status::AccessDenied: return "GEV_STATUS_ACCESS_DENIED";
        case Status::Busy: return "GEV_STATUS_BUSY";
        case Status::LocalProblem: return "GEV_STATUS_LOCAL_PROBLEM";
        // The names cannot be derived from the enumerators: some words are shortened, as MSG here
        // and PREV and REF below.
        case Status::MessageMismatch: return "GEV_STATUS_MSG_MISMATCH";
        case Status::InvalidProtocol: return "GEV_STATUS_INVALID_PROTOCOL";
        case Status::NoMessage: return "GEV_STATUS_NO_MSG";
        case Status::PacketUnavailable: return "GEV_STATUS_PACKET_UNAVAILABLE";
        case Status::DataOverrun: return "GEV_STATUS_DATA_OVERRUN";
        case Status::InvalidHeader: return "GEV_STATUS_INVALID_HEADER";
        case Status::WrongConfig: return "GEV_STATUS_WRONG_CONFIG";
        case Status::PacketNotYetAvailable: return "GEV_STATUS_PACKET_NOT_YET_AVAILABLE";
        case Status::PacketAndPreviousRemovedFromMemory: return "GEV_STATUS_PACKET_AND_PREV_REMOVED_FROM_MEMORY";
        case Status::PacketRemovedFromMemory: return "GEV_STATUS_PACKET_REMOVED_FROM_MEMORY";
        case Status::NoReferenceTime: return "GEV_STATUS_NO_REF_TIME";
        case Status::PacketTemporarilyUnavailable: return "GEV_STATUS_PACKET_TEMPORARILY_UNAVAILABLE";
        case Status::Overflow: return "GEV_STATUS_OVERFLOW";
        case Status::ActionLate: return "GEV_STATUS_ACTION_LATE";
        case Status::LeaderTrailerOverflow: return "GEV_STATUS_LEADER_TRAILER_OVERFLOW";
        case Status::Error: return "GEV_STATUS_ERROR";
    }
    // The enum has a fixed 16-bit type, so a value read off the wire, such as 0x8020, can match no
    // case and ends here; the caller must then show the number itself.
    return std::nullopt;
}

}  // namespace gvcp

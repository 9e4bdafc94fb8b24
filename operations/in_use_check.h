// Whether a camera that adopt is about to move is in use by another application: its control
// register (readable without control) asked before the move, and only the camera's own answer,
// proved by its MAC registers, counts.
#pragma once

#include "operations/adopt_plan.h"
#include "operations/adopt_probing.h"
#include "gvcp/register_client.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace operations {

// How the camera's registers can be asked.
enum class CheckPath {
    None,   // its address cannot be reached from the interface it answered on
    ByMac,  // frames to its MAC: only they reach it surely, since another device may answer for
            // its address (one always does where adopt moves a reachable camera)
};

// Pure: a camera can be asked when its address is one a device can hold in a subnet of the
// interface it is adopted on, and none of the host's.
CheckPath PathFor(const Adoption& adoption, const std::vector<platform::Ipv4Interface>& host);

struct InUseCheck {
    enum class State {
        NotChecked,  // it cannot be asked; adopt moves it all the same
        Free,        // no control bits set
        InUse,       // control bits set, or its registers refuse reads
        CannotTell,  // no answer that is surely its own
    };
    enum class Basis {
        Unreachable,    // NotChecked
        Privilege,      // Free or InUse: the control register as read, see privilege
        AccessDenied,   // InUse: a read refused with ACCESS_DENIED
        NoPathByMac,    // CannotTell: no frame can be sent to its MAC, see pathFailure
        AnotherDevice,  // CannotTell: the MAC registers name another device, see answeredBy
        ReadFailed,     // CannotTell: a read failed, see command
    };
    State state = State::NotChecked;
    Basis basis = Basis::Unreachable;
    CheckPath path = CheckPath::None;
    std::uint32_t privilege = 0;
    std::optional<gvcp::MacAddress> answeredBy;
    gvcp::CommandOutcome command;
    hostnet::LinkProbeFailure pathFailure;

    // Adopt moves a camera only when it is known free or cannot be asked at all.
    bool LeavesAlone() const { return state == State::InUse || state == State::CannotTell; }
};

// What the three reads gave, in the order they are made; a read not made is none.
struct InUseReadings {
    gvcp::CommandResult<std::uint32_t> macHigh;
    std::optional<gvcp::CommandResult<std::uint32_t>> macLow;
    std::optional<gvcp::CommandResult<std::uint32_t>> privilege;
};

// Pure: the verdict on `expected` from its readings. A refusal with ACCESS_DENIED is exclusive
// control by another application; any other failure, or a MAC that is not `expected`, leaves the
// question open.
InUseCheck JudgeReadings(const gvcp::MacAddress& expected, const InUseReadings& readings);

struct InUseContext {
    std::uint16_t port = 0;
    std::chrono::milliseconds tryWindow{250};
    int tries = 4;
    std::function<PathByMac(const DeviceOnLink&)> openPathByMac;
    std::function<bool()> stopRequested;  // asked before each read
};

// Asks the camera by `path`; none when a stop was asked before the answer was complete.
std::optional<InUseCheck> CheckInUse(const Adoption& adoption, CheckPath path,
                                     const std::vector<platform::Ipv4Interface>& host,
                                     const InUseContext& context);

}  // namespace operations

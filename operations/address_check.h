// The checks around giving cameras their addresses: before sending, whether another device
// already holds a new address (the discovery, and ARP probes where the host may send them);
// after sending, one discovery that looks for every camera at its new address, alone there. An
// acknowledge only says the camera took the command; the discovery after says what is true.
#pragma once

#include "operations/addressing.h"
#include "operations/adopt_probing.h"
#include "operations/scan.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace operations {

// A device as a discovery saw it: its MAC and configuration, and the first interface it
// answered on.
struct SeenDevice {
    gvcp::MacAddress mac;
    platform::Ipv4Value ip = 0;
    platform::Ipv4Value mask = 0;
    platform::InterfaceIndex interfaceIndex = 0;
    std::string interfaceName;  // empty when the host lists no interface of that index

    friend bool operator==(const SeenDevice&, const SeenDevice&) = default;
};

// Why a camera is not to be sent its new address.
struct AddressRefusal {
    enum class Kind {
        Held,      // `holder` answered the discovery before at the new address
        Swapped,   // the camera of `otherLine` (`holder`) holds this camera's new address, and
                   // is to get this camera's present one
        Answered,  // something answered an ARP probe for the new address on `interfaceName`
    };
    Kind kind = Kind::Held;
    std::size_t line = 0;  // in the batch file; 0 on the command line
    Assignment assignment;
    SeenDevice holder;          // with Held and Swapped
    std::size_t otherLine = 0;  // with Swapped
    std::string interfaceName;  // with Answered; empty when the host lists no such interface
};

// Pure: every camera whose new address the discovery `before` saw held by a device of another
// MAC, in the order given. Two cameras that would swap their addresses are each refused as
// Swapped, naming the other, instead of as Held.
std::vector<AddressRefusal> RefuseHeldAddresses(const std::vector<PlannedCamera>& cameras,
                                                const std::vector<ScannedCamera>& before);

// Pure: where the new addresses are probed. For each camera, the interfaces of `host` (those a
// broadcast leaves by, or `only`) with a subnet that holds its new address; when none does, every
// one of them. A camera the discovery `before` saw at its new address already is not probed: it
// would answer for itself.
struct ProbeTarget {
    std::size_t camera = 0;  // index into the cameras given
    platform::InterfaceIndex interfaceIndex = 0;
};
std::vector<ProbeTarget> ProbeTargets(const std::vector<PlannedCamera>& cameras,
                                      const std::vector<ScannedCamera>& before, const Host& host);

struct AddressCheckSettings {
    gvcp::ChannelSettings channel;  // its reply window is replaced by `scanWait`
    std::chrono::milliseconds scanWait{1000};
    std::function<LinkProbeOpening(const std::vector<platform::InterfaceIndex>&,
                                   const std::function<bool()>& stopRequested)>
        openLinkProbes = OpenArpProbes;
    std::function<bool()> stopRequested;
};

// What the checks before sending found. Nothing is to be sent when the discovery did not go out,
// was stopped or failed, when the probes failed or were stopped, or when `refusals` is not
// empty.
struct CheckBeforeSending {
    Discovery before;
    std::vector<AddressRefusal> refusals;  // Held and Swapped first, then Answered; by camera
    bool probed = false;  // false: the links could not be probed, see notProbed (a send goes on)
    hostnet::LinkProbeFailure notProbed;
    platform::SystemStatus probeStatus;  // a probe that failed once started
    bool stopped = false;                // a stop was asked for during the discovery or probes

    bool MaySend() const;
};

// One discovery on `host`'s interfaces (or the one named), then ARP probes of the new addresses
// not already refused, where the host may send them.
CheckBeforeSending CheckAddressesBeforeSending(const std::vector<PlannedCamera>& cameras,
                                               const Host& host,
                                               const AddressCheckSettings& settings);

// A static-address command's outcome judged by the discovery after.
struct CheckedSet {
    enum class Kind {
        Done,            // acknowledged, and seen at its new address with its new mask, alone
        DoneWithoutAck,  // no acknowledge, yet seen at its new address with its new mask, alone
        NotSeen,         // acknowledged, but not seen at its new address with its new mask
        Shares,          // seen at its new address, and so are the devices of `sharesWith`
        Refused,         // the camera refused the command (sent.status)
        NoAnswer,        // no acknowledge, and not seen at its new address
        NotSent,         // see sent
        Unchecked,       // acknowledged; the discovery after was stopped, or not made or
                         // ended by a failure
    };
    Kind kind = Kind::NoAnswer;
    SetOutcome sent;
    bool checked = false;  // the discovery after ran to its end: what follows is its word
    std::vector<SeenDevice> seenAt;      // every entry of the discovery after with this MAC
    std::vector<SeenDevice> sharesWith;  // devices of another MAC it saw at the new address

    bool IsDone() const { return kind == Kind::Done || kind == Kind::DoneWithoutAck; }
};

// Pure: each outcome judged by the cameras of the discovery after; `after` none when that
// discovery was not made or did not run to its end, when an acknowledge is all there is.
std::vector<CheckedSet> JudgeSets(const std::vector<SetOutcome>& sent,
                                  const std::optional<std::vector<ScannedCamera>>& after);

struct CheckAfterSending {
    std::optional<Discovery> after;   // none when a stop came before it, or nothing was sent
    std::vector<CheckedSet> cameras;  // one per outcome, in the order given
};

// One discovery for the whole batch on `host`'s interfaces (or the one named), unless a stop was
// asked for; then every outcome judged by it.
CheckAfterSending CheckAddressesAfterSending(const std::vector<SetOutcome>& sent,
                                             const Host& host,
                                             const AddressCheckSettings& settings);

}  // namespace operations

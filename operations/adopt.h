// Adoption: every camera whose address is not usable from the interface it answered on gets a
// free address of that interface's subnet, and a second scan checks each. The plan is probed on
// the links, and each camera to move is asked first whether another application uses it.
#pragma once

#include "gvcp/camera_settings.h"
#include "operations/address_check.h"
#include "operations/addressing.h"
#include "operations/adopt_plan.h"
#include "operations/adopt_probing.h"
#include "operations/camera_access.h"
#include "operations/in_use_check.h"
#include "operations/progress.h"
#include "operations/scan.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace operations {

struct AdoptRequest {
    Host host;
    std::optional<std::string> interfaceName;  // only the cameras on this interface
    std::optional<AddressRange> range;         // where new addresses come from
    bool persistent = false;  // also store each new address as the camera's persistent one
    bool dryRun = false;      // the plan only: nothing sent but the scan and the probes
    bool probe = true;        // ask the links which addresses are in use
};

// The gateways of the host's routes and its complete neighbour entries, as the system has them.
std::vector<platform::Ipv4Value> AddressesKnownToHost();

struct AdoptSettings {
    gvcp::ChannelSettings channel;
    RegisterSettings registers;
    std::chrono::milliseconds scanWait{1000};
    std::chrono::milliseconds setWait{4000};
    std::size_t parallelSets = 8;  // cameras of one interface addressed at once
    std::function<LinkProbeOpening(const std::vector<platform::InterfaceIndex>&,
                                   const std::function<bool()>& stopRequested)>
        openLinkProbes = OpenArpProbes;
    std::function<PathByMac(const DeviceOnLink&)> openPathByMac = OpenPathByMac;
    // The addresses the host knows devices by, which are never planned.
    std::function<std::vector<platform::Ipv4Value>()> addressesKnownToHost =
        AddressesKnownToHost;
    Steering steering;
};

struct AdoptOutcome {
    enum class Kind {
        Adopted,       // the scan after shows it at its new address
        Refused,
        NoAnswer,
        NotSeen,       // acknowledged, but the scan after does not show it at its new address
        SharesAddress, // the scan after shows it at its new address, and another device too
        NotSent,
        LeftAlone,     // in use, or no sure answer whether it is: nothing was sent to it
        Acknowledged,  // acknowledged; a stop was asked for before the scan that checks it
        Stopped,       // a stop was asked for before its command was sent
    };
    Kind kind = Kind::NoAnswer;
    gvcp::Status status = gvcp::Status::Success;  // with Refused
    SetOutcome sent;                              // with NotSent: why
    // With a persistent adoption, for a camera seen at its new address: storing it as the
    // persistent one.
    std::optional<gvcp::SettingOutcome> persistent;
    // As the scan after saw it: each entry with its MAC, and the devices of another MAC at its
    // new address.
    std::vector<SeenDevice> seenAt;
    std::vector<SeenDevice> sharesWith;
};

struct AdoptResult {
    // Why the adoption stopped before any camera was changed; None when it went on.
    enum class Refusal {
        None,
        OutOfScope,        // the interface or the range: see planError
        NoLinkProbe,       // the links cannot be probed: see probeFailure
        ScanNotSent,       // see before
        ScanStopped,       // a stop was asked for during the scan
        ScanIncomplete,    // the wait for answers failed: see before
        ProbeStopped,      // a stop was asked for during the probes
        ProbeFailed,       // see probeStatus
        NoPlan,            // see planError
        InUseCheckStopped, // a stop was asked for while asking the cameras
    };
    Refusal refusal = Refusal::None;
    std::optional<PlanError> planError;
    hostnet::LinkProbeFailure probeFailure;
    platform::SystemStatus probeStatus;

    std::optional<Discovery> before;  // the scan before, once made
    AdoptPlan plan;
    bool persistent = false;
    bool dryRun = false;
    bool probed = false;                     // false: skipped, as asked
    std::set<platform::Ipv4Value> answered;  // addresses the probe found held on a link
    std::vector<InUseCheck> inUse;           // one per adoption, asked before anything moved
    std::vector<AdoptOutcome> outcomes;      // one per adoption; none in a dry run
    std::vector<CommandCopyNotSent> notSent;  // copies of the commands that did not leave
    std::optional<Discovery> after;           // the scan that checks, once made
    bool stopped = false;  // a stop was asked for: the rest was not done
    std::chrono::milliseconds setWait{0};
};

// The scan, the probes, the plan and the in-use checks: all that a dry run does, and nothing that
// changes a camera. Its plan may be carried out when it has no refusal.
AdoptResult PlanAdopt(const AdoptRequest& request, const AdoptSettings& settings);

// The static-address commands of exactly the cameras `planned` moves, the scan that checks them
// and, with `persistent`, the storing of each new address; `planned` as PlanAdopt gave it.
AdoptResult CarryOutAdoption(AdoptResult planned, const Host& host, bool persistent,
                             const AdoptSettings& settings);

// PlanAdopt, then (unless a dry run or refused) CarryOutAdoption.
AdoptResult Adopt(const AdoptRequest& request, const AdoptSettings& settings);

}  // namespace operations

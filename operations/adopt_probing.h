// The plan checked against the link: the addresses it hands out are probed on their
// interface's link, and whatever something answers for is planned around, round by round.
#pragma once

#include "operations/adopt_plan.h"
#include "gvcp/register_client.h"
#include "hostnet/link_probe.h"

#include <functional>
#include <set>
#include <span>
#include <variant>
#include <vector>

namespace operations {

// Probes `candidates` on the link of the interface with `interfaceIndex`.
using LinkProber =
    std::function<hostnet::ProbeResult(platform::InterfaceIndex interfaceIndex,
                                       std::span<const Ipv4Value> candidates)>;

// Opened before anything is sent: a prober, or the first interface whose link cannot be probed.
using LinkProbeOpening = std::variant<LinkProber, hostnet::LinkProbeFailure>;

// ARP probes from packet sockets, one per interface, with the default probe settings, each
// ending early once `stopRequested` says so; where the system offers the tool no such socket, a
// failure that says so.
LinkProbeOpening OpenArpProbes(const std::vector<platform::InterfaceIndex>& interfaces,
                               const std::function<bool()>& stopRequested);

// One device on a link, to be reached by its MAC.
struct DeviceOnLink {
    platform::InterfaceIndex interfaceIndex = 0;
    platform::Ipv4Value ownAddress = 0;  // the host's address in the device's subnet
    gvcp::MacAddress mac;
    platform::Ipv4Endpoint device;  // its IPv4 address and GVCP port
};

// Register commands that reach the device by its MAC, or why the link gives no way to.
using PathByMac = std::variant<gvcp::CommandSender, hostnet::LinkProbeFailure>;
PathByMac OpenPathByMac(const DeviceOnLink& device);

// Bounds the rounds where a device answers for every address it is asked about.
inline constexpr int kMostProbeRounds = 8;

struct ProbedPlan {
    std::variant<AdoptPlan, PlanError> plan;
    std::set<Ipv4Value> answered;  // every address found in use on a link
    platform::SystemStatus probeStatus;  // a failed probe: then `plan` is not to be carried out
    bool stopped = false;  // a stop was asked before the probes ended: nor then
};

// Plans, probes the new addresses not probed before, and plans again without those found in
// use, until a plan's addresses all probed free. Without a prober, the plan as it stands. Refuses with StillAnswered when, after
// kMostProbeRounds, the latest plan's addresses were still answered for. `stopRequested` is
// asked before each probe.
ProbedPlan PlanWithProbes(PlanInput input, const LinkProber& probe,
                          const std::function<bool()>& stopRequested = {});

}  // namespace operations

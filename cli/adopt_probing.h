// The plan checked against the link: the addresses it hands out are probed on their
// interface's link, and whatever something answers for is planned around, round by round.
#pragma once

#include "cli/adopt_plan.h"
#include "hostnet/link_probe.h"

#include <functional>
#include <set>
#include <span>
#include <variant>
#include <vector>

namespace cli {

// Probes `candidates` on the link of the interface with `interfaceIndex`.
using LinkProber =
    std::function<hostnet::ProbeResult(platform::InterfaceIndex interfaceIndex,
                                       std::span<const Ipv4Value> candidates)>;

// Opened before anything is sent: a prober, or the first interface whose link cannot be probed.
using LinkProbeOpening = std::variant<LinkProber, hostnet::LinkProbeFailure>;

// ARP probes from packet sockets, one per interface, with the default probe settings; where the
// system offers the tool no such socket, a failure that says so.
LinkProbeOpening OpenArpProbes(const std::vector<platform::InterfaceIndex>& interfaces);

// Bounds the rounds where a device answers for every address it is asked about.
inline constexpr int kMostProbeRounds = 8;

struct ProbedPlan {
    std::variant<AdoptPlan, PlanError> plan;
    std::set<Ipv4Value> answered;  // every address found in use on a link
    platform::SystemStatus probeStatus;  // a failed probe: then `plan` is not to be carried out
};

// Plans, probes the new addresses not probed before, and plans again without those found in
// use, until a plan's addresses all probed free. Without a prober, the plan as it stands. Refuses with StillAnswered when, after
// kMostProbeRounds, the latest plan's addresses were still answered for.
ProbedPlan PlanWithProbes(PlanInput input, const LinkProber& probe);

}  // namespace cli

/*
 * Picks an address to offer a camera in two steps: CandidateAddresses lists free-looking addresses
 * by arithmetic alone, then SuggestAddress probes the first few on the NIC's link and takes the
 * first that nothing answers for. If the probe cannot be made or finished, the first candidate is
 * offered, marked as not probed.
 */
#include "ui/address_suggestion.h"

#include "hostnet/subnet.h"

#include <variant>

namespace ui {
namespace {

// Enough that a few devices answering for their addresses still leave one to offer, few enough
// for one probe round.
constexpr std::size_t kProbedCandidates = 8;

}  // namespace

std::vector<platform::Ipv4Value> CandidateAddresses(const platform::Ipv4Interface& nic,
                                                    const std::set<platform::Ipv4Value>& held,
                                                    std::size_t count) {
    std::vector<platform::Ipv4Value> candidates;
    // Without this test a /31 or /32 would leave the last host address below the first, and the
    // walk below would have no valid range.
    if (!hostnet::PrefixLength(nic.mask) || !hostnet::HasNetworkAndBroadcast(nic.mask)) {
        return candidates;
    }
    const platform::Ipv4Value network = hostnet::NetworkAddress(nic.address, nic.mask);
    const platform::Ipv4Value first = network + 1;
    const platform::Ipv4Value last = hostnet::BroadcastAddress(nic.address, nic.mask) - 1;
    const platform::Ipv4Value hosts = last - first + 1;
    platform::Ipv4Value next = nic.address;
    for (platform::Ipv4Value step = 0; step < hosts && candidates.size() < count; ++step) {
        next = next >= last || next < first ? first : next + 1;
        if (next != nic.address && !held.contains(next)) {
            candidates.push_back(next);
        }
    }
    return candidates;
}

Suggestion SuggestAddress(const platform::Ipv4Interface& nic, const std::set<platform::Ipv4Value>& held,
                          const OpenLinkProbes& openLinkProbes,
                          const std::function<bool()>& stopRequested) {
    const std::vector<platform::Ipv4Value> candidates = CandidateAddresses(nic, held, kProbedCandidates);
    if (candidates.empty()) {
        return {};
    }
    const Suggestion unprobed{candidates.front(), false};
    if (!openLinkProbes) {
        return unprobed;
    }
    const operations::LinkProbeOpening opening = openLinkProbes({nic.index}, stopRequested);
    const auto* probe = std::get_if<operations::LinkProber>(&opening);
    if (probe == nullptr) {
        return unprobed;
    }
    const hostnet::ProbeResult result = (*probe)(nic.index, candidates);
    // A probe that failed or was cut short may not have asked for each candidate, so an address
    // missing from inUse would prove nothing.
    if (!result.status || result.stopped) {
        return unprobed;
    }
    for (const platform::Ipv4Value candidate : candidates) {
        if (!result.inUse.contains(candidate)) {
            return Suggestion{candidate, true};
        }
    }
    // Something answered for each candidate probed, so none is offered; probed is true, unlike the
    // empty result for a subnet without candidates.
    return Suggestion{std::nullopt, true};
}

}  // namespace ui

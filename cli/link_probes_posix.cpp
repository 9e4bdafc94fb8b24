/*
 * Opens ARP probes on the given interfaces and returns either the failure or a callable that
 * probes through them.
 */
#include "cli/adopt_probing.h"

#include "hostnet/address_probe.h"

#include <memory>

namespace cli {

LinkProbeOpening OpenArpProbes(const std::vector<platform::InterfaceIndex>& interfaces) {
    auto probes = std::make_shared<hostnet::LinkProbes>();
    if (const auto failure = probes->Open(interfaces)) {
        return *failure;
    }
    // The captured shared_ptr keeps the opened probes alive after this function returns.
    return LinkProber([probes](platform::InterfaceIndex index,
                               std::span<const Ipv4Value> candidates) {
        return probes->Probe(index, candidates, hostnet::ProbeSettings{});
    });
}

}  // namespace cli

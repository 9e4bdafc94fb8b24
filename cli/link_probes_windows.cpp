/*
 * Answers each request for ARP probes with an `unsupported` failure that carries the first
 * interface's index, or 0 for an empty list.
 */
#include "cli/adopt_probing.h"

namespace cli {

LinkProbeOpening OpenArpProbes(const std::vector<platform::InterfaceIndex>& interfaces) {
    hostnet::LinkProbeFailure failure;
    failure.interfaceIndex = interfaces.empty() ? 0 : interfaces.front();
    failure.unsupported = true;
    return failure;
}

}  // namespace cli

/*
 * Both functions fail at once as unsupported, so a caller gets a failure to handle instead of a
 * prober or a sender.
 */
#include "operations/adopt_probing.h"

namespace operations {

LinkProbeOpening OpenArpProbes(const std::vector<platform::InterfaceIndex>& interfaces,
                               const std::function<bool()>&) {
    hostnet::LinkProbeFailure failure;
    // An empty list has no interface to name, hence 0.
    failure.interfaceIndex = interfaces.empty() ? 0 : interfaces.front();
    failure.unsupported = true;
    return failure;
}

PathByMac OpenPathByMac(const DeviceOnLink& device) {
    hostnet::LinkProbeFailure failure;
    failure.interfaceIndex = device.interfaceIndex;
    failure.unsupported = true;
    return failure;
}

}  // namespace operations

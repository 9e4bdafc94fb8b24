/*
 * Opens the link-level ways to reach a device and returns each as a callable, or as the failure
 * that kept it from opening. The opened object is held by a shared_ptr inside the callable, so it
 * lives until the last copy of that callable is gone.
 */
#include "operations/adopt_probing.h"

#include "hostnet/address_probe.h"
#include "hostnet/datagrams_by_mac.h"

#include <cerrno>
#include <memory>

namespace operations {

LinkProbeOpening OpenArpProbes(const std::vector<platform::InterfaceIndex>& interfaces,
                               const std::function<bool()>& stopRequested) {
    auto probes = std::make_shared<hostnet::LinkProbes>();
    if (const auto failure = probes->Open(interfaces)) {
        return *failure;
    }
    hostnet::ProbeSettings settings;
    settings.stopRequested = stopRequested;
    return LinkProber([probes, settings](platform::InterfaceIndex index,
                                         std::span<const Ipv4Value> candidates) {
        return probes->Probe(index, candidates, settings);
    });
}

PathByMac OpenPathByMac(const DeviceOnLink& device) {
    auto frames = std::make_shared<hostnet::DatagramsByMac>(device.interfaceIndex);
    if (const auto failure = frames->OpenFailure()) {
        return *failure;
    }
    return gvcp::CommandSender([frames, device](platform::UdpSocket& replySocket,
                                                std::span<const std::uint8_t> command) {
        // The acknowledge comes back through the host's stack to the socket's own port.
        const auto local = replySocket.LocalAddress();
        // The socket's port goes into the frame as the source port. Without it the camera's answer
        // could not find its way to this socket, so nothing is sent.
        if (!local) {
            return platform::SystemStatus::Failure(ENOTCONN);
        }
        return frames->Send(device.mac.bytes(), {device.ownAddress, local->port}, device.device,
                            command);
    });
}

}  // namespace operations

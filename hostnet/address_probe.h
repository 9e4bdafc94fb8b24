// Asks the link whether anything holds the addresses about to be given out: ARP probes for
// each, then whatever answers or claims one within a bounded window. Linux only.
#pragma once

#include "hostnet/arp_packet.h"
#include "hostnet/link_probe.h"
#include "platform/net/packet_socket.h"

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace hostnet {

// Runs on an open ARP socket of an interface with an Ethernet address. Ends early once every
// candidate is known to be in use; otherwise listens for the whole window.
ProbeResult ProbeLink(platform::PacketSocket& socket, std::span<const Ipv4Value> candidates,
                      const ProbeSettings& settings);

// ARP sockets on the interfaces whose links are to be probed: opened all at once, before
// anything is sent, so that a missing privilege shows before the first datagram leaves.
class LinkProbes {
public:
    // One socket per interface; the first that cannot be had, if any.
    std::optional<LinkProbeFailure> Open(const std::vector<platform::InterfaceIndex>& interfaces);

    // ProbeLink on the link of an interface opened before.
    ProbeResult Probe(platform::InterfaceIndex interfaceIndex,
                      std::span<const Ipv4Value> candidates, const ProbeSettings& settings);

private:
    std::map<platform::InterfaceIndex, platform::PacketSocket> sockets_;
};

}  // namespace hostnet

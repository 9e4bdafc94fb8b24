// Asks the link whether anything holds the addresses about to be given out: ARP probes for
// each, then whatever answers or claims one within a bounded window.
#pragma once

#include "hostnet/arp_packet.h"
#include "platform/net/packet_socket.h"

#include <chrono>
#include <set>
#include <span>

namespace hostnet {

struct ProbeSettings {
    int probesPerAddress = 3;               // spread evenly over the window, the first at once
    std::chrono::milliseconds window{1000};  // from the first probe to the end of listening
};

struct ProbeResult {
    std::set<Ipv4Value> inUse;      // the candidates something answered for or claimed
    platform::SystemStatus status;  // a send or receive that failed; the probe stopped there
};

// Runs on an open ARP socket of an interface with an Ethernet address. Ends early once every
// candidate is known to be in use; otherwise listens for the whole window.
ProbeResult ProbeLink(platform::PacketSocket& socket, std::span<const Ipv4Value> candidates,
                      const ProbeSettings& settings);

}  // namespace hostnet

// Asks the link whether anything holds the addresses about to be given out: ARP probes for
// each, then whatever answers or claims one within a bounded window.
#pragma once

#include "hostnet/arp_packet.h"
#include "platform/net/packet_socket.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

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

// ARP sockets on the interfaces whose links are to be probed: opened all at once, before
// anything is sent, so that a missing privilege shows before the first datagram leaves.
class LinkProbes {
public:
    struct Failure {
        platform::InterfaceIndex interfaceIndex = 0;
        platform::SystemStatus status;  // why the socket did not open; Ok when...
        bool notEthernet = false;       // ...it opened on an interface without an Ethernet address
    };
    // One socket per interface; the first that cannot be had, if any.
    std::optional<Failure> Open(const std::vector<platform::InterfaceIndex>& interfaces);

    // ProbeLink on the link of an interface opened before.
    ProbeResult Probe(platform::InterfaceIndex interfaceIndex,
                      std::span<const Ipv4Value> candidates, const ProbeSettings& settings);

private:
    std::map<platform::InterfaceIndex, platform::PacketSocket> sockets_;
};

}  // namespace hostnet

// The host's IPv4 interfaces with what a command needs of each: name, index, address, mask, its
// state, and whether a broadcast can leave through it.
#pragma once

#include "platform/net/ipv4.h"
#include "platform/net/system_status.h"

#include <string>
#include <vector>

namespace platform {

struct Ipv4Interface {
    std::string name;
    InterfaceIndex index = 0;
    Ipv4Value address = 0;
    Ipv4Value mask = 0;
    bool up = false;  // switched on
    bool loopback = false;
    // Up with a carrier, able to broadcast and not loopback: where a broadcast leaves.
    bool broadcast = false;
    bool carrier = false;  // its link works: a cable to a switch or a camera, or a live peer

    friend bool operator==(const Ipv4Interface&, const Ipv4Interface&) = default;
};

struct Ipv4InterfaceQuery {
    std::vector<Ipv4Interface> interfaces;
    SystemStatus status;  // a failure leaves the list empty
};

// One entry per IPv4 address of each interface, in the system's order.
Ipv4InterfaceQuery QueryIpv4Interfaces();

}  // namespace platform

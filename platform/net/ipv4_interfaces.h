// The host's IPv4 interfaces with what a command needs of each: name, index, address, mask and
// whether a broadcast can leave through it.
#pragma once

#include "platform/net/ipv4.h"
#include "platform/net/system_status.h"

#include <ifaddrs.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct Ipv4Interface {
    std::string name;
    InterfaceIndex index = 0;
    Ipv4Value address = 0;
    Ipv4Value mask = 0;
    bool up = false;
    bool loopback = false;
    bool broadcast = false;  // up, able to broadcast and not loopback: where a broadcast leaves

    friend bool operator==(const Ipv4Interface&, const Ipv4Interface&) = default;
};

// Pure: one entry per IPv4 address of a getifaddrs list, in list order; an interface with two
// addresses is listed twice. `indexOf` names the index of an interface.
std::vector<Ipv4Interface> Ipv4InterfacesOf(
    const ifaddrs* first, const std::function<InterfaceIndex(const char*)>& indexOf);

struct Ipv4InterfaceQuery {
    std::vector<Ipv4Interface> interfaces;
    SystemStatus status;  // a failure leaves the list empty
};

Ipv4InterfaceQuery QueryIpv4Interfaces();

}  // namespace platform

// What a scan found: every acceptable acknowledge merged into one entry per camera, with the
// interfaces it answered on and the marks a person must see.
#pragma once

#include "gvcp/discovery.h"
#include "platform/net/ipv4_interfaces.h"

#include <string>
#include <vector>

namespace operations {

// One acknowledge and the host interface it arrived on.
struct Sighting {
    gvcp::DiscoveryAck ack;
    platform::InterfaceIndex interfaceIndex = 0;
};

struct SeenOn {
    std::string name;  // empty when the host lists no interface of that index
    platform::InterfaceIndex index = 0;
    platform::Ipv4Value address = 0;  // the interface's first IPv4 address
    bool inSubnet = false;      // the camera's address lies in one of the interface's subnets
};

struct ScannedCamera {
    gvcp::DiscoveryAck ack;
    std::vector<SeenOn> seenOn;     // by interface index
    bool offSubnet = false;         // reachable from no interface it answered on
    // Reachable, but its own mask leaves out every host address it is reached from, so that its
    // answer to a unicast command goes to its gateway, or nowhere.
    bool hostOutsideMask = false;
    bool duplicateAddress = false;  // another camera answered with the same address
    bool sharedMac = false;         // another device answered with the same MAC
};

// Pure: one entry per camera, sorted by interface then address. A camera is its MAC with its
// address and serial number: the same camera answering on two interfaces is one entry; two
// devices that answer with one MAC but another address or serial number stay two, each marked,
// so that neither is hidden.
std::vector<ScannedCamera> MergeSightings(const std::vector<Sighting>& sightings,
                                          const std::vector<platform::Ipv4Interface>& host);

}  // namespace operations

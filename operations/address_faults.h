// What keeps a camera's own IP configuration from working with this host, judged from the
// interfaces it answered on: the one rule behind scan's marks, the camera list's and the cameras
// adopt moves.
#pragma once

#include "platform/net/ipv4.h"
#include "platform/net/ipv4_interfaces.h"

#include <span>
#include <vector>

namespace operations {

struct AddressFaults {
    // Its address (0.0.0.0 included) lies in no subnet of an interface it answered on.
    bool offSubnet = false;
    // Reachable, but its own mask leaves out every host address it is reached from, so that its
    // answer to a unicast command goes to its gateway, or nowhere.
    bool hostOutsideMask = false;
    bool noMask = false;             // 0.0.0.0: it holds no subnet at all
    bool maskNotContiguous = false;  // not ones followed by zeros
    // Its address is the network or the broadcast address of its own subnet, or of the subnet
    // of an interface it answered on: `edgeMask` is that subnet's mask, its own first.
    bool networkAddress = false;
    bool broadcastAddress = false;
    platform::Ipv4Value edgeMask = 0;
    bool gatewayOutsideSubnet = false;  // a gateway its own subnet does not hold

    bool Any() const {
        return offSubnet || hostOutsideMask || noMask || maskNotContiguous || networkAddress ||
               broadcastAddress || gatewayOutsideSubnet;
    }
    friend bool operator==(const AddressFaults&, const AddressFaults&) = default;
};

// Pure: the faults of a camera at `ip` under `mask` with `gateway` (0.0.0.0: none), that answered
// on the host's interfaces `seenOn`. A camera at 0.0.0.0 is off-subnet and no more.
AddressFaults FaultsOf(platform::Ipv4Value ip, platform::Ipv4Value mask, platform::Ipv4Value gateway,
                       std::span<const platform::InterfaceIndex> seenOn,
                       const std::vector<platform::Ipv4Interface>& host);

}  // namespace operations

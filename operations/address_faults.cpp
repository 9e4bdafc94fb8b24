#include "operations/address_faults.h"

#include "hostnet/subnet.h"

#include <algorithm>

namespace operations {
namespace {

bool IsNetwork(platform::Ipv4Value address, platform::Ipv4Value mask) {
    return hostnet::HasNetworkAndBroadcast(mask) && address == hostnet::NetworkAddress(address, mask);
}

bool IsBroadcast(platform::Ipv4Value address, platform::Ipv4Value mask) {
    return hostnet::HasNetworkAndBroadcast(mask) &&
           address == hostnet::BroadcastAddress(address, mask);
}

}  // namespace

AddressFaults FaultsOf(platform::Ipv4Value ip, platform::Ipv4Value mask, platform::Ipv4Value gateway,
                       std::span<const platform::InterfaceIndex> seenOn,
                       const std::vector<platform::Ipv4Interface>& host) {
    // The host's addresses on the interfaces the camera answered on whose subnet holds it.
    std::vector<const platform::Ipv4Interface*> reaching;
    for (const platform::Ipv4Interface& entry : host) {
        const bool seen = std::find(seenOn.begin(), seenOn.end(), entry.index) != seenOn.end();
        if (seen && ip != 0 && hostnet::InSubnet(ip, entry.address, entry.mask)) {
            reaching.push_back(&entry);
        }
    }

    AddressFaults faults;
    faults.offSubnet = reaching.empty();
    // A camera without an address has no mask or gateway to speak of.
    if (ip == 0) {
        return faults;
    }
    faults.hostOutsideMask =
        !faults.offSubnet &&
        std::none_of(reaching.begin(), reaching.end(), [&](const platform::Ipv4Interface* entry) {
            return hostnet::InSubnet(entry->address, ip, mask);
        });
    const bool contiguous = hostnet::PrefixLength(mask).has_value();
    faults.noMask = mask == 0;
    faults.maskNotContiguous = !contiguous;

    // Its own subnet first: a mask of /0 has no network or broadcast address of its own.
    std::vector<platform::Ipv4Value> masks;
    if (contiguous && mask != 0) {
        masks.push_back(mask);
    }
    for (const platform::Ipv4Interface* entry : reaching) {
        masks.push_back(entry->mask);
    }
    const auto edge = std::find_if(masks.begin(), masks.end(), [ip](platform::Ipv4Value each) {
        return IsNetwork(ip, each) || IsBroadcast(ip, each);
    });
    if (edge != masks.end()) {
        faults.networkAddress = IsNetwork(ip, *edge);
        faults.broadcastAddress = !faults.networkAddress;
        faults.edgeMask = *edge;
    }
    faults.gatewayOutsideSubnet = gateway != 0 && contiguous && !hostnet::InSubnet(gateway, ip, mask);
    return faults;
}

}  // namespace operations

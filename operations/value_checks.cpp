/*
 * Checks the values typed for a camera, and checks an address against the host's interfaces. Text
 * is parsed first and then judged by range and subnet; the first fault ends the check and comes
 * back as a ValueRefusal, which Refused starts and the caller completes with what that fault
 * needs. CheckAssignment chains CheckMac and CheckAddressing. Neither of them looks at the host:
 * HostAddressRefusal and HostSubnetBroadcastRefusal do that in separate calls, on parsed values
 * and an interface list the caller supplies.
 */
#include "operations/value_checks.h"

#include "gvcp/camera_settings.h"
#include "hostnet/subnet.h"

#include <algorithm>

namespace operations {

namespace {

// /31 and /32 leave no room for the host beside the camera, or only a point-to-point peer.
constexpr unsigned kLongestCameraPrefix = 31;

// Copies `given`, so the refusal does not depend on the caller's text staying alive. The subnet,
// prefix, MAC and interface keep their defaults until the caller sets them.
ValueRefusal Refused(ValueFault fault, ValueField field, std::string_view given,
                     platform::Ipv4Value address = 0) {
    ValueRefusal refusal;
    refusal.fault = fault;
    refusal.field = field;
    refusal.given = std::string(given);
    refusal.address = address;
    return refusal;
}

Checked<platform::Ipv4Value> CheckDotted(ValueField field, std::string_view text) {
    const auto parsed = platform::ParseDottedIpv4(text);
    if (!parsed) {
        return Refused(ValueFault::NotDotted, field, text);
    }
    return *parsed;
}

// Why an address cannot be a host's in the subnet of `mask`; none when it can.
std::optional<ValueRefusal> SubnetAddressRefusal(ValueField field, std::string_view given,
                                                 platform::Ipv4Value address,
                                                 platform::Ipv4Value mask) {
    const auto refused = [&](ValueFault fault) {
        ValueRefusal refusal = Refused(fault, field, given, address);
        refusal.subnet = Subnet{address, mask};
        return refusal;
    };
    if (address == 0) {
        return refused(ValueFault::Unspecified);
    }
    if (address == platform::kLimitedBroadcast) {
        return refused(ValueFault::LimitedBroadcast);
    }
    if (hostnet::IsMulticast(address)) {
        return refused(ValueFault::Multicast);
    }
    if (hostnet::IsLoopback(address)) {
        return refused(ValueFault::Loopback);
    }
    if (hostnet::HasNetworkAndBroadcast(mask)) {
        if (address == hostnet::NetworkAddress(address, mask)) {
            return refused(ValueFault::NetworkAddress);
        }
        if (address == hostnet::BroadcastAddress(address, mask)) {
            return refused(ValueFault::BroadcastAddress);
        }
    }
    return std::nullopt;
}

}  // namespace

Checked<gvcp::MacAddress> CheckMac(std::string_view text) {
    const auto mac = gvcp::ParseMacAddress(text);
    if (!mac) {
        return Refused(ValueFault::NotMac, ValueField::Mac, text);
    }
    // A group MAC parses well, so the refusal carries the parsed value besides the text.
    if (mac->IsGroup()) {
        ValueRefusal refusal = Refused(ValueFault::GroupMac, ValueField::Mac, text);
        refusal.mac = *mac;
        return refusal;
    }
    return *mac;
}

Checked<Addressing> CheckAddressing(std::string_view ipText, std::string_view maskText,
                                    std::optional<std::string_view> gatewayText) {
    const auto ip = CheckDotted(ValueField::Ip, ipText);
    if (const auto* refusal = RefusalOf(ip)) {
        return *refusal;
    }
    const auto mask = CheckDotted(ValueField::Mask, maskText);
    if (const auto* refusal = RefusalOf(mask)) {
        return *refusal;
    }
    Addressing addressing{std::get<platform::Ipv4Value>(ip), std::get<platform::Ipv4Value>(mask), {}};
    const auto prefix = hostnet::PrefixLength(addressing.mask);
    if (!prefix) {
        return Refused(ValueFault::MaskNotContiguous, ValueField::Mask, maskText, addressing.mask);
    }
    if (*prefix == 0 || *prefix >= kLongestCameraPrefix) {
        ValueRefusal refusal =
            Refused(ValueFault::MaskLeavesNoSubnet, ValueField::Mask, maskText, addressing.mask);
        refusal.prefix = *prefix;
        return refusal;
    }
    if (auto refusal = SubnetAddressRefusal(ValueField::Ip, ipText, addressing.ip, addressing.mask)) {
        return *refusal;
    }
    if (!gatewayText || gatewayText->empty()) {
        return addressing;
    }
    const auto gateway = CheckDotted(ValueField::Gateway, *gatewayText);
    if (const auto* refusal = RefusalOf(gateway)) {
        return *refusal;
    }
    addressing.gateway = std::get<platform::Ipv4Value>(gateway);
    if (addressing.gateway == 0) {
        return addressing;
    }
    if (!hostnet::InSubnet(addressing.gateway, addressing.ip, addressing.mask)) {
        ValueRefusal refusal =
            Refused(ValueFault::OutsideSubnet, ValueField::Gateway, *gatewayText, addressing.gateway);
        refusal.subnet = Subnet{addressing.ip, addressing.mask};
        return refusal;
    }
    if (auto refusal = SubnetAddressRefusal(ValueField::Gateway, *gatewayText, addressing.gateway,
                                            addressing.mask)) {
        return *refusal;
    }
    return addressing;
}

Checked<Assignment> CheckAssignment(std::string_view macText, std::string_view ipText,
                                    std::string_view maskText,
                                    std::optional<std::string_view> gatewayText) {
    const auto mac = CheckMac(macText);
    if (const auto* refusal = RefusalOf(mac)) {
        return *refusal;
    }
    const auto addressing = CheckAddressing(ipText, maskText, gatewayText);
    if (const auto* refusal = RefusalOf(addressing)) {
        return *refusal;
    }
    // Both refusals have been returned by now, so each variant holds its value and std::get does
    // not throw.
    const Addressing& checked = std::get<Addressing>(addressing);
    return Assignment{std::get<gvcp::MacAddress>(mac), checked.ip, checked.mask, checked.gateway};
}

std::optional<ValueRefusal> HostAddressRefusal(platform::Ipv4Value address,
                                               platform::Ipv4Value mask,
                                               const std::vector<platform::Ipv4Interface>& host) {
    // The exact match goes first: the host's own address also lies in the host's subnet, and with
    // a fitting mask the test below would let it through.
    const auto own = std::find_if(host.begin(), host.end(), [address](const auto& entry) {
        return entry.address == address;
    });
    if (own != host.end()) {
        ValueRefusal refusal = Refused(ValueFault::HostsOwnAddress, ValueField::Ip,
                                       platform::FormatDottedIpv4(address), address);
        refusal.interfaceName = own->name;
        return refusal;
    }
    // This direction uses the interface's mask: does the host see the address as on its own link?
    // The test in reachesHost uses the camera's mask for the way back.
    const auto holds = [address](const platform::Ipv4Interface& entry) {
        return hostnet::InSubnet(address, entry.address, entry.mask);
    };
    const auto holding = std::find_if(host.begin(), host.end(), holds);
    const bool reachesHost = std::any_of(host.begin(), host.end(), [&](const auto& entry) {
        return holds(entry) && hostnet::InSubnet(entry.address, address, mask);
    });
    if (holding == host.end() || reachesHost) {
        return std::nullopt;
    }
    // The mask is at fault here, so `given` and `address` hold the mask, and the camera's address
    // goes into the subnet. The interface named is the first whose subnet holds the address.
    ValueRefusal refusal = Refused(ValueFault::MaskLeavesHostOut, ValueField::Mask,
                                   platform::FormatDottedIpv4(mask), mask);
    refusal.subnet = Subnet{address, mask};
    refusal.interfaceName = holding->name;
    refusal.hostAddress = holding->address;
    return refusal;
}

std::optional<ValueRefusal> HostSubnetBroadcastRefusal(platform::Ipv4Value address,
                                                       const std::vector<platform::Ipv4Interface>& host) {
    const auto subnet = std::find_if(host.begin(), host.end(), [address](const auto& entry) {
        return hostnet::HasNetworkAndBroadcast(entry.mask) &&
               address == hostnet::BroadcastAddress(entry.address, entry.mask);
    });
    if (subnet == host.end()) {
        return std::nullopt;
    }
    ValueRefusal refusal = Refused(ValueFault::HostSubnetBroadcast, ValueField::Ip,
                                   platform::FormatDottedIpv4(address), address);
    refusal.subnet = Subnet{subnet->address, subnet->mask};
    refusal.interfaceName = subnet->name;
    return refusal;
}

std::optional<ValueRefusal> UserDefinedNameRefusal(std::string_view text) {
    const auto refusal = gvcp::CheckUserDefinedName(text);
    if (!refusal) {
        return std::nullopt;
    }
    // Every reason other than TooLong becomes NameNotPrintable, so a further NameRefusal value
    // would need its own case here.
    return Refused(*refusal == gvcp::NameRefusal::TooLong ? ValueFault::NameTooLong
                                                          : ValueFault::NameNotPrintable,
                   ValueField::Name, text);
}

}  // namespace operations

/*
 * Decides which of a scan's cameras need a new address and hands out the lowest free ones, without
 * any network traffic. Targets are picked first: one subnet and one address range per interface in
 * scope. Each camera is then judged on its own IP configuration and against cameras at the same
 * address. Those that must move draw from their target's range, and one set of taken addresses
 * runs through all targets, so no address is given out twice. A single refusal replaces the whole
 * plan.
 */
#include "operations/adopt_plan.h"

#include "hostnet/subnet.h"
#include "operations/address_faults.h"
#include "platform/net/ipv4.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace operations {
namespace {

using platform::InterfaceIndex;
using platform::Ipv4Interface;

constexpr Ipv4Value kLinkLocalNetwork = 0xA9FE0000;  // 169.254.0.0/16
constexpr Ipv4Value kLinkLocalMask = 0xFFFF0000;

bool IsLinkLocal(Ipv4Value address) {
    return hostnet::InSubnet(address, kLinkLocalNetwork, kLinkLocalMask);
}

// The subnet of one of the host's addresses.
struct Subnet {
    Ipv4Value address = 0;
    Ipv4Value mask = 0;

    Ipv4Value Network() const { return hostnet::NetworkAddress(address, mask); }
    Ipv4Value Broadcast() const { return hostnet::BroadcastAddress(address, mask); }
    bool Holds(Ipv4Value other) const { return hostnet::InSubnet(other, address, mask); }
    // Testing the two ends is enough because a subnet is one unbroken block; it relies on first
    // not coming after last, which TargetsOf checks beforehand.
    bool Holds(const AddressRange& range) const { return Holds(range.first) && Holds(range.last); }
    bool IsNetworkOrBroadcast(Ipv4Value other) const {
        return hostnet::HasNetworkAndBroadcast(mask) && (other == Network() || other == Broadcast());
    }
    // The addresses a camera can hold.
    bool IsHostPart(Ipv4Value other) const { return Holds(other) && !IsNetworkOrBroadcast(other); }
    AddressRange UpperHalf() const {
        const std::uint64_t size = std::uint64_t{~mask} + 1;
        const Ipv4Value last = hostnet::HasNetworkAndBroadcast(mask) ? Broadcast() - 1 : Broadcast();
        return {static_cast<Ipv4Value>(Network() + size / 2), last};
    }
};

Subnet SubnetOf(const Ipv4Interface& entry) { return {entry.address, entry.mask}; }

struct Unusable {
    AdoptReason reason = AdoptReason::OutsideSubnet;
    Ipv4Value edgeMask = 0;  // with NetworkAddress and BroadcastAddress
};

// Why the camera's IP configuration is not usable from the interfaces it answered on, leaving out
// other cameras; none when it is. The faults are those scan marks.
std::optional<Unusable> OwnReason(const FoundCamera& camera,
                                  const std::vector<Ipv4Interface>& interfaces,
                                  const std::set<Ipv4Value>& hostAddresses) {
    const AddressFaults faults =
        FaultsOf(camera.address, camera.mask, camera.gateway, camera.interfaces, interfaces);
    const auto reason = [](AdoptReason why) { return std::optional(Unusable{why, 0}); };
    if (camera.address == 0) {
        return reason(AdoptReason::NoAddress);
    }
    if (faults.offSubnet) {
        const bool interfaceLinkLocal =
            std::any_of(interfaces.begin(), interfaces.end(), [&](const Ipv4Interface& entry) {
                return IsLinkLocal(entry.address) &&
                       std::find(camera.interfaces.begin(), camera.interfaces.end(), entry.index) !=
                           camera.interfaces.end();
            });
        return reason(IsLinkLocal(camera.address) && !interfaceLinkLocal
                          ? AdoptReason::LinkLocal
                          : AdoptReason::OutsideSubnet);
    }
    if (faults.networkAddress || faults.broadcastAddress) {
        return Unusable{faults.networkAddress ? AdoptReason::NetworkAddress
                                              : AdoptReason::BroadcastAddress,
                        faults.edgeMask};
    }
    // Compared with the addresses of all the host's interfaces, including those the camera did not
    // answer on.
    if (hostAddresses.contains(camera.address)) {
        return reason(AdoptReason::HostAddress);
    }
    if (faults.noMask) {
        return reason(AdoptReason::NoMask);
    }
    if (faults.maskNotContiguous) {
        return reason(AdoptReason::MaskNotContiguous);
    }
    if (faults.hostOutsideMask) {
        return reason(AdoptReason::HostOutsideMask);
    }
    if (faults.gatewayOutsideSubnet) {
        return reason(AdoptReason::GatewayOutsideSubnet);
    }
    return std::nullopt;
}

std::size_t FreeCount(const AddressRange& range, const Subnet& subnet,
                      const std::set<Ipv4Value>& taken) {
    std::set<Ipv4Value> excluded(taken.lower_bound(range.first), taken.upper_bound(range.last));
    if (hostnet::HasNetworkAndBroadcast(subnet.mask)) {
        for (const Ipv4Value edge : {subnet.Network(), subnet.Broadcast()}) {
            if (edge >= range.first && edge <= range.last) {
                excluded.insert(edge);
            }
        }
    }
    const std::uint64_t size = std::uint64_t{range.last} - range.first + 1;
    return static_cast<std::size_t>(size - excluded.size());
}

std::optional<Ipv4Value> NextFree(const AddressRange& range, const Subnet& subnet,
                                  const std::set<Ipv4Value>& taken) {
    for (std::uint64_t address = range.first; address <= range.last; ++address) {
        const auto candidate = static_cast<Ipv4Value>(address);
        if (subnet.IsHostPart(candidate) && !taken.contains(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The interfaces in scope, in the host's order, each with the entry whose subnet new addresses
// come from.
struct Target {
    // Points into PlanInput::interfaces, so the input must outlive the target.
    const Ipv4Interface* entry = nullptr;
    AddressRange range;
};

std::variant<std::vector<Target>, PlanError> TargetsOf(const PlanInput& input) {
    if (input.range && input.range->first > input.range->last) {
        return PlanError{PlanRefusal::EmptyRange, input.interfaceName.value_or(""), *input.range};
    }
    std::vector<Target> targets;
    bool named = false;
    for (const Ipv4Interface& entry : input.interfaces) {
        if (!entry.broadcast || (input.interfaceName && entry.name != *input.interfaceName)) {
            continue;
        }
        // Set before the range is tested, so that a range that does not fit is refused as
        // RangeOutsideSubnet and not as an unknown or absent interface.
        named = true;
        const Subnet subnet = SubnetOf(entry);
        const bool alreadyIn = std::any_of(targets.begin(), targets.end(), [&](const Target& t) {
            return t.entry->index == entry.index;
        });
        if (alreadyIn || (input.range && !subnet.Holds(*input.range))) {
            continue;
        }
        targets.push_back({&entry, input.range.value_or(subnet.UpperHalf())});
    }
    if (!named) {
        return PlanError{input.interfaceName ? PlanRefusal::UnknownInterface : PlanRefusal::NoInterface,
                         input.interfaceName.value_or(""), {}};
    }
    // Reached only with a range given: without one, the first entry that sets `named` also becomes
    // a target. That is why the range can be dereferenced here.
    if (targets.empty()) {
        return PlanError{PlanRefusal::RangeOutsideSubnet, input.interfaceName.value_or(""),
                         *input.range};
    }
    return targets;
}

}  // namespace

std::optional<AddressRange> ParseAddressRange(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto first = platform::ParseDottedIpv4(text.substr(0, dash));
    const auto last = platform::ParseDottedIpv4(text.substr(dash + 1));
    if (!first || !last) {
        return std::nullopt;
    }
    return AddressRange{*first, *last};
}

// Goes through the same TargetsOf as PlanAdoption, so both agree on the scope and on how a name or
// range is refused. The cameras in the input play no part.
std::variant<std::vector<platform::InterfaceIndex>, PlanError> InterfacesInScope(
    const PlanInput& input) {
    auto targetsOrError = TargetsOf(input);
    if (const auto* error = std::get_if<PlanError>(&targetsOrError)) {
        return *error;
    }
    std::vector<platform::InterfaceIndex> indices;
    for (const Target& target : std::get<std::vector<Target>>(targetsOrError)) {
        indices.push_back(target.entry->index);
    }
    return indices;
}

// Works in two passes: the first judges all cameras, in scope or not, and the second walks the
// targets and assigns addresses. The first must be complete before the second, since who keeps a
// shared address depends on every camera.
std::variant<AdoptPlan, PlanError> PlanAdoption(const PlanInput& input) {
    auto targetsOrError = TargetsOf(input);
    if (const auto* error = std::get_if<PlanError>(&targetsOrError)) {
        return *error;
    }
    const auto& targets = std::get<std::vector<Target>>(targetsOrError);

    std::set<Ipv4Value> hostAddresses;
    for (const Ipv4Interface& entry : input.interfaces) {
        hostAddresses.insert(entry.address);
    }

    // Of the cameras that could keep their address, the lowest MAC keeps a shared one.
    std::vector<std::optional<Unusable>> reasons;
    std::map<Ipv4Value, gvcp::MacAddress> keeper;
    std::map<gvcp::MacAddress, int> devicesWithMac;
    for (const FoundCamera& camera : input.cameras) {
        ++devicesWithMac[camera.mac];
        reasons.push_back(OwnReason(camera, input.interfaces, hostAddresses));
        if (!reasons.back()) {
            // The first camera at an address is entered, and a later one replaces it only with a
            // lower MAC, so the order of the scan does not matter. A camera with a fault of its
            // own never enters and cannot push out a usable one.
            const auto [held, added] = keeper.emplace(camera.address, camera.mac);
            if (!added && camera.mac < held->second) {
                held->second = camera.mac;
            }
        }
    }

    // The current addresses of cameras about to move count as taken too, since each is still held
    // until that camera's own move has taken effect.
    std::set<Ipv4Value> taken(hostAddresses);
    taken.insert(input.answeredOnLink.begin(), input.answeredOnLink.end());
    taken.insert(input.knownToHost.begin(), input.knownToHost.end());
    for (const FoundCamera& camera : input.cameras) {
        taken.insert(camera.address);
    }

    const auto inScope = [&targets](InterfaceIndex index) {
        return std::any_of(targets.begin(), targets.end(),
                           [index](const Target& t) { return t.entry->index == index; });
    };
    AdoptPlan plan;
    for (const Target& target : targets) {
        std::vector<Adoption> here;
        for (std::size_t i = 0; i < input.cameras.size(); ++i) {
            const FoundCamera& camera = input.cameras[i];
            // A camera heard on several interfaces is handled only under the first of them that is
            // in scope, so it is planned once. With interfaces {3, 5} and only 5 in scope, it
            // belongs to target 5.
            const auto firstInScope =
                std::find_if(camera.interfaces.begin(), camera.interfaces.end(), inScope);
            if (firstInScope == camera.interfaces.end() || *firstInScope != target.entry->index) {
                continue;
            }
            auto reason = reasons[i];
            // The lookup finds an entry because each camera without a reason of its own was put in
            // `keeper` above.
            if (!reason && keeper.at(camera.address) != camera.mac) {
                reason = Unusable{AdoptReason::SharedAddress, 0};
            }
            if (reason && devicesWithMac.at(camera.mac) > 1) {
                plan.sharedMac.push_back(camera);
            } else if (reason) {
                // The new address stays 0 until the free addresses have been counted below.
                here.push_back({camera, target.entry->name, target.entry->index, reason->reason, 0,
                                target.entry->mask, reason->edgeMask});
            } else {
                plan.kept.push_back(camera);
            }
        }
        // Sorting by MAC makes the assignment independent of the order in which the cameras
        // answered.
        std::sort(here.begin(), here.end(),
                  [](const Adoption& a, const Adoption& b) { return a.camera.mac < b.camera.mac; });

        const Subnet subnet = SubnetOf(*target.entry);
        // Counted after earlier targets have taken theirs, which matters when two interfaces share
        // a subnet. One target that runs short refuses the plan for all.
        const std::size_t available = FreeCount(target.range, subnet, taken);
        if (here.size() > available) {
            return PlanError{PlanRefusal::TooFewAddresses, target.entry->name, target.range,
                             here.size(), available};
        }
        for (Adoption& adoption : here) {
            // The count above ensures that an address is found. Each is marked as taken at once,
            // or the next camera would get it too: with .129 taken, two cameras drawing from .128
            // onwards get .128 and .130.
            adoption.newAddress = *NextFree(target.range, subnet, taken);
            taken.insert(adoption.newAddress);
            plan.adoptions.push_back(std::move(adoption));
        }
    }
    return plan;
}

}  // namespace operations

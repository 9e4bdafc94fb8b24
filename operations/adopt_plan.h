// Which cameras `adopt` moves, why, and to which address: pure arithmetic over the host's
// interfaces and one scan's cameras, so that the same network always gives the same plan.
#pragma once

#include "gvcp/addresses.h"
#include "platform/net/ipv4.h"
#include "platform/net/ipv4_interfaces.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace operations {

using platform::Ipv4Value;

// One camera of a scan and the interfaces it answered on, first preferred. Two devices that
// answer with one MAC are two entries.
struct FoundCamera {
    gvcp::MacAddress mac;
    Ipv4Value address = 0;
    Ipv4Value mask = 0;
    std::vector<platform::InterfaceIndex> interfaces;
    Ipv4Value gateway = 0;
};

// Both ends included.
struct AddressRange {
    Ipv4Value first = 0;
    Ipv4Value last = 0;
    friend bool operator==(const AddressRange&, const AddressRange&) = default;
};

// "FIRST-LAST", two dotted addresses; none for anything else. An empty range (FIRST after
// LAST) parses, so that the plan can refuse it by name.
std::optional<AddressRange> ParseAddressRange(std::string_view text);

// Why a camera's IP configuration is not usable from the interfaces it answered on; the first
// that applies, in this order. All but HostAddress and SharedAddress are the faults that scan
// marks (address_faults.h).
enum class AdoptReason {
    NoAddress,             // 0.0.0.0
    LinkLocal,             // 169.254.0.0/16 while the interface is not on it
    OutsideSubnet,
    NetworkAddress,        // of its own subnet or of the interface's: see `edgeMask`
    BroadcastAddress,      // of its own subnet or of the interface's: see `edgeMask`
    HostAddress,           // one of the host's own
    NoMask,                // 0.0.0.0
    MaskNotContiguous,
    HostOutsideMask,       // its own mask leaves out the host's address
    GatewayOutsideSubnet,  // its own subnet does not hold its gateway
    SharedAddress,         // another camera, with a lower MAC, keeps it
};

struct Adoption {
    FoundCamera camera;
    std::string interfaceName;
    platform::InterfaceIndex interfaceIndex = 0;
    AdoptReason reason = AdoptReason::OutsideSubnet;
    Ipv4Value newAddress = 0;
    Ipv4Value newMask = 0;
    // With NetworkAddress and BroadcastAddress: the mask of the subnet whose edge it holds.
    Ipv4Value edgeMask = 0;
};

struct AdoptPlan {
    std::vector<Adoption> adoptions;   // by interface (in the host's order), then by MAC
    std::vector<FoundCamera> kept;   // cameras in scope whose address is usable as it is
    // Cameras to adopt that share their MAC with another device: a command by MAC would
    // re-address both, so they are left as they are.
    std::vector<FoundCamera> sharedMac;
};

struct PlanInput {
    // Every IPv4 address of the host; new addresses come from interfaces that can broadcast.
    std::vector<platform::Ipv4Interface> interfaces;
    std::vector<FoundCamera> cameras;
    std::optional<std::string> interfaceName;  // only cameras on this interface
    // Where new addresses come from; without an interface name it also names the interface
    // (the one whose subnet holds it). Default: the upper half of each interface's subnet.
    std::optional<AddressRange> range;
    std::set<Ipv4Value> answeredOnLink;  // addresses that something on the link answers for
    // Addresses the host knows devices by (its gateways, its neighbours): never given out, even
    // to a device that missed the scan and ignores ARP.
    std::set<Ipv4Value> knownToHost;
};

enum class PlanRefusal {
    NoInterface,         // no interface of the host can broadcast
    UnknownInterface,    // no interface of that name can broadcast
    EmptyRange,          // its first address comes after its last
    RangeOutsideSubnet,  // not wholly inside the subnet of the interface (or of any)
    TooFewAddresses,     // more cameras to adopt than free addresses in the range
    StillAnswered,       // the link answered for the addresses of every plan probed
};

struct PlanError {
    PlanRefusal refusal = PlanRefusal::TooFewAddresses;
    std::string interfaceName;  // empty when no interface is concerned
    AddressRange range;         // the range given, or the default one that ran out
    std::size_t needed = 0;     // TooFewAddresses: cameras to adopt there
    std::size_t available = 0;  // TooFewAddresses: free addresses in the range
};

std::variant<AdoptPlan, PlanError> PlanAdoption(const PlanInput& input);

// The interfaces whose cameras the plan may move, in the host's order; or, before any camera is
// known, why the interface name or the range is refused.
std::variant<std::vector<platform::InterfaceIndex>, PlanError> InterfacesInScope(
    const PlanInput& input);

}  // namespace operations

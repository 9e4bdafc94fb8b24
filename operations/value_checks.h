// The checks every value a person gives passes before anything is sent, shared by every front
// end. A refusal is typed: what is wrong, in which field, with the value as given and as read;
// each front end words it.
#pragma once

#include "gvcp/addresses.h"
#include "operations/addressing.h"
#include "platform/net/ipv4.h"
#include "platform/net/ipv4_interfaces.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace operations {

enum class ValueField { Mac, Ip, Mask, Gateway, Name };

enum class ValueFault {
    NotMac,                // not twelve hexadecimal digits
    GroupMac,              // a multicast (or broadcast) MAC, which names no camera
    NotDotted,             // not a dotted IPv4 address
    MaskNotContiguous,     // not ones followed by zeros
    MaskLeavesNoSubnet,    // /0, /31 or /32: no subnet the camera shares with its host
    Unspecified,           // 0.0.0.0
    LimitedBroadcast,      // 255.255.255.255
    Multicast,
    Loopback,
    NetworkAddress,        // of `subnet`
    BroadcastAddress,      // of `subnet`
    OutsideSubnet,         // a gateway outside `subnet`
    HostsOwnAddress,       // of the host's interface `interfaceName`
    HostSubnetBroadcast,   // the broadcast address of the host's `subnet` on `interfaceName`
    MaskLeavesHostOut,     // the camera's `subnet` leaves out `hostAddress` on `interfaceName`
    NameTooLong,           // more than 16 bytes
    NameNotPrintable,      // a byte that is not printable ASCII
};

struct Subnet {
    platform::Ipv4Value address = 0;  // any address inside it
    platform::Ipv4Value mask = 0;

    friend bool operator==(const Subnet&, const Subnet&) = default;
};

struct ValueRefusal {
    ValueFault fault = ValueFault::NotDotted;
    ValueField field = ValueField::Ip;
    std::string given;                 // the value as the person gave it
    platform::Ipv4Value address = 0;   // the address or mask as read, where one was
    gvcp::MacAddress mac;              // the MAC as read, with GroupMac
    // With NetworkAddress, BroadcastAddress, OutsideSubnet, HostSubnetBroadcast and
    // MaskLeavesHostOut.
    Subnet subnet;
    unsigned prefix = 0;               // with MaskLeavesNoSubnet
    // With HostsOwnAddress, HostSubnetBroadcast and MaskLeavesHostOut.
    std::string interfaceName;
    platform::Ipv4Value hostAddress = 0;  // with MaskLeavesHostOut
};

// A value, or why it is refused.
template <typename T>
using Checked = std::variant<T, ValueRefusal>;

template <typename T>
const ValueRefusal* RefusalOf(const Checked<T>& checked) {
    return std::get_if<ValueRefusal>(&checked);
}

Checked<gvcp::MacAddress> CheckMac(std::string_view text);

// Address, mask and an optional gateway (absent or empty: none), checked in this order. A mask
// of /0, /31 or /32 is refused: a camera under it shares no subnet with the host it works for.
Checked<Addressing> CheckAddressing(std::string_view ip, std::string_view mask,
                                    std::optional<std::string_view> gateway);

// MAC, address, mask and an optional gateway (absent or empty: none), checked in this order.
Checked<Assignment> CheckAssignment(std::string_view mac, std::string_view ip, std::string_view mask,
                                    std::optional<std::string_view> gateway);

// Why a camera may not take `address` under `mask`: the address is one of the host's own, and
// the camera would take the host's place on the link; or it lies in a subnet of the host's and
// the mask leaves out every host address whose subnet holds it, so that the camera could not
// answer the host. An address in no subnet of the host's may take any mask. None when it may.
std::optional<ValueRefusal> HostAddressRefusal(platform::Ipv4Value address,
                                               platform::Ipv4Value mask,
                                               const std::vector<platform::Ipv4Interface>& host);

// Why `address` names no single camera from this host: it is the broadcast address of one of
// the host's subnets. None when it may be one camera's.
std::optional<ValueRefusal> HostSubnetBroadcastRefusal(platform::Ipv4Value address,
                                                       const std::vector<platform::Ipv4Interface>& host);

// Why `text` cannot be a user-defined name (at most 16 bytes of printable ASCII); none when it
// can.
std::optional<ValueRefusal> UserDefinedNameRefusal(std::string_view text);

}  // namespace operations

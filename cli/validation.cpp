#include "cli/validation.h"

#include "cli/interface_states.h"
#include "gvcp/camera_settings.h"
#include "hostnet/subnet.h"
#include "operations/text_encoding.h"
#include "platform/net/ipv4.h"

#include <algorithm>
#include <charconv>

namespace cli {

namespace {

// /31 and /32 leave no room for the host beside the camera, or only a point-to-point peer.
constexpr unsigned kLongestCameraPrefix = 31;

Checked<platform::Ipv4Value> CheckDotted(std::string_view what, std::string_view text) {
    const auto parsed = platform::ParseDottedIpv4(text);
    if (!parsed) {
        return std::string(what) + " " + Quoted(text) + " is not a dotted IPv4 address";
    }
    return *parsed;
}

// Why an address cannot be a host's in the subnet of `mask`; empty when it can.
std::string SubnetAddressRefusal(std::string_view what, platform::Ipv4Value address,
                               platform::Ipv4Value mask) {
    const std::string named = std::string(what) + " " + Dotted(address);
    if (address == 0) {
        return named + " is no address a camera can take";
    }
    if (address == platform::kLimitedBroadcast) {
        return named + " is the limited broadcast address";
    }
    if (hostnet::IsMulticast(address)) {
        return named + " is a multicast address";
    }
    if (hostnet::IsLoopback(address)) {
        return named + " is a loopback address";
    }
    if (hostnet::HasNetworkAndBroadcast(mask)) {
        if (address == hostnet::NetworkAddress(address, mask)) {
            return named + " is the network address of " + SubnetText(address, mask);
        }
        if (address == hostnet::BroadcastAddress(address, mask)) {
            return named + " is the broadcast address of " + SubnetText(address, mask);
        }
    }
    return {};
}

}  // namespace

Checked<gvcp::MacAddress> CheckMac(std::string_view text) {
    const auto mac = gvcp::ParseMacAddress(text);
    if (!mac) {
        return "MAC " + Quoted(text) +
               " is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')";
    }
    if (mac->IsGroup()) {
        return "MAC " + MacText(*mac) + " is a multicast address, which names no camera";
    }
    return *mac;
}

Checked<operations::Addressing> CheckAddressing(std::string_view ipText, std::string_view maskText,
                                    std::optional<std::string_view> gatewayText) {
    const auto ip = CheckDotted("IP", ipText);
    if (const auto* refusal = RefusalOf(ip)) {
        return *refusal;
    }
    const auto mask = CheckDotted("mask", maskText);
    if (const auto* refusal = RefusalOf(mask)) {
        return *refusal;
    }
    operations::Addressing addressing{std::get<platform::Ipv4Value>(ip), std::get<platform::Ipv4Value>(mask), {}};
    const auto prefix = hostnet::PrefixLength(addressing.mask);
    if (!prefix) {
        return "mask " + Dotted(addressing.mask) + " is not contiguous ones followed by zeros";
    }
    if (*prefix == 0 || *prefix >= kLongestCameraPrefix) {
        return "mask " + Dotted(addressing.mask) + " (/" + std::to_string(*prefix) +
               ") leaves a camera no subnet to share with the host: give /1 to /30";
    }
    if (std::string refusal = SubnetAddressRefusal("IP", addressing.ip, addressing.mask);
        !refusal.empty()) {
        return refusal;
    }
    if (!gatewayText || gatewayText->empty()) {
        return addressing;
    }
    const auto gateway = CheckDotted("gateway", *gatewayText);
    if (const auto* refusal = RefusalOf(gateway)) {
        return *refusal;
    }
    addressing.gateway = std::get<platform::Ipv4Value>(gateway);
    if (addressing.gateway == 0) {
        return addressing;
    }
    if (!hostnet::InSubnet(addressing.gateway, addressing.ip, addressing.mask)) {
        return "gateway " + Dotted(addressing.gateway) + " is outside the subnet " +
               SubnetText(addressing.ip, addressing.mask);
    }
    if (std::string refusal = SubnetAddressRefusal("gateway", addressing.gateway, addressing.mask);
        !refusal.empty()) {
        return refusal;
    }
    return addressing;
}

Checked<operations::Assignment> CheckAssignment(std::string_view macText, std::string_view ipText,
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
    const operations::Addressing& checked = std::get<operations::Addressing>(addressing);
    return operations::Assignment{std::get<gvcp::MacAddress>(mac), checked.ip, checked.mask, checked.gateway};
}

Checked<Target> CheckTarget(std::string_view text) {
    if (gvcp::ParseMacAddress(text)) {
        const auto mac = CheckMac(text);
        if (const auto* refusal = RefusalOf(mac)) {
            return *refusal;
        }
        return std::get<gvcp::MacAddress>(mac);
    }
    const auto address = platform::ParseDottedIpv4(text);
    if (!address) {
        return "TARGET " + Quoted(text) +
               " is neither a MAC (twelve hexadecimal digits) nor a dotted IPv4 address";
    }
    const platform::Ipv4Value target{*address};
    if (target == 0 || target == platform::kLimitedBroadcast ||
        hostnet::IsMulticast(target)) {
        return "TARGET " + Dotted(target) + " is not the address of one camera";
    }
    return target;
}

std::optional<std::string> HostAddressRefusal(platform::Ipv4Value address,
                                              const std::vector<platform::Ipv4Interface>& host) {
    const auto own = std::find_if(host.begin(), host.end(), [address](const auto& entry) {
        return entry.address == address;
    });
    if (own == host.end()) {
        return std::nullopt;
    }
    return "IP " + Dotted(address) + " is the host's own address (" + own->name + ")";
}

std::optional<std::string> TargetOnHostRefusal(const Target& target,
                                               const std::vector<platform::Ipv4Interface>& host) {
    const auto* address = std::get_if<platform::Ipv4Value>(&target);
    if (address == nullptr) {
        return std::nullopt;
    }
    const auto subnet = std::find_if(host.begin(), host.end(), [address](const auto& entry) {
        return hostnet::HasNetworkAndBroadcast(entry.mask) &&
               *address == hostnet::BroadcastAddress(entry.address, entry.mask);
    });
    if (subnet == host.end()) {
        return std::nullopt;
    }
    return "TARGET " + Dotted(*address) + " is the broadcast address of " +
           SubnetText(subnet->address, subnet->mask) + " (" + subnet->name +
           "), not the address of one camera";
}

std::optional<std::string> UserDefinedNameRefusal(std::string_view text) {
    const auto refusal = gvcp::CheckUserDefinedName(text);
    if (!refusal) {
        return std::nullopt;
    }
    if (*refusal == gvcp::NameRefusal::TooLong) {
        return "NAME " + Quoted(text) + " is " + std::to_string(text.size()) +
               " bytes; a camera keeps at most 16";
    }
    return "NAME " + Quoted(text) +
           " holds a character that is not printable ASCII (space to '~')";
}

Checked<std::chrono::milliseconds> CheckWait(std::string_view text) {
    unsigned long milliseconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        milliseconds == 0 || milliseconds > static_cast<unsigned long>(kLongestWait.count())) {
        return "--wait " + Quoted(text) + " is not a whole number of milliseconds from 1 to " +
               std::to_string(kLongestWait.count());
    }
    return std::chrono::milliseconds(milliseconds);
}

Checked<platform::Ipv4Value> CheckUnicastTarget(std::string_view text) {
    const auto target = CheckDotted("--unicast", text);
    if (const auto* refusal = RefusalOf(target)) {
        return *refusal;
    }
    const platform::Ipv4Value address = std::get<platform::Ipv4Value>(target);
    if (address == 0 || address == platform::kLimitedBroadcast ||
        hostnet::IsMulticast(address)) {
        return "--unicast " + Dotted(address) + " is not the address of one camera";
    }
    return address;
}

Checked<platform::Ipv4Interface> CheckInterface(std::string_view name,
                                                const std::vector<platform::Ipv4Interface>& host) {
    const auto found = std::find_if(host.begin(), host.end(), [&](const auto& candidate) {
        return candidate.name == name && candidate.broadcast;
    });
    if (found != host.end()) {
        return *found;
    }
    const auto known = std::find_if(host.begin(), host.end(),
                                    [&](const auto& candidate) { return candidate.name == name; });
    return known != host.end() ? CannotBroadcastThrough(name, *known)
                               : "no IPv4 interface " + Quoted(name) + " (see vantrel-cli interfaces)";
}

}  // namespace cli

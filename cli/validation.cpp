/*
 * Checks the values a person typed and turns each refusal into one line of text. MAC, addressing,
 * assignment and name checks are decided in operations, which returns a structured refusal; Worded
 * passes the value through or has RefusalText phrase the refusal. Targets, the wait and the
 * interface are judged here and word their own refusals. Results are either the value or the
 * refusal line, so a caller asks RefusalOf before it takes the value out. Checks that depend on
 * the host's addresses get its interface list from the caller and are separate from the checks of
 * form.
 */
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

// Judges only the form; which addresses are acceptable is left to the caller. `what` opens the
// refusal, so it has to be the name the person knows the value by.
Checked<platform::Ipv4Value> CheckDotted(std::string_view what, std::string_view text) {
    const auto parsed = platform::ParseDottedIpv4(text);
    if (!parsed) {
        return std::string(what) + " " + Quoted(text) + " is not a dotted IPv4 address";
    }
    return *parsed;
}

const char* FieldName(operations::ValueField field) {
    switch (field) {
        case operations::ValueField::Mac: return "MAC";
        case operations::ValueField::Ip: return "IP";
        case operations::ValueField::Mask: return "mask";
        case operations::ValueField::Gateway: return "gateway";
        case operations::ValueField::Name: return "NAME";
    }
    // Reached only by a value outside the cases above, so that the text always has some field
    // name.
    return "value";
}

// Bridges two variants that differ in their second alternative: a structured refusal in
// operations, a finished line here. The accepted value is copied over unchanged.
template <typename T>
Checked<T> Worded(const operations::Checked<T>& checked) {
    if (const auto* refusal = operations::RefusalOf(checked)) {
        return RefusalText(*refusal);
    }
    return std::get<T>(checked);
}

std::optional<std::string> Worded(const std::optional<operations::ValueRefusal>& refusal) {
    return refusal ? std::optional<std::string>(RefusalText(*refusal)) : std::nullopt;
}

}  // namespace

// Which members of the refusal are read depends on its fault: `given` for text that could not be
// taken as a value, `address` for one that was parsed, `subnet` and `interfaceName` where the
// address clashes with a network. A new fault needs a case here, or it falls to the general line
// at the end.
std::string RefusalText(const operations::ValueRefusal& refusal) {
    using Fault = operations::ValueFault;
    const std::string field = FieldName(refusal.field);
    const std::string named = field + " " + Dotted(refusal.address);
    // Kept as a lambda so that it runs only for faults that come with a subnet: SubnetText
    // dereferences the mask's prefix length, which exists only for a contiguous mask.
    const auto subnet = [&refusal] {
        return SubnetText(refusal.subnet.address, refusal.subnet.mask);
    };
    switch (refusal.fault) {
        case Fault::NotMac:
            return field + " " + Quoted(refusal.given) +
                   " is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')";
        case Fault::GroupMac:
            return field + " " + MacText(refusal.mac) + " is a multicast address, which names no camera";
        case Fault::NotDotted:
            return field + " " + Quoted(refusal.given) + " is not a dotted IPv4 address";
        case Fault::MaskNotContiguous:
            return named + " is not contiguous ones followed by zeros";
        case Fault::MaskLeavesNoSubnet:
            return named + " (/" + std::to_string(refusal.prefix) +
                   ") leaves a camera no subnet to share with the host: give /1 to /30";
        case Fault::Unspecified:
            return named + " is no address a camera can take";
        case Fault::LimitedBroadcast:
            return named + " is the limited broadcast address";
        case Fault::Multicast:
            return named + " is a multicast address";
        case Fault::Loopback:
            return named + " is a loopback address";
        case Fault::NetworkAddress:
            return named + " is the network address of " + subnet();
        case Fault::BroadcastAddress:
            return named + " is the broadcast address of " + subnet();
        case Fault::OutsideSubnet:
            return named + " is outside the subnet " + subnet();
        case Fault::HostsOwnAddress:
            return named + " is the host's own address (" + refusal.interfaceName + ")";
        case Fault::HostSubnetBroadcast:
            return named + " is the broadcast address of " + subnet() + " (" +
                   refusal.interfaceName + ")";
        case Fault::MaskLeavesHostOut:
            return named + " puts IP " + Dotted(refusal.subnet.address) + " in " + subnet() +
                   ", which leaves out the host's " + Dotted(refusal.hostAddress) + " (" +
                   refusal.interfaceName + "): the camera could not answer it";
        // The size is in bytes, not characters: nine two-byte UTF-8 letters are reported as 18
        // bytes.
        case Fault::NameTooLong:
            return field + " " + Quoted(refusal.given) + " is " + std::to_string(refusal.given.size()) +
                   " bytes; a camera keeps at most 16";
        case Fault::NameNotPrintable:
            return field + " " + Quoted(refusal.given) +
                   " holds a character that is not printable ASCII (space to '~')";
    }
    return field + " " + Quoted(refusal.given) + " is refused";
}

Checked<gvcp::MacAddress> CheckMac(std::string_view text) {
    return Worded(operations::CheckMac(text));
}

Checked<operations::Addressing> CheckAddressing(std::string_view ip, std::string_view mask,
                                                std::optional<std::string_view> gateway) {
    return Worded(operations::CheckAddressing(ip, mask, gateway));
}

Checked<operations::Assignment> CheckAssignment(std::string_view mac, std::string_view ip,
                                                std::string_view mask,
                                                std::optional<std::string_view> gateway) {
    return Worded(operations::CheckAssignment(mac, ip, mask, gateway));
}

Checked<Target> CheckTarget(std::string_view text) {
    // Parsing first settles whether the text has the form of a MAC. CheckMac then judges it, so a
    // multicast MAC gets its own refusal instead of the line saying the text is neither a MAC nor
    // an address.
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

std::optional<std::string> HostAddressRefusal(platform::Ipv4Value address, platform::Ipv4Value mask,
                                              const std::vector<platform::Ipv4Interface>& host) {
    return Worded(operations::HostAddressRefusal(address, mask, host));
}

// A target given as a MAC has no address to compare and is never refused here. Only the subnet and
// interface name are taken from the refusal, because the line has to speak of TARGET, not of a
// field that FieldName knows.
std::optional<std::string> TargetOnHostRefusal(const Target& target,
                                               const std::vector<platform::Ipv4Interface>& host) {
    const auto* address = std::get_if<platform::Ipv4Value>(&target);
    if (address == nullptr) {
        return std::nullopt;
    }
    const auto refusal = operations::HostSubnetBroadcastRefusal(*address, host);
    if (!refusal) {
        return std::nullopt;
    }
    return "TARGET " + Dotted(*address) + " is the broadcast address of " +
           SubnetText(refusal->subnet.address, refusal->subnet.mask) + " (" +
           refusal->interfaceName + "), not the address of one camera";
}

std::optional<std::string> UserDefinedNameRefusal(std::string_view text) {
    return Worded(operations::UserDefinedNameRefusal(text));
}

Checked<std::chrono::milliseconds> CheckWait(std::string_view text) {
    unsigned long milliseconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    // from_chars takes no leading space or sign and stops at the first character that is no digit,
    // so "250ms" leaves `end` short of the text's end and is refused. A number too large for the
    // type sets `error`. "1" and "60000" are the outermost values accepted, "0" and "60001" the
    // nearest refused.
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
    // Name and broadcast ability are tested together, so if a name has several entries, an earlier
    // one that cannot broadcast does not hide a later one that can.
    const auto found = std::find_if(host.begin(), host.end(), [&](const auto& candidate) {
        return candidate.name == name && candidate.broadcast;
    });
    if (found != host.end()) {
        return *found;
    }
    // Only chooses the message: an interface that exists gets the reason it cannot broadcast, an
    // unknown name a pointer to the command that lists them.
    const auto known = std::find_if(host.begin(), host.end(),
                                    [&](const auto& candidate) { return candidate.name == name; });
    return known != host.end() ? CannotBroadcastThrough(name, *known)
                               : "no IPv4 interface " + Quoted(name) + " (see vantrel-cli interfaces)";
}

}  // namespace cli

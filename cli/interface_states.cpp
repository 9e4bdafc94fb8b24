/*
 * Sorts a host interface entry into the one reason it cannot broadcast, or none, and words that
 * reason for people. The scan warnings and both refusals take their reason from the same
 * classification, so they agree, while the state column reads the up and carrier flags directly.
 * Nothing is kept between calls.
 */
#include "cli/interface_states.h"

#include "cli/validation.h"

#include <algorithm>

namespace cli {
namespace {

enum class Hindrance { None, Down, Loopback, NoCarrier, NoBroadcast };

// The order decides which reason wins: down outranks loopback, and loopback outranks a missing
// carrier. An entry that is up, loopback and without a carrier gives Loopback, so
// NotScannedWarnings stays silent about it.
Hindrance HindranceOf(const platform::Ipv4Interface& entry) {
    if (entry.broadcast) {
        return Hindrance::None;
    }
    if (!entry.up) {
        return Hindrance::Down;
    }
    if (entry.loopback) {
        return Hindrance::Loopback;
    }
    return entry.carrier ? Hindrance::NoBroadcast : Hindrance::NoCarrier;
}

std::string HindranceText(Hindrance hindrance) {
    switch (hindrance) {
        case Hindrance::None: return "can broadcast";
        case Hindrance::Down: return "down";
        case Hindrance::Loopback: return "loopback";
        case Hindrance::NoCarrier: return "no carrier";
        case Hindrance::NoBroadcast: return "cannot broadcast";
    }
    // Reached only by a value outside the enumerators; without it such a value would run off the
    // end of the function.
    return "cannot broadcast";
}

// Each interface once, by its first address in the host's order.
std::vector<platform::Ipv4Interface> EachOnce(const std::vector<platform::Ipv4Interface>& host) {
    std::vector<platform::Ipv4Interface> once;
    for (const platform::Ipv4Interface& entry : host) {
        // Compares names only, so entries eth0, eth1, eth0 give eth0, eth1, and the second eth0's
        // flags are not looked at.
        if (std::none_of(once.begin(), once.end(),
                         [&](const auto& seen) { return seen.name == entry.name; })) {
            once.push_back(entry);
        }
    }
    return once;
}

}  // namespace

std::string InterfaceStateText(const platform::Ipv4Interface& entry) {
    if (!entry.up) {
        return "down";
    }
    return entry.carrier ? "up" : "no carrier";
}

std::vector<std::string> NotScannedWarnings(const std::vector<platform::Ipv4Interface>& host) {
    std::vector<std::string> warnings;
    for (const platform::Ipv4Interface& entry : EachOnce(host)) {
        const Hindrance hindrance = HindranceOf(entry);
        if (hindrance == Hindrance::Down || hindrance == Hindrance::NoCarrier) {
            warnings.push_back(entry.name + ": " + HindranceText(hindrance) + ", not scanned");
        }
    }
    return warnings;
}

std::vector<std::string> NoBroadcastInterface(const std::vector<platform::Ipv4Interface>& host) {
    // Looks at the full list, not EachOnce, so an interface whose second address can broadcast
    // still counts.
    if (std::any_of(host.begin(), host.end(), [](const auto& entry) { return entry.broadcast; })) {
        return {};
    }
    std::string states;
    for (const platform::Ipv4Interface& entry : EachOnce(host)) {
        // Builds "eth0: down, eth1: no carrier"; it stays empty only when the host list is empty,
        // which the message below words separately.
        states += (states.empty() ? "" : ", ") + entry.name + ": " + HindranceText(HindranceOf(entry));
    }
    return {"no interface can broadcast: none is up, with a carrier, an IPv4 address and a "
            "broadcast address (" +
                (states.empty() ? std::string("the host has no IPv4 interface") : states) + ")",
            "connect a NIC to the cameras' network, switch it on and give it an IPv4 address; "
            "vantrel-cli interfaces shows the state of each"};
}

std::string CannotBroadcastThrough(std::string_view name, const platform::Ipv4Interface& entry) {
    const std::string interface = "interface " + Quoted(name);
    constexpr std::string_view kAnother = "name another (see vantrel-cli interfaces)";
    switch (HindranceOf(entry)) {
        case Hindrance::Down:
            return interface + " is down: switch it on, or " + std::string(kAnother);
        case Hindrance::NoCarrier:
            return interface + " is up but has no carrier: connect it to the cameras' network, or " +
                   std::string(kAnother);
        case Hindrance::Loopback:
            return interface + " is up but is the loopback interface, which reaches no camera: " +
                   std::string(kAnother);
        // None gets the general wording too, so call this only for an entry whose broadcast flag
        // is false.
        case Hindrance::NoBroadcast:
        case Hindrance::None:
            break;
    }
    return interface + " is up but cannot broadcast (a point-to-point link or a tunnel): " +
           std::string(kAnother);
}

}  // namespace cli

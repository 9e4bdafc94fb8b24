/*
 * Puts the outcomes of the address checks into the window's words, using small builders that each
 * render one piece, such as a MAC, an interface or a list of devices. The public functions cover
 * three moments: a camera refused before sending, a check before sending that could not be made,
 * and what was found of a camera afterwards. They keep no state and do not decide whether to send;
 * they read the outcome structs and choose the wording by kind.
 */
#include "ui/address_check_words.h"

#include "gvcp/addresses.h"
#include "gvcp/status.h"
#include "platform/net/ipv4.h"

#include <cstdio>

namespace ui {
namespace {

using operations::CheckedSet;
using operations::SeenDevice;

std::string Dotted(platform::Ipv4Value address) { return platform::FormatDottedIpv4(address); }

std::string MacWords(const gvcp::MacAddress& mac) { return gvcp::FormatMacAddress(mac, ":"); }

// An interface without a name is shown by its index, as "interface #7", so that two nameless links
// can still be told apart.
std::string InterfaceWords(const std::string& name, platform::InterfaceIndex index) {
    return name.empty() ? "interface #" + std::to_string(index) : name;
}

std::string AddressingWords(const operations::Assignment& assignment) {
    return Dotted(assignment.ip) + " / " + Dotted(assignment.mask) + ", gateway " +
           (assignment.gateway == 0 ? std::string("none") : Dotted(assignment.gateway));
}

std::string StatusWords(gvcp::Status status) {
    // Room for "0x", four hex digits and the terminator, 7 in all; snprintf cuts a longer value to
    // fit rather than overrun.
    char code[8];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status));
    // A code without a known name is shown as its number alone.
    const auto name = gvcp::StatusName(status);
    return name ? std::string(code) + " " + std::string(*name) : std::string(code);
}

std::string SourceWords(const operations::AckSource& source) {
    return InterfaceWords(source.interfaceName, source.interfaceIndex) + " from " + Dotted(source.sender);
}

std::string DeviceWords(const SeenDevice& device) {
    return MacWords(device.mac) + " on " + InterfaceWords(device.interfaceName, device.interfaceIndex);
}

// "198.51.100.2 / 255.255.255.0 on eth7, 192.0.2.9 / 255.255.255.0 on eth8"
std::string PlacesWords(const std::vector<SeenDevice>& seen) {
    std::string places;
    for (const SeenDevice& device : seen) {
        places += (places.empty() ? "" : ", ") + Dotted(device.ip) + " / " + Dotted(device.mask) + " on " +
                  InterfaceWords(device.interfaceName, device.interfaceIndex);
    }
    return places;
}

std::string DevicesWords(const std::vector<SeenDevice>& devices) {
    std::string words;
    for (const SeenDevice& device : devices) {
        words += (words.empty() ? "" : ", ") + DeviceWords(device);
    }
    return words;
}

// Where the discovery after saw the camera instead of at its new address.
std::string SeenInsteadWords(const CheckedSet& checked) {
    std::string words = checked.seenAt.empty() ? "; it did not answer the scan after"
                                               : "; seen at " + PlacesWords(checked.seenAt);
    if (!checked.sharesWith.empty()) {
        words += "; " + DevicesWords(checked.sharesWith) + " answers there";
    }
    return words;
}

std::string UncheckedWords(const std::optional<operations::Discovery>& after) {
    // The stop is tested first, so a stopped discovery is reported as stopped whatever its other
    // fields hold.
    if (!after || after->stopped) {
        return "stopped before a scan could check it";
    }
    if (after->notSent == operations::Discovery::NotSent::SendFailed) {
        return "the scan after could not be sent: " + after->sendStatus.Text();
    }
    if (after->notSent == operations::Discovery::NotSent::NoBroadcastInterface) {
        return "the scan after could not be sent: no network interface can broadcast";
    }
    // Reached by elimination: the discovery was made, not stopped and not marked as unsent, so its
    // receive status is what is left to report. The words make sense only for a camera whose kind
    // is Unchecked.
    return "the scan after failed: " + after->receiveStatus.Text();
}

}  // namespace

std::string AddressRefusalWords(const operations::AddressRefusal& refusal) {
    using Kind = operations::AddressRefusal::Kind;
    const std::string address = Dotted(refusal.assignment.ip);
    // Held and Swapped name the device in refusal.holder; Answered reads the interface name
    // instead, and otherLine is read for Swapped alone.
    switch (refusal.kind) {
        case Kind::Held: return address + " is held by " + DeviceWords(refusal.holder);
        case Kind::Swapped:
            return address + " is held by " + MacWords(refusal.holder.mac) + " of line " +
                   std::to_string(refusal.otherLine) + ", which is to take this camera's address: "
                   "the two lines swap addresses";
        case Kind::Answered:
            return "something on " +
                   (refusal.interfaceName.empty() ? std::string("the link") : refusal.interfaceName) +
                   " answers ARP for " + address;
    }
    // Reached only with a kind outside the three above, which then gets no words.
    return {};
}

std::optional<std::string> CheckBeforeFailureWords(const operations::CheckBeforeSending& checked) {
    const operations::Discovery& before = checked.before;
    // An empty result is no leave to send: it is returned for a stop, and also when the checks ran
    // to their end and refused a camera. The caller has to look at those two cases itself, as
    // NotSentReport does.
    if (checked.stopped) {
        return std::nullopt;
    }
    // From here the tests follow the order of the steps (scan sent, scan received, ARP probe), so
    // the sentence names the first one that failed.
    if (before.notSent == operations::Discovery::NotSent::NoBroadcastInterface) {
        return "The scan before sending could not be sent: no network interface can broadcast. "
               "Nothing was sent.";
    }
    if (before.notSent == operations::Discovery::NotSent::SendFailed) {
        return "The scan before sending could not be sent: " + before.sendStatus.Text() +
               ". Nothing was sent.";
    }
    if (!before.receiveStatus) {
        return "The scan before sending failed: " + before.receiveStatus.Text() + ". Nothing was sent.";
    }
    if (!checked.probeStatus) {
        return "The ARP probe before sending failed: " + checked.probeStatus.Text() + ". Nothing was sent.";
    }
    return std::nullopt;
}

std::string CheckedSetWords(const CheckedSet& checked, std::chrono::milliseconds wait,
                            const std::optional<operations::Discovery>& after) {
    const operations::SetOutcome& sent = checked.sent;
    // A line number of 0 adds no prefix, and the text starts with the MAC.
    std::string line = sent.line > 0 ? "Line " + std::to_string(sent.line) + ": " : "";
    line += MacWords(sent.assignment.mac) + ": ";
    const std::string asked = AddressingWords(sent.assignment);
    const std::string address = Dotted(sent.assignment.ip) + " / " + Dotted(sent.assignment.mask);
    // Each case completes the sentence begun with the MAC and sets its own full stop. Those that
    // quote the whole request, gateway included, use "asked"; those that say where the camera was
    // not seen use "address", the IP and mask only.
    switch (checked.kind) {
        case CheckedSet::Kind::Done: line += "done: now " + asked + ", seen there."; break;
        case CheckedSet::Kind::DoneWithoutAck:
            line += "done (no acknowledge): now " + asked + ", seen there.";
            break;
        case CheckedSet::Kind::NotSeen:
            line += "acknowledged, but not seen at " + address + SeenInsteadWords(checked) + ".";
            break;
        case CheckedSet::Kind::Shares:
            line += "now shares " + Dotted(sent.assignment.ip) + " with " + DevicesWords(checked.sharesWith) + ".";
            break;
        case CheckedSet::Kind::Refused:
            line += "refused " + asked + " with status " + StatusWords(sent.status) + ".";
            break;
        case CheckedSet::Kind::NoAnswer:
            line += "no acknowledge within " + std::to_string(wait.count()) + " ms, and not seen at " +
                    address + SeenInsteadWords(checked) + ".";
            break;
        case CheckedSet::Kind::NotSent:
            // Tested in this order: stopped before sending, sent but the wait failed, not sent at
            // all. The last two add the text of the failure.
            line += sent.stopped      ? "not changed: stopped before it was sent."
                    : sent.waitFailed ? "sent, but the wait for its answer failed: " + sent.failure.Text() + "."
                                      : "not sent: " + sent.failure.Text() + ".";
            break;
        case CheckedSet::Kind::Unchecked:
            line += "acknowledged " + asked + ", but not checked: " + UncheckedWords(after) + ".";
            break;
    }
    if (sent.MayShareMac()) {
        std::string sources;
        for (const operations::AckSource& source : sent.acknowledgedBy) {
            sources += (sources.empty() ? "" : ", ") + SourceWords(source);
        }
        line += " Two devices may share this MAC: acknowledged on " + sources + ".";
    }
    return line;
}

}  // namespace ui

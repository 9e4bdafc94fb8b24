/*
 * Builds the work that stores a persistent address or a name, and words its result. Each work
 * function binds its values into a closure; when run, it describes the setting and passes Store a
 * callback for the actual writing. Store reaches the camera first and calls back only if that
 * succeeded, so a refusal ends before the setting is stored. Either way the result is a single
 * report line, its ending chosen by ReachRefusalWords or UnfinishedWords when the setting was not
 * stored.
 */
#include "ui/stored_setting_work.h"

#include "platform/net/ipv4.h"

#include <algorithm>
#include <functional>

namespace ui {
namespace {

std::string Dotted(platform::Ipv4Value address) { return platform::FormatDottedIpv4(address); }
std::string MacWords(const gvcp::MacAddress& mac) { return gvcp::FormatMacAddress(mac, ":"); }

// The camera reached, the setting stored; one line that says what became of it.
ActionReport Store(const CameraRegisters& camera, const operations::Steering& steering,
                   const std::string& what, const std::string& done,
                   const std::function<gvcp::SettingOutcome(operations::Reached&)>& store) {
    const operations::ReachRequest request{operations::Host{camera.host, camera.nic}, camera.mac,
                                           false, std::nullopt};
    operations::ReachSettings settings;
    settings.channel = camera.channel;
    settings.registers = camera.registers;
    settings.scanWait = camera.channel.replyWindow;
    // The same steering goes to the search here and to the storing call in the callbacks, so both
    // phases answer to one cancel.
    settings.steering = steering;
    operations::Reached reached = operations::Reach(request, settings);
    ActionReport report;
    // Copied before the refusal is looked at, so a failed report carries the delay too.
    report.discoveryAckDelay = reached.discoveryAckDelay;
    // Both endings continue this opening, as in: 02:00:5E:10:00:01: name "Dock" stored, read back.
    const std::string line = MacWords(camera.mac) + ": " + what + " ";
    // The callback needs a camera that was reached, so this return must stay ahead of the call to
    // `store`.
    if (reached.refusal != operations::Reached::Refusal::None) {
        report.failed = true;
        report.text = line + "not stored: " + ReachRefusalWords(reached) + "\n";
        return report;
    }
    const gvcp::SettingOutcome outcome = store(reached);
    report.failed = !outcome.Done();
    report.changedCameras = outcome.Done();
    report.text = line + (outcome.Done() ? done : UnfinishedWords(outcome)) + "\n";
    return report;
}

}  // namespace

std::string ReachRefusalWords(const operations::Reached& reached) {
    using Refusal = operations::Reached::Refusal;
    switch (reached.refusal) {
        case Refusal::StoppedLooking: return "cancelled while looking for it; nothing was sent to it.";
        case Refusal::ScanNotSent:
            // The reason is added only when a discovery result exists and its send status is an
            // error; otherwise the sentence just ends.
            return "the search for it could not be sent" +
                   (reached.discovery && !reached.discovery->sendStatus.Ok()
                        ? ": " + reached.discovery->sendStatus.Text() + "."
                        : std::string("."));
        case Refusal::NotFound: return "it did not answer a search by its MAC; refresh the list.";
        case Refusal::SeveralAnswer: return "more than one device answers with its MAC.";
        // Reads the first found camera for the address, so this refusal must come with at least
        // one entry in `found`.
        case Refusal::SharedAddress:
            return std::to_string(reached.sharing.size()) + " devices answer at " +
                   Dotted(reached.found.front().ack.ip) + ": give each its own address first.";
        case Refusal::Unreachable:
        case Refusal::NotInSubnet:
            return "its address is in the subnet of no interface of this computer: give it an "
                   "address there first.";
        case Refusal::NoSocket: return "no socket could be opened: " + reached.socketStatus.Text() + ".";
        case Refusal::IdentityStopped: return "cancelled before anything was sent to it.";
        case Refusal::IdentityUnread: return "its MAC registers could not be read; nothing was written.";
        case Refusal::OtherDevice:
            return "the device answering at " + Dotted(reached.camera.ip) + " is " +
                   MacWords(reached.identity.value) +
                   ": two devices may share the address; nothing was written.";
        // These share the general sentence below. With no default label, a compiler that checks
        // enumeration switches can point out a refusal added later.
        case Refusal::NoSubnetToSetFirst:
        case Refusal::SetFirstHeld:
        case Refusal::SetFirstNotSent:
        case Refusal::SetFirstNotDone:
        case Refusal::SetFirstNotSeen:
        case Refusal::None: break;
    }
    return "it could not be reached.";
}

// Joins two independent facts: the kind gives the reason, and the pieces in `left` decide how the
// camera's present state is described. Done returns at once, since it needs neither.
std::string UnfinishedWords(const gvcp::SettingOutcome& outcome) {
    using Kind = gvcp::SettingOutcome::Kind;
    std::string why;
    switch (outcome.kind) {
        case Kind::Done: return "stored, read back.";
        case Kind::Unreachable: why = "the camera did not answer"; break;
        case Kind::Unsupported: why = "the camera does not support it"; break;
        case Kind::HeldByAnother: why = "another application controls the camera"; break;
        case Kind::OtherCamera:
            why = "another device (" + MacWords(outcome.found) + ") answers at the camera's address";
            break;
        case Kind::Failed: why = "a write to the camera failed"; break;
        case Kind::NotKept: why = "the camera acknowledged every write but reads back another value"; break;
        case Kind::Interrupted: why = "cancelled before the next write"; break;
        case Kind::ControlLost: why = "control of the camera was lost before the next write"; break;
    }
    const auto holds = [&outcome](gvcp::Held held) {
        return std::any_of(outcome.left.begin(), outcome.left.end(),
                           [held](const gvcp::PieceLeft& piece) { return piece.held == held; });
    };
    // The least certain state wins: with one piece Written and another Unknown the answer is
    // "state unknown", so this test must come before the one for Written.
    if (holds(gvcp::Held::Unknown) || holds(gvcp::Held::Other)) {
        return "state unknown: " + why + "; read the camera's settings again before relying on them.";
    }
    if (holds(gvcp::Held::Written)) {
        return "partly stored: " + why + "; part of the new setting is in the camera.";
    }
    // No piece is Unknown, Other or Written here. An empty `left` means nothing was changed;
    // entries that remain are reported as put back.
    return "not stored: " + why +
           (outcome.left.empty() ? "; nothing was changed." : "; what had been written is put back.");
}

// The closure owns the camera data and the address, because it runs after the function that
// prepared it has returned.
ActionWork StorePersistentWork(CameraRegisters camera, operations::Addressing addressing) {
    return [camera = std::move(camera), addressing](const operations::Steering& steering) {
        const gvcp::IpConfigurationRequest request{gvcp::IpMode::Persistent, addressing.ip,
                                                   addressing.mask, addressing.gateway};
        const std::string what = "persistent address " + Dotted(addressing.ip) + " / " +
                                 Dotted(addressing.mask) + ", gateway " +
                                 (addressing.gateway == 0 ? std::string("none") : Dotted(addressing.gateway));
        return Store(camera, steering, what, "stored, read back; the camera takes it at its next start.",
                     [&](operations::Reached& reached) {
            return operations::StoreIpConfiguration(reached, request, steering);
        });
    };
}

ActionWork StoreNameWork(CameraRegisters camera, std::string name) {
    // The name is moved into the closure and only read there, for the report line and for the
    // write, so running the work does not use it up.
    return [camera = std::move(camera), name = std::move(name)](const operations::Steering& steering) {
        return Store(camera, steering, "name \"" + name + "\"", "stored, read back.",
                     [&](operations::Reached& reached) {
            return operations::StoreName(reached, name, steering);
        });
    };
}

}  // namespace ui

/*
 * Brings a command to its camera and turns each way that can fail into a message and an exit
 * status. ReachCamera checks the typed values against the host before it hands the network work to
 * operations::Reach, then prints the warnings, and only then looks at the refusal. RefuseReach
 * words that refusal from the fields of Reached that go with it, and passes the identity refusals
 * on to RefuseIdentity. A caller gets either a Reached without a refusal or a status whose message
 * is already out, so it must pass the status on and not report again.
 */
#include "cli/camera_reach_words.h"

#include "cli/address_check_words.h"
#include "cli/operation_words.h"
#include "cli/render_text.h"
#include "cli/validation.h"
#include "hostnet/subnet.h"

#include <algorithm>
#include <iterator>

namespace cli {

// Why the device at `camera`'s address is not the camera meant, or could not say; none when
// it is.
std::optional<ExitStatus> RefuseIdentity(operations::Identity identity,
                                         const operations::CameraAt& camera,
                                         const gvcp::CommandResult<gvcp::MacAddress>& mac,
                                         Reporter& reporter) {
    using Command = gvcp::CommandOutcome::Kind;
    switch (identity) {
        // The text says that nothing was sent to the camera, so this identity fits only a stop
        // that came before the first command to it.
        case operations::Identity::Stopped:
            return reporter.Refuse(ExitStatus::Interrupted,
                                   "interrupted before anything was sent to " + CameraText(camera));
        // A refusal by the host's own system gives SystemError, while a camera that stays silent
        // or answers with an error gives NotDone. The suffix says which read went wrong; it is
        // left off for NoAnswer, where the silence is not about those registers.
        case operations::Identity::Unread:
            return reporter.Refuse(
                mac.outcome.SystemRefused() ? ExitStatus::SystemError : ExitStatus::NotDone,
                CameraText(camera) + ": " + CommandOutcomeText(mac.outcome) +
                    (mac.outcome.kind == Command::NoAnswer ? "" : " (its MAC registers)"));
        // Needs both MACs: the one just read and the one expected. `camera.mac` is dereferenced
        // untested, so Other may be passed only for a camera whose MAC was known beforehand. The
        // closing words also bind the caller to judge the identity before its first write.
        case operations::Identity::Other:
            return reporter.Refuse(
                ExitStatus::NotDone,
                "the device answering at " + Dotted(camera.ip) + " is " + MacText(mac.value) +
                    ", not " + MacText(*camera.mac) +
                    ": two devices may share the address; give each its own address first: "
                    "vantrel-cli set MAC IP MASK; nothing was written");
        case operations::Identity::Same: break;
    }
    // Only Same leaves the switch, so an empty result means that the caller may go on.
    return std::nullopt;
}

namespace {


using Refusal = operations::Reached::Refusal;

std::string SubnetsText(const std::vector<platform::Ipv4Interface>& interfaces) {
    std::string text;
    for (const platform::Ipv4Interface& entry : interfaces) {
        text += (text.empty() ? "" : ", ") + entry.name + " " + Dotted(entry.address) + "/" +
                std::to_string(hostnet::PrefixLength(entry.mask).value_or(0));
    }
    return text.empty() ? "none" : text;
}

// The subnets a camera could be reached in: every interface that is up (or the one named),
// loopback aside.
std::string Subnets(const operations::Host& host) {
    std::vector<platform::Ipv4Interface> usable;
    std::copy_if(host.interfaces.begin(), host.interfaces.end(), std::back_inserter(usable),
                 [&host](const platform::Ipv4Interface& entry) {
                     // With a named interface the index has to match as well, so the text lists
                     // that one alone, or "none" if it is down or a loopback.
                     return entry.up && !entry.loopback &&
                            (!host.only || host.only->index == entry.index);
                 });
    return SubnetsText(usable);
}

// The count opens a sentence in the SharedAddress refusal: 2 gives "two devices answer at", 4
// gives "4 devices answer at".
std::string DevicesWord(std::size_t count) {
    switch (count) {
        case 2: return "two";
        case 3: return "three";
        default: return std::to_string(count);
    }
}

// What is not a MAC is taken to be an address; a third alternative in CameraTarget would make the
// second std::get throw.
std::string Named(const operations::CameraTarget& target) {
    return std::holds_alternative<gvcp::MacAddress>(target)
               ? "MAC " + MacText(std::get<gvcp::MacAddress>(target))
               : "address " + Dotted(std::get<platform::Ipv4Value>(target));
}

// Why the camera could not be reached, in words; the refusal's status.
ExitStatus RefuseReach(const operations::Reached& reached, const operations::ReachRequest& request,
                       std::chrono::milliseconds wait, Reporter& reporter) {
    const operations::Host& host = request.host;
    // The cases dereference optionals and take the front of lists without testing them. Each
    // therefore relies on Reach having filled the fields that belong to its refusal, and a change
    // in what Reach fills must be matched here.
    switch (reached.refusal) {
        // Holds only for a target given by address: std::get would throw for one given by its MAC.
        case Refusal::NotInSubnet:
            return reporter.Refuse(
                ExitStatus::NotDone,
                Dotted(std::get<platform::Ipv4Value>(request.target)) +
                    " is not in the subnet of any interface (" + Subnets(host) +
                    "); give the camera an address there first: vantrel-cli set MAC IP MASK");
        case Refusal::StoppedLooking:
            return reporter.Refuse(ExitStatus::Interrupted,
                                   "interrupted while looking for the camera; nothing was sent to it");
        // Worded fills `notSent` only for a discovery that did not go out. It is a list, so Refuse
        // prints one line for each reason.
        case Refusal::ScanNotSent:
            return reporter.Refuse(ExitStatus::SystemError,
                                   Worded(*reached.discovery, host, wait).notSent);
        case Refusal::NotFound:
            return reporter.Refuse(ExitStatus::NotDone,
                                   "no camera with " + Named(request.target) + " answered within " +
                                       std::to_string(wait.count()) + " ms");
        // Address and MAC are both listed for each device, since the advice is to pick one by its
        // address.
        case Refusal::SeveralAnswer: {
            std::string which;
            for (const operations::ScannedCamera& camera : reached.found) {
                which += (which.empty() ? "" : ", ") + CameraText({camera.ack.ip, camera.ack.mac});
            }
            return reporter.Refuse(ExitStatus::NotDone, "more than one device answers with " +
                                                            Named(request.target) + " (" + which +
                                                            "): name one by its address");
        }
        // The address is common to all of them, so it is printed once, from the first camera
        // found, and only the MACs are listed. The advice names the MAC form of `set` because the
        // address cannot tell these devices apart.
        case Refusal::SharedAddress: {
            std::string which;
            for (const gvcp::MacAddress& mac : reached.sharing) {
                which += (which.empty() ? "" : ", ") + MacText(mac);
            }
            return reporter.Refuse(ExitStatus::NotDone,
                                   DevicesWord(reached.sharing.size()) + " devices answer at " +
                                       Dotted(reached.found.front().ack.ip) + " (" + which +
                                       "): give each its own address first: vantrel-cli set MAC "
                                       "IP MASK");
        }
        // The hint about --set-first is added only when the request carries a persistent address,
        // since without one there would be nothing to set first.
        case Refusal::Unreachable: {
            const gvcp::MacAddress& mac = reached.found.front().ack.mac;
            return reporter.Refuse(
                ExitStatus::NotDone,
                CameraText(reached.camera) +
                    " is not reachable: its address is in the subnet of no interface (" +
                    Subnets(host) + "); give it an address there first: vantrel-cli set " +
                    MacText(mac) + " IP MASK" +
                    (request.persistent ? ", or run config again with --set-first" : ""));
        }
        // Lists the interfaces that the camera answered on, not all usable ones: the new address
        // has to fit the network where the camera is. SubnetsText is called directly, so the
        // filter in Subnets does not apply.
        case Refusal::NoSubnetToSetFirst: {
            const operations::ScannedCamera& camera = reached.found.front();
            return reporter.Refuse(
                ExitStatus::NotDone,
                "--set-first: " + Dotted(request.persistent->ip) +
                    " is not in the subnet of an interface " +
                    CameraText({camera.ack.ip, camera.ack.mac}) + " answers on (" +
                    SubnetsText(reached.answeredOn) +
                    "); give it an address there first: vantrel-cli set " +
                    MacText(camera.ack.mac) + " IP MASK");
        }
        case Refusal::SetFirstNotSent:
            return reporter.Refuse(ExitStatus::SystemError,
                                   "--set-first: " + NotSentText(*reached.setFirst));
        case Refusal::SetFirstNotDone: {
            const operations::SetOutcome& outcome = *reached.setFirst;
            // Every kind other than Refused is worded as silence. The time printed is kSetWait,
            // which ReachCamera also passes as the wait for the set; if one of the two changes
            // alone, the message gives a wrong time.
            const std::string why =
                outcome.kind == operations::SetOutcome::Kind::Refused
                    ? "refused with " + StatusText(outcome.status)
                    : "no answer within " + std::to_string(kSetWait.count()) + " ms";
            return reporter.Refuse(ExitStatus::NotDone,
                                   "--set-first: the static address " +
                                       Dotted(request.persistent->ip) + " for " +
                                       MacText(outcome.assignment.mac) + ": " + why);
        }
        // The address already belongs to another device that the discovery saw, so the message
        // names that device to let the person find it.
        case Refusal::SetFirstHeld:
            return reporter.Refuse(ExitStatus::NotDone,
                                   "--set-first: " + Dotted(request.persistent->ip) +
                                       " is held by " + SeenDeviceText(*reached.holder) +
                                       ", which answered the discovery; nothing was sent");
        case Refusal::SetFirstNotSeen:
            return reporter.Refuse(ExitStatus::NotDone,
                                   "--set-first: " +
                                       MacText(reached.setFirstChecked->sent.assignment.mac) +
                                       ": " + CheckedSetText(*reached.setFirstChecked, kSetWait) +
                                       "; nothing was stored");
        case Refusal::NoSocket:
            return reporter.Refuse(ExitStatus::SystemError,
                                   "cannot open a socket: " + reached.socketStatus.Text());
        // The three share one path: the identity is judged again from the camera and the MAC read
        // that Reach kept. RefuseIdentity returns nothing for Same, so the dereference holds only
        // while JudgeIdentity comes to the same verdict here as it did for Reach.
        case Refusal::IdentityStopped:
        case Refusal::IdentityUnread:
        case Refusal::OtherDevice:
            return *RefuseIdentity(operations::JudgeIdentity(reached.camera, reached.identity),
                                   reached.camera, reached.identity, reporter);
        // ReachCamera calls this function only for a refusal other than None, so Done is not a
        // status that it passes on.
        case Refusal::None: break;
    }
    return ExitStatus::Done;
}

}  // namespace

// What the three commands do before they talk to the camera: the target checked, the host and
// the wait read, the camera reached; then a register client for it, and the camera's MAC read
// from its registers, checked against the one the discovery saw.
std::variant<operations::Reached, ExitStatus> ReachCamera(
    const std::string& targetText, const std::optional<std::string>& interfaceName,
    const std::optional<std::string>& waitText, bool setFirst,
    const std::optional<operations::Addressing>& persistent, const Environment& environment,
    Reporter& reporter) {
    // The target's form is checked before the interfaces are read, so a mistyped one is refused as
    // bad input even on a host whose interfaces cannot be listed.
    const auto target = CheckTarget(targetText);
    if (const auto* refusal = RefusalOf(target)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    const auto prepared = PrepareToSend(environment, waitText, kScanWait, interfaceName, reporter);
    // PrepareToSend has already reported its refusal; a second Refuse here would print it twice
    // and, with --json, write a second document.
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    // Both names refer into `prepared`, which has to stay alive and unchanged for the rest of the
    // function.
    const auto& [wait, host] = std::get<Preparation>(prepared);
    // This check and the next need the host's interfaces, so they come after the preparation, but
    // still before anything is sent.
    if (const auto refusal = TargetOnHostRefusal(std::get<Target>(target), host.interfaces)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    if (persistent) {
        if (const auto refusal =
                HostAddressRefusal(persistent->ip, persistent->mask, host.interfaces)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
    }
    const operations::ReachRequest request{host, std::get<Target>(target), setFirst, persistent};
    operations::ReachSettings settings;
    settings.channel = environment.channel;
    settings.registers = RegistersOf(environment);
    // The wait that the person gave stretches the discovery alone. The set keeps its fixed time,
    // and the register commands take their windows and tries from the environment.
    settings.scanWait = wait;
    settings.setWait = kSetWait;
    settings.steering = SteeringOf(environment);
    operations::Reached reached = operations::Reach(request, settings);
    // Printed even when a refusal follows, because a warning may explain why the camera was not
    // found. After a stop the warnings are left out, and a discovery that was not sent is worded
    // by RefuseReach instead.
    if (reached.discovery && reached.refusal != Refusal::StoppedLooking &&
        reached.refusal != Refusal::ScanNotSent) {
        reporter.Warn(Worded(*reached.discovery, host, wait).result.warnings);
    }
    // Says which interfaces the set command did not leave through, also when the camera was
    // reached in the end.
    if (reached.setFirst) {
        reporter.Warn(CommandWarnings(reached.setFirstCopiesNotSent, host.interfaces));
    }
    if (reached.refusal != Refusal::None) {
        return RefuseReach(reached, request, wait, reporter);
    }
    return reached;
}

// Said at once on Ctrl+C, since the write-back may take a moment.
std::function<void()> Stopping(Reporter& reporter) {
    // The returned function holds the reporter by reference, so the reporter must outlive whatever
    // keeps that function. Warn clears the progress line first and leaves standard output to the
    // result.
    return [&reporter] {
        reporter.Warn({"stopping: putting back what was written, then giving control back "
                       "(Ctrl+C again leaves the camera as it is)"});
    };
}

}  // namespace cli

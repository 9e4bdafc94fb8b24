/*
 * Runs the info, config and name commands against one camera. Each command checks its own options,
 * then calls Prepare, which checks the target, reads the host, has Locate find a reachable address
 * and opens a register client whose MAC reading CheckIdentity compares with the expected one.
 * Locate goes through a discovery unless the target is an address already in one of the host's
 * subnets, and may give the camera its persistent address first. Helpers return either their
 * result or an exit status; a status means the refusal has been reported, so callers pass it up
 * without another message.
 */
#include "cli/camera_commands.h"

#include "cli/operation_words.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "hostnet/subnet.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace cli {
namespace {

using Kind = gvcp::SettingOutcome::Kind;

// How a command that found its camera off every subnet may go on.
struct SetFirst {
    // When this is true `persistent` must be set, since Locate dereferences it. RunConfig keeps
    // that rule by refusing --set-first without --persistent; the other commands pass an empty
    // SetFirst.
    bool asked = false;
    std::optional<operations::Addressing> persistent;  // the address config stores, given first
};

// The host interface that holds `address` in its subnet.
const platform::Ipv4Interface* SubnetHolding(platform::Ipv4Value address, const operations::Host& host) {
    const auto holds = [address](const platform::Ipv4Interface& entry) {
        return entry.up && hostnet::InSubnet(address, entry.address, entry.mask);
    };
    if (host.only) {
        return holds(*host.only) ? &*host.only : nullptr;
    }
    const auto found = std::find_if(host.interfaces.begin(), host.interfaces.end(), holds);
    return found != host.interfaces.end() ? &*found : nullptr;
}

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
                     return entry.up && !entry.loopback &&
                            (!host.only || host.only->index == entry.index);
                 });
    return SubnetsText(usable);
}

std::string DevicesWord(std::size_t count) {
    switch (count) {
        case 2: return "two";
        case 3: return "three";
        default: return std::to_string(count);
    }
}

// Why a command must not go to `camera`'s address: other devices answered the discovery from it
// too, and which of them a unicast reaches is the ARP's choice, not the person's.
std::optional<std::string> SharedAddress(const operations::ScannedCamera& camera,
                                         const std::vector<operations::ScannedCamera>& seen) {
    std::vector<std::string> macs;
    for (const operations::ScannedCamera& other : seen) {
        if (other.ack.ip == camera.ack.ip) {
            macs.push_back(MacText(other.ack.mac));
        }
    }
    // The camera itself is among `seen` and matches its own address, so one match is the normal
    // case and sharing starts at two.
    if (macs.size() < 2) {
        return std::nullopt;
    }
    std::string which;
    for (const std::string& mac : macs) {
        which += (which.empty() ? "" : ", ") + mac;
    }
    return DevicesWord(macs.size()) + " devices answer at " + Dotted(camera.ack.ip) + " (" +
           which + "): give each its own address first: vantrel-cli set MAC IP MASK";
}

// The camera found by a discovery, named by its MAC or its address.
std::variant<operations::ScannedCamera, ExitStatus> FindByDiscovery(const Target& target, const operations::Host& host,
                                                        const Environment& environment,
                                                        std::chrono::milliseconds wait,
                                                        Reporter& reporter) {
    const Discovery discovery = Discover(environment, host, wait, std::nullopt);
    // Tested before the results are used: a discovery cut short may have missed the camera, and
    // "no camera answered" would then be a false report.
    if (environment.stopRequested && environment.stopRequested()) {
        return reporter.Refuse(ExitStatus::Interrupted,
                               "interrupted while looking for the camera; nothing was sent to it");
    }
    if (!discovery.notSent.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, discovery.notSent);
    }
    reporter.Warn(discovery.result.warnings);
    std::vector<operations::ScannedCamera> found;
    for (const operations::ScannedCamera& camera : discovery.result.cameras) {
        // A target is either a MAC or an IP, and the second branch counts on that: with a third
        // alternative in the variant, std::get would throw here.
        const bool named = std::holds_alternative<gvcp::MacAddress>(target)
                               ? camera.ack.mac == std::get<gvcp::MacAddress>(target)
                               : camera.ack.ip == std::get<platform::Ipv4Value>(target);
        if (named) {
            found.push_back(camera);
        }
    }
    const std::string named = std::holds_alternative<gvcp::MacAddress>(target)
                                  ? "MAC " + MacText(std::get<gvcp::MacAddress>(target))
                                  : "address " + Dotted(std::get<platform::Ipv4Value>(target));
    if (found.empty()) {
        return reporter.Refuse(ExitStatus::NotDone,
                               "no camera with " + named + " answered within " +
                                   std::to_string(wait.count()) + " ms");
    }
    // Two devices can answer with the same MAC from different addresses. Taking the first would
    // send the command to one of them by chance.
    if (found.size() > 1) {
        std::string which;
        for (const operations::ScannedCamera& camera : found) {
            which += (which.empty() ? "" : ", ") + CameraText({camera.ack.ip, camera.ack.mac});
        }
        return reporter.Refuse(ExitStatus::NotDone, "more than one device answers with " + named +
                                                        " (" + which + "): name one by its address");
    }
    if (const auto shared = SharedAddress(found.front(), discovery.result.cameras)) {
        return reporter.Refuse(ExitStatus::NotDone, *shared);
    }
    return found.front();
}

// Gives the camera its persistent address as its static address, out of the interface it
// answered on, so that it can be reached.
std::variant<operations::SetOutcome, ExitStatus> SetFirstStep(const operations::ScannedCamera& camera,
                                                  const operations::Addressing& persistent, const operations::Host& host,
                                                  const Environment& environment,
                                                  Reporter& reporter) {
    // The interfaces the camera was seen on, matched to the host's entries by index. One that the
    // host no longer lists is left out.
    std::vector<platform::Ipv4Interface> answeredOn;
    for (const operations::SeenOn& seen : camera.seenOn) {
        const auto entry = std::find_if(host.interfaces.begin(), host.interfaces.end(),
                                        [&](const auto& candidate) { return candidate.index == seen.index; });
        if (entry != host.interfaces.end()) {
            answeredOn.push_back(*entry);
        }
    }
    // The new address must lie in the subnet of an interface the camera answers on. In the subnet
    // of another interface, the host would send later commands out of a port the camera was not
    // seen on.
    const auto via = std::find_if(answeredOn.begin(), answeredOn.end(), [&](const auto& entry) {
        return hostnet::InSubnet(persistent.ip, entry.address, entry.mask);
    });
    if (via == answeredOn.end()) {
        return reporter.Refuse(
            ExitStatus::NotDone,
            "--set-first: " + Dotted(persistent.ip) + " is not in the subnet of an interface " +
                CameraText({camera.ack.ip, camera.ack.mac}) + " answers on (" +
                SubnetsText(answeredOn) + "); give it an address there first: vantrel-cli set " +
                MacText(camera.ack.mac) + " IP MASK");
    }
    gvcp::CommandChannel channel(SettingsFor(environment, kSetWait, *via));
    std::vector<operations::CommandCopyNotSent> notSent;
    const operations::PlannedCamera planned{
        0, {camera.ack.mac, persistent.ip, persistent.mask, persistent.gateway}};
    operations::SetOutcome outcome =
        operations::AddressOne(channel, planned, notSent, host.interfaces);
    // Copies that could not be sent are warned of before the outcome is judged, so the warnings
    // appear on failure too.
    reporter.Warn(CommandWarnings(notSent, host.interfaces));
    // A command that never left the host is a system error. A refusal by the camera or a missing
    // answer is reported below as not done.
    if (outcome.kind == operations::SetOutcome::Kind::NotSent) {
        return reporter.Refuse(ExitStatus::SystemError, "--set-first: " + NotSentText(outcome));
    }
    if (outcome.kind != operations::SetOutcome::Kind::Done) {
        const std::string why = outcome.kind == operations::SetOutcome::Kind::Refused
                                    ? "refused with " + StatusText(outcome.status)
                                    : "no answer within " + std::to_string(kSetWait.count()) + " ms";
        return reporter.Refuse(ExitStatus::NotDone, "--set-first: the static address " +
                                                        Dotted(persistent.ip) + " for " +
                                                        MacText(camera.ack.mac) + ": " + why);
    }
    return outcome;
}

struct Located {
    CameraAt camera;
    std::optional<operations::SetOutcome> setFirst;
};

// The camera the command works on, reachable from one of the host's subnets.
std::variant<Located, ExitStatus> Locate(const Target& target, const operations::Host& host,
                                         const Environment& environment,
                                         std::chrono::milliseconds wait, const SetFirst& setFirst,
                                         Reporter& reporter) {
    if (const auto* address = std::get_if<platform::Ipv4Value>(&target);
        address && (SubnetHolding(*address, host) != nullptr || !setFirst.asked)) {
        if (SubnetHolding(*address, host) == nullptr) {
            return reporter.Refuse(
                ExitStatus::NotDone,
                Dotted(*address) + " is not in the subnet of any interface (" + Subnets(host) +
                    "); give the camera an address there first: vantrel-cli set MAC IP MASK");
        }
        return Located{CameraAt{*address, std::nullopt}, std::nullopt};
    }
    const auto found = FindByDiscovery(target, host, environment, wait, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&found)) {
        return *refused;
    }
    const operations::ScannedCamera& camera = std::get<operations::ScannedCamera>(found);
    const CameraAt at{camera.ack.ip, camera.ack.mac};
    // A camera that can already be reached keeps its address, even with --set-first; the result
    // then carries no set outcome.
    if (SubnetHolding(camera.ack.ip, host) != nullptr) {
        return Located{at, std::nullopt};
    }
    if (!setFirst.asked) {
        return reporter.Refuse(
            ExitStatus::NotDone,
            CameraText(at) + " is not reachable: its address is in the subnet of no interface (" +
                Subnets(host) + "); give it an address there first: vantrel-cli set " +
                MacText(camera.ack.mac) + " IP MASK" +
                (setFirst.persistent ? ", or run config again with --set-first" : ""));
    }
    const auto set = SetFirstStep(camera, *setFirst.persistent, host, environment, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&set)) {
        return *refused;
    }
    // From here on the camera is at its new address, so the one from the discovery must not be
    // used for the register client.
    return Located{CameraAt{setFirst.persistent->ip, camera.ack.mac}, std::get<operations::SetOutcome>(set)};
}

// Some cameras leave their MAC registers at zero: they say nothing there.
bool Stated(const gvcp::MacAddress& mac) { return mac != gvcp::MacAddress{}; }

// Whether the camera at `camera`'s address is the one asked for, by what its MAC registers
// read; a refusal is reported and its status returned.
std::optional<ExitStatus> CheckIdentity(const CameraAt& camera,
                                        const gvcp::CommandResult<gvcp::MacAddress>& mac,
                                        Reporter& reporter) {
    using Command = gvcp::CommandOutcome::Kind;
    if (mac.outcome.kind == Command::Stopped) {
        return reporter.Refuse(ExitStatus::Interrupted,
                               "interrupted before anything was sent to " + CameraText(camera));
    }
    if (!mac.Done()) {
        // A send that failed is the host's trouble, other failures are the camera's. Without an
        // answer nothing is known of the registers in particular, so they are named for the other
        // outcomes alone.
        return reporter.Refuse(
            mac.outcome.kind == Command::SendFailed ? ExitStatus::SystemError : ExitStatus::NotDone,
            CameraText(camera) + ": " + CommandOutcomeText(mac.outcome) +
                (mac.outcome.kind == Command::NoAnswer ? "" : " (its MAC registers)"));
    }
    // Two MACs are needed for a comparison. A target given as a reachable address brings none, and
    // registers at zero state none; in both cases the camera is accepted as it is.
    if (camera.mac && Stated(mac.value) && mac.value != *camera.mac) {
        return reporter.Refuse(
            ExitStatus::NotDone,
            "the device answering at " + Dotted(camera.ip) + " is " + MacText(mac.value) +
                ", not " + MacText(*camera.mac) +
                ": two devices may share the address; give each its own address first: "
                "vantrel-cli set MAC IP MASK; nothing was written");
    }
    return std::nullopt;
}

// What the three commands do before they talk to the camera: the target checked, the host and
// the wait read, the camera located; then a register client for it, and the camera's MAC read
// from its registers, checked against the one the discovery saw.
struct Prepared {
    Located located;
    std::optional<gvcp::MacAddress> stated;  // as the MAC registers state it, checked again later
    // Held by pointer so that the client can be handed on inside Prepared, which can therefore be
    // moved but not copied.
    std::unique_ptr<gvcp::RegisterClient> client;
};

// The order matters: what can be refused from the command line and the host's interfaces is
// refused before Locate, the first step that sends to the network and, with --set-first, changes a
// camera. The client is opened last, for the address Locate settled on.
std::variant<Prepared, ExitStatus> Prepare(const std::string& targetText,
                                           const std::optional<std::string>& interfaceName,
                                           const std::optional<std::string>& waitText,
                                           const SetFirst& setFirst,
                                           const Environment& environment, Reporter& reporter) {
    const auto target = CheckTarget(targetText);
    if (const auto* refusal = RefusalOf(target)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    const auto prepared = PrepareToSend(environment, waitText, kScanWait, interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    const auto& [wait, host] = std::get<Preparation>(prepared);
    if (const auto refusal = TargetOnHostRefusal(std::get<Target>(target), host.interfaces)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    // Checked whenever a persistent address is given, with or without --set-first, since the
    // camera would end up with it either way. It has to precede Locate, which may assign the
    // address.
    if (setFirst.persistent) {
        if (const auto refusal = HostAddressRefusal(setFirst.persistent->ip, host.interfaces)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
    }
    const auto located =
        Locate(std::get<Target>(target), host, environment, wait, setFirst, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&located)) {
        return *refused;
    }
    Located camera = std::get<Located>(located);
    auto client = std::make_unique<gvcp::RegisterClient>(
        RegisterClientFor(camera.camera.ip, environment));
    if (!client->OpenStatus()) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "cannot open a socket: " + client->OpenStatus().Text());
    }
    // A read needs no control: the camera says who it is before anything is asked of it.
    const auto mac = gvcp::ReadDeviceMac(*client);
    if (const auto refused = CheckIdentity(camera.camera, mac, reporter)) {
        return *refused;
    }
    // Kept apart from the MAC in `camera`, which may come from the discovery. Later checks read
    // the registers again, so they must compare with what the registers said; a zero reading
    // leaves this empty.
    const std::optional<gvcp::MacAddress> stated =
        Stated(mac.value) ? std::optional(mac.value) : std::nullopt;
    // The registers win over the discovery. If they state nothing, the MAC the discovery saw, if
    // there is one, stays for the messages and the output.
    camera.camera.mac = stated ? stated : camera.camera.mac;
    return Prepared{camera, stated, std::move(client)};
}

// Said at once on Ctrl+C, since the write-back may take a moment.
std::function<void()> Stopping(Reporter& reporter) {
    // The returned function holds a reference to the reporter, which must still exist when the
    // function is called.
    return [&reporter] {
        reporter.Warn({"stopping: putting back what was written, then giving control back "
                       "(Ctrl+C again leaves the camera as it is)"});
    };
}

}  // namespace

ExitStatus RunInfo(const InfoRequest& request, const Environment& environment, Reporter& reporter) {
    const auto prepared = Prepare(request.target, request.interfaceName, request.wait, {},
                                  environment, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    const Prepared& camera = std::get<Prepared>(prepared);
    // The pointer is const through `camera`, but the client it points to is not, so the client can
    // be used for reading. It belongs to `prepared`, which has to stay alive meanwhile.
    gvcp::RegisterClient& client = *camera.client;
    InfoResult result{camera.located.camera, gvcp::ReadCameraInfo(client)};
    // The IP capability reading stands for the whole here: when the camera counts as unreachable,
    // its outcome gives both the status and the message.
    if (!result.info.reachable) {
        return reporter.Refuse(result.info.ipCapability.outcome.kind ==
                                       gvcp::CommandOutcome::Kind::SendFailed
                                   ? ExitStatus::SystemError
                                   : ExitStatus::NotDone,
                               CameraText(result.camera) + ": " +
                                   CommandOutcomeText(result.info.ipCapability.outcome));
    }
    // The same camera to the end: the address may have led elsewhere meanwhile.
    if (const auto refused =
            CheckIdentity({result.camera.ip, camera.stated}, gvcp::ReadDeviceMac(client), reporter)) {
        return *refused;
    }
    // The result is written in either case; AnythingRead decides just the exit status.
    reporter.Write(InfoText(result), InfoJson(result));
    return gvcp::AnythingRead(result.info) ? ExitStatus::Done : ExitStatus::NotDone;
}

ExitStatus RunConfig(const ConfigRequest& request, const Environment& environment,
                     Reporter& reporter) {
    // Counts the modes asked for, and exactly one must remain. --dhcp with --persistent gives 2
    // and none of them gives 0, and both are refused with the same message.
    const int modes = (request.persistent.empty() ? 0 : 1) + (request.dhcp ? 1 : 0) +
                      (request.linkLocalOnly ? 1 : 0);
    if (modes != 1) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "config needs one of --persistent IP MASK, --dhcp or --link-local-only");
    }
    // After the count above, an empty `persistent` means --dhcp or --link-local-only, neither of
    // which takes an address from the person.
    if (request.gateway && request.persistent.empty()) {
        return reporter.Refuse(ExitStatus::BadInput, "--gateway goes with --persistent");
    }
    if (request.setFirst && request.persistent.empty()) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "--set-first goes with --persistent, whose address the camera "
                               "takes at once; otherwise give it an address with vantrel-cli set");
    }
    ConfigResult result;
    SetFirst setFirst{request.setFirst, std::nullopt};
    if (request.persistent.empty()) {
        result.request.mode = request.dhcp ? gvcp::IpMode::Dhcp : gvcp::IpMode::LinkLocalOnly;
    } else {
        // A view of the request's own text, not a copy, so the request has to outlive the check.
        const std::optional<std::string_view> gateway =
            request.gateway ? std::optional<std::string_view>(*request.gateway) : std::nullopt;
        // Reads two entries though just emptiness was tested above: whoever fills the request must
        // give the IP and the mask together.
        const auto checked = CheckAddressing(request.persistent[0], request.persistent[1], gateway);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        const operations::Addressing& addressing = std::get<operations::Addressing>(checked);
        result.request = {gvcp::IpMode::Persistent, addressing.ip, addressing.mask,
                          addressing.gateway};
        // Filled even without --set-first. Prepare then still compares the address with the host's
        // own, and Locate can suggest the option; `asked` alone decides whether the address is set
        // first.
        setFirst.persistent = addressing;
    }

    const auto prepared = Prepare(request.target, request.interfaceName, request.wait, setFirst,
                                  environment, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    const Prepared& camera = std::get<Prepared>(prepared);
    result.camera = camera.located.camera;
    // Empty when no static address had to be given; otherwise the outcome of that step goes into
    // the output along with the configuration.
    result.setFirst = camera.located.setFirst;
    gvcp::RegisterClient& client = *camera.client;
    // The MAC from the registers goes along as the identity to expect, empty if they read zero.
    // Ctrl+C is handled through StopsFor, which gets the message to show while the write is being
    // undone.
    result.outcome = gvcp::ApplyIpConfiguration(client, result.request, camera.stated,
                                                StopsFor(environment, Stopping(reporter)));
    WarnIfNotReleased(result.outcome, reporter);
    // Written whatever the outcome, so a failed or stopped change is described as well; the exit
    // status tells success from failure.
    reporter.Write(ConfigText(result), ConfigJson(result));
    return ExitStatusOf(result.outcome);
}

ExitStatus RunName(const NameRequest& request, const Environment& environment, Reporter& reporter) {
    // The name is checked before Prepare, so a name that cannot be stored is refused without any
    // traffic.
    if (const auto refusal = UserDefinedNameRefusal(request.name)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    const auto prepared = Prepare(request.target, request.interfaceName, request.wait, {},
                                  environment, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    const Prepared& camera = std::get<Prepared>(prepared);
    gvcp::RegisterClient& client = *camera.client;
    // The write happens while the result is being built, so the lines below already describe a
    // finished attempt, successful or not.
    NameResult result{camera.located.camera, request.name,
                      gvcp::WriteUserDefinedName(client, request.name, camera.stated,
                                                 StopsFor(environment, Stopping(reporter)))};
    WarnIfNotReleased(result.outcome, reporter);
    reporter.Write(NameText(result), NameJson(result));
    return ExitStatusOf(result.outcome);
}

}  // namespace cli

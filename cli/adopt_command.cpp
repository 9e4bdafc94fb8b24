#include "cli/adopt_command.h"

#include "operations/adopt_plan.h"
#include "operations/adopt_probing.h"
#include "cli/operation_words.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/validation.h"
#include "gvcp/camera_settings.h"
#include "gvcp/register_client.h"

#include <algorithm>
#include <cerrno>

namespace cli {
namespace {

std::string RangeText(const operations::AddressRange& range) {
    return Dotted(range.first) + "-" + Dotted(range.last);
}

std::string SubnetsOf(const std::string& name, const std::vector<platform::Ipv4Interface>& host) {
    std::string subnets;
    for (const platform::Ipv4Interface& entry : host) {
        if (entry.name == name && entry.broadcast) {
            subnets += (subnets.empty() ? "" : ", ") + SubnetText(entry.address, entry.mask);
        }
    }
    return subnets;
}

std::string RefusalText(const operations::PlanError& error, const std::vector<platform::Ipv4Interface>& host) {
    switch (error.refusal) {
        case operations::PlanRefusal::NoInterface:
            return "no interface of the host is up and can broadcast";
        case operations::PlanRefusal::UnknownInterface:
            return "no interface " + Quoted(error.interfaceName) + " that is up and can broadcast";
        case operations::PlanRefusal::EmptyRange:
            return "--range " + RangeText(error.range) + " is empty: its first address comes after "
                   "its last";
        case operations::PlanRefusal::RangeOutsideSubnet:
            return error.interfaceName.empty()
                       ? "--range " + RangeText(error.range) +
                             " lies inside the subnet of no interface (see vantrel-cli interfaces)"
                       : "--range " + RangeText(error.range) + " lies outside the subnet of " +
                             error.interfaceName + " (" + SubnetsOf(error.interfaceName, host) + ")";
        case operations::PlanRefusal::TooFewAddresses:
            return error.interfaceName + ": " + std::to_string(error.needed) +
                   (error.needed == 1 ? " camera" : " cameras") + " to adopt, but only " +
                   std::to_string(error.available) +
                   (error.available == 1 ? " free address in " : " free addresses in ") +
                   RangeText(error.range) + "; no camera was changed";
        case operations::PlanRefusal::StillAnswered:
            return error.interfaceName + ": something on the link answered for every address " +
                   "offered, in " + std::to_string(operations::kMostProbeRounds) +
                   " rounds of ARP probes (a device answering for all addresses?); no camera was "
                   "changed. Give another --range, or --no-probe";
    }
    return "no plan";
}

std::string ProbeFailureText(const hostnet::LinkProbeFailure& failure,
                             const std::vector<platform::Ipv4Interface>& host) {
    const std::string name = InterfaceName(failure.interfaceIndex, host);
    std::string why;
    if (failure.unsupported) {
        why = "this system gives vantrel-cli no packet socket to send them from";
    } else if (failure.notEthernet) {
        why = name + " has no Ethernet address";
    } else if (failure.status.ErrorNumber() == EPERM || failure.status.ErrorNumber() == EACCES) {
        why = "a packet socket needs CAP_NET_RAW (" + failure.status.Text() +
              "); run as root or with that capability";
    } else {
        why = failure.status.Text();
    }
    return "cannot probe the link of " + name + " for addresses in use: " + why +
           ". Nothing was sent; give --no-probe to adopt without the probe";
}

std::vector<operations::FoundCamera> FoundCameras(const std::vector<operations::ScannedCamera>& scanned) {
    std::vector<operations::FoundCamera> cameras;
    for (const operations::ScannedCamera& camera : scanned) {
        operations::FoundCamera found{camera.ack.mac, camera.ack.ip, camera.ack.mask, {}};
        for (const operations::SeenOn& seen : camera.seenOn) {
            found.interfaces.push_back(seen.index);
        }
        cameras.push_back(std::move(found));
    }
    return cameras;
}

// What became of each camera: the scan after has the last word, the acknowledge the first;
// without that scan (`after` none), an acknowledge is all there is.
AdoptOutcome OutcomeOf(const operations::Adoption& adoption, const operations::SetOutcome& set,
                       const std::optional<std::vector<operations::ScannedCamera>>& after) {
    if (set.stopped) {
        return {AdoptOutcome::Kind::Stopped, set.status, {}, std::nullopt};
    }
    const bool seen = after && std::any_of(after->begin(), after->end(), [&](const operations::ScannedCamera& camera) {
        return camera.ack.mac == adoption.camera.mac && camera.ack.ip == adoption.newAddress;
    });
    if (seen) {
        return {AdoptOutcome::Kind::Adopted, gvcp::Status::Success, {}, std::nullopt};
    }
    switch (set.kind) {
        case operations::SetOutcome::Kind::Done:
            return {after ? AdoptOutcome::Kind::NotSeen : AdoptOutcome::Kind::Acknowledged,
                    set.status, {}, std::nullopt};
        case operations::SetOutcome::Kind::Refused:
            return {AdoptOutcome::Kind::Refused, set.status, {}, std::nullopt};
        case operations::SetOutcome::Kind::NoAnswer:
            return {AdoptOutcome::Kind::NoAnswer, set.status, {}, std::nullopt};
        case operations::SetOutcome::Kind::NotSent: break;
    }
    return {AdoptOutcome::Kind::NotSent, set.status, NotSentText(set), std::nullopt};
}

// Stores the new address in a camera that now answers at it, as config --persistent does.
gvcp::SettingOutcome StorePersistent(const operations::Adoption& adoption, const Environment& environment) {
    gvcp::RegisterClient client(RegisterClientFor(adoption.newAddress, environment));
    if (!client.OpenStatus()) {
        gvcp::SettingOutcome outcome;
        outcome.kind = gvcp::SettingOutcome::Kind::Failed;
        outcome.command = {gvcp::CommandOutcome::Kind::SendFailed, gvcp::Status::Success,
                           client.OpenStatus()};
        return outcome;
    }
    return gvcp::ApplyIpConfiguration(
        client, {gvcp::IpMode::Persistent, adoption.newAddress, adoption.newMask, 0},
        adoption.camera.mac, StopsFor(environment));
}

// The worst of what became of the cameras: a system error, then an interruption, then a camera
// left as it was. A dry run ends as the real run would before its first command.
ExitStatus ExitStatusOf(const AdoptResult& result, bool checkFailed) {
    bool systemError = checkFailed;
    bool interrupted = result.stopped;
    bool notDone = !result.plan.sharedMac.empty() ||
                   std::any_of(result.inUse.begin(), result.inUse.end(),
                               [](const operations::InUseCheck& check) { return check.LeavesAlone(); });
    for (const AdoptOutcome& outcome : result.outcomes) {
        const ExitStatus status = outcome.kind == AdoptOutcome::Kind::NotSent ? ExitStatus::SystemError
                                  : outcome.kind != AdoptOutcome::Kind::Adopted ? ExitStatus::NotDone
                                  : outcome.persistent ? cli::ExitStatusOf(*outcome.persistent)
                                                       : ExitStatus::Done;
        systemError = systemError || status == ExitStatus::SystemError;
        interrupted = interrupted || status == ExitStatus::Interrupted;
        notDone = notDone || status == ExitStatus::NotDone;
    }
    return systemError   ? ExitStatus::SystemError
           : interrupted ? ExitStatus::Interrupted
           : notDone     ? ExitStatus::NotDone
                         : ExitStatus::Done;
}

// The static-address commands of the cameras to move, one interface after another: each
// leaves only through the interface its camera answered on, so that a device with the same MAC
// on another link stays as it is. One outcome per adoption; those left alone are not sent.
std::vector<operations::SetOutcome> AddressEachByItsInterface(const AdoptResult& result,
                                                  const Environment& environment, const operations::Host& host,
                                                  std::vector<std::string>& warnings) {
    const std::vector<operations::Adoption>& adoptions = result.plan.adoptions;
    std::vector<operations::SetOutcome> outcomes(adoptions.size());
    std::vector<bool> done(adoptions.size(), false);
    for (std::size_t first = 0; first < adoptions.size(); ++first) {
        if (done[first]) {
            continue;
        }
        const platform::InterfaceIndex index = adoptions[first].interfaceIndex;
        std::vector<std::size_t> members;
        std::vector<operations::PlannedCamera> assignments;
        for (std::size_t i = first; i < adoptions.size(); ++i) {
            if (adoptions[i].interfaceIndex != index) {
                continue;
            }
            done[i] = true;
            if (!result.inUse[i].LeavesAlone()) {
                members.push_back(i);
                assignments.push_back(operations::PlannedCamera{
                    0, operations::Assignment{adoptions[i].camera.mac, adoptions[i].newAddress,
                                  adoptions[i].newMask, 0}});
            }
        }
        if (members.empty()) {
            continue;
        }
        const auto entry = std::find_if(host.interfaces.begin(), host.interfaces.end(),
                                        [index](const auto& e) { return e.index == index; });
        std::vector<operations::CommandCopyNotSent> notSent;
        const std::vector<operations::SetOutcome> sent = operations::AddressAll(
            assignments, SettingsFor(environment, kSetWait, *entry),
            std::min(environment.parallelSets, assignments.size()), notSent, host.interfaces);
        const std::vector<std::string> words = CommandWarnings(notSent, host.interfaces);
        warnings.insert(warnings.end(), words.begin(), words.end());
        for (std::size_t k = 0; k < members.size(); ++k) {
            outcomes[members[k]] = sent[k];
        }
    }
    return outcomes;
}

}  // namespace

ExitStatus RunAdopt(const AdoptRequest& request, const Environment& environment,
                    Reporter& reporter) {
    // Every value, the interface and the range are checked before anything is sent.
    std::optional<operations::AddressRange> range;
    if (request.range) {
        range = operations::ParseAddressRange(*request.range);
        if (!range) {
            return reporter.Refuse(ExitStatus::BadInput,
                                   "--range " + Quoted(*request.range) +
                                       " is not FIRST-LAST, two dotted IPv4 addresses");
        }
    }
    const auto prepared = PrepareToSend(environment, request.wait, kScanWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    const auto& [wait, host] = std::get<Preparation>(prepared);
    if (const auto reasons = CannotBroadcast(host); !reasons.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, reasons);
    }
    operations::PlanInput input{host.interfaces, {}, request.interfaceName, range, {}};
    const auto scope = operations::InterfacesInScope(input);
    if (const auto* error = std::get_if<operations::PlanError>(&scope)) {
        return reporter.Refuse(ExitStatus::BadInput, RefusalText(*error, host.interfaces));
    }

    AdoptResult result;
    result.persistent = request.persistent;
    result.dryRun = request.dryRun;
    result.probed = !request.noProbe;
    result.setWait = kSetWait;
    operations::LinkProber prober;
    if (result.probed) {
        auto opening = environment.openLinkProbes(
            std::get<std::vector<platform::InterfaceIndex>>(scope), environment.stopRequested);
        if (const auto* failure = std::get_if<hostnet::LinkProbeFailure>(&opening)) {
            return reporter.Refuse(ExitStatus::SystemError,
                                   ProbeFailureText(*failure, host.interfaces));
        }
        prober = std::get<operations::LinkProber>(std::move(opening));
    }

    const Discovery before = Discover(environment, host, wait, std::nullopt);
    if (!before.notSent.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, before.notSent);
    }
    reporter.Warn(before.result.warnings);
    if (before.stopped) {
        return reporter.Refuse(ExitStatus::Interrupted, "stopped during the scan; no camera was changed");
    }
    if (!before.receiveStatus) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "the list of cameras is incomplete; no camera was changed");
    }
    input.cameras = FoundCameras(before.result.cameras);
    operations::ProbedPlan probed = operations::PlanWithProbes(input, prober, environment.stopRequested);
    if (probed.stopped) {
        return reporter.Refuse(ExitStatus::Interrupted,
                               "stopped during the ARP probe; no camera was changed");
    }
    if (!probed.probeStatus) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "the ARP probe failed: " + probed.probeStatus.Text() +
                                   "; no camera was changed");
    }
    if (const auto* error = std::get_if<operations::PlanError>(&probed.plan)) {
        return reporter.Refuse(ExitStatus::BadInput, RefusalText(*error, host.interfaces));
    }
    result.plan = std::get<operations::AdoptPlan>(std::move(probed.plan));
    result.answered = std::move(probed.answered);

    // Every camera about to move is asked first whether another application uses it.
    const operations::InUseContext context{environment.channel.destinationPort, environment.registerTryWindow,
                               environment.registerTries, environment.openPathByMac,
                               environment.stopRequested};
    for (const operations::Adoption& adoption : result.plan.adoptions) {
        auto check = operations::CheckInUse(adoption, operations::PathFor(adoption, host.interfaces),
                                host.interfaces, context);
        if (!check) {
            return reporter.Refuse(ExitStatus::Interrupted,
                                   "stopped while asking the cameras whether they are in use; no "
                                   "camera was changed");
        }
        result.inUse.push_back(std::move(*check));
    }

    const bool anyToMove = std::any_of(result.inUse.begin(), result.inUse.end(),
                                       [](const operations::InUseCheck& check) { return !check.LeavesAlone(); });
    if (request.dryRun || !anyToMove) {
        if (!request.dryRun) {
            result.outcomes.assign(result.plan.adoptions.size(),
                                   AdoptOutcome{AdoptOutcome::Kind::LeftAlone, gvcp::Status::Success,
                                                {}, std::nullopt});
        }
        reporter.Write(AdoptText(result), AdoptJson(result));
        return ExitStatusOf(result, false);
    }

    const std::vector<operations::SetOutcome> sets = AddressEachByItsInterface(result, environment, host, result.warnings);
    const bool stopped = environment.stopRequested && environment.stopRequested();
    std::optional<std::vector<operations::ScannedCamera>> seenAfter;
    bool checkFailed = false;
    if (!stopped) {
        Discovery after = Discover(environment, host, wait, std::nullopt);
        for (const std::string& reason : after.notSent) {
            result.warnings.push_back("no scan checks the new addresses: " + reason);
        }
        result.warnings.insert(result.warnings.end(), after.result.warnings.begin(),
                               after.result.warnings.end());
        checkFailed = !after.notSent.empty() || !after.receiveStatus;
        if (!after.stopped) {
            seenAfter = std::move(after.result.cameras);
        }
    }
    result.stopped = stopped || !seenAfter;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const operations::Adoption& adoption = result.plan.adoptions[i];
        if (result.inUse[i].LeavesAlone()) {
            result.outcomes.push_back(
                {AdoptOutcome::Kind::LeftAlone, gvcp::Status::Success, {}, std::nullopt});
            continue;
        }
        AdoptOutcome outcome = OutcomeOf(adoption, sets[i], seenAfter);
        if (request.persistent && outcome.kind == AdoptOutcome::Kind::Adopted) {
            if (environment.stopRequested && environment.stopRequested()) {
                result.stopped = true;
            } else {
                outcome.persistent = StorePersistent(adoption, environment);
                WarnIfNotReleased(*outcome.persistent, reporter);
            }
        }
        result.outcomes.push_back(std::move(outcome));
    }

    reporter.Warn(result.warnings);
    reporter.Write(AdoptText(result), AdoptJson(result));
    return ExitStatusOf(result, checkFailed);
}

}  // namespace cli

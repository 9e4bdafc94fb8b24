/*
 * Moves cameras to new addresses in two phases that share one AdoptResult. PlanAdopt scans the
 * network, builds a plan with the help of link probes and checks whether each camera to be moved
 * is in use, ending early with a refusal when a step fails or is stopped. CarryOutAdoption takes
 * that result, sends the commands interface by interface, scans again, judges each camera by what
 * the second scan saw and, if asked, stores the new address persistently. The plan's adoptions,
 * the in-use checks and the outcomes are parallel lists, matched by index, so a result that
 * carries a refusal must not be passed on to the second phase.
 */
#include "operations/adopt.h"

#include "gvcp/register_client.h"
#include "platform/net/host_facts.h"

#include <algorithm>

namespace operations {
namespace {

std::vector<FoundCamera> FoundCameras(const std::vector<ScannedCamera>& scanned) {
    std::vector<FoundCamera> cameras;
    for (const ScannedCamera& camera : scanned) {
        FoundCamera found{camera.ack.mac, camera.ack.ip, camera.ack.mask, {}, camera.ack.gateway};
        for (const SeenOn& seen : camera.seenOn) {
            found.interfaces.push_back(seen.index);
        }
        cameras.push_back(std::move(found));
    }
    return cameras;
}

// What became of each camera: the scan after has the last word, the acknowledge the first;
// without that scan (`after` none), an acknowledge is all there is.
AdoptOutcome OutcomeOf(const Adoption& adoption, const SetOutcome& set,
                       const std::optional<std::vector<ScannedCamera>>& after) {
    // A camera whose command was held back by a stop is reported as such here, before judging,
    // which would otherwise count it among the commands not sent.
    if (set.stopped) {
        return {AdoptOutcome::Kind::Stopped, set.status, {}, std::nullopt, {}, {}};
    }
    SetOutcome judged = set;
    // Judging compares the scan with the planned address and mask; the gateway is 0, as in the
    // command that was sent.
    judged.assignment = Assignment{adoption.camera.mac, adoption.newAddress, adoption.newMask, 0};
    const CheckedSet checked = JudgeSets({judged}, after).front();
    AdoptOutcome outcome{AdoptOutcome::Kind::NotSent, set.status, {}, std::nullopt,
                         checked.seenAt, checked.sharesWith};
    switch (checked.kind) {
        case CheckedSet::Kind::Done:
        case CheckedSet::Kind::DoneWithoutAck:
            // With or without an acknowledge, being seen alone at the new address counts as
            // adopted, and the status is set to match.
            outcome.kind = AdoptOutcome::Kind::Adopted;
            outcome.status = gvcp::Status::Success;
            break;
        case CheckedSet::Kind::Shares: outcome.kind = AdoptOutcome::Kind::SharesAddress; break;
        case CheckedSet::Kind::NotSeen: outcome.kind = AdoptOutcome::Kind::NotSeen; break;
        case CheckedSet::Kind::Unchecked: outcome.kind = AdoptOutcome::Kind::Acknowledged; break;
        case CheckedSet::Kind::Refused: outcome.kind = AdoptOutcome::Kind::Refused; break;
        case CheckedSet::Kind::NoAnswer: outcome.kind = AdoptOutcome::Kind::NoAnswer; break;
        // The kind is NotSent from the start; the whole SetOutcome is kept because it holds the
        // system's failure and whether the send or the wait failed.
        case CheckedSet::Kind::NotSent: outcome.sent = set; break;
    }
    return outcome;
}

// Stores the new address in a camera that now answers at it, as a persistent configuration.
gvcp::SettingOutcome StorePersistent(const Adoption& adoption, const AdoptSettings& settings) {
    // The client talks to the new address, so this works only once the camera has been seen there.
    gvcp::RegisterClient client(
        RegisterClientFor(adoption.newAddress, settings.registers, settings.steering));
    if (!client.OpenStatus()) {
        gvcp::SettingOutcome outcome;
        outcome.kind = gvcp::SettingOutcome::Kind::Failed;
        // Nothing was exchanged with the camera, so the gvcp status is only a filler; the reason
        // is in the system status of the client.
        outcome.command = {gvcp::CommandOutcome::Kind::SendFailed, gvcp::Status::Success,
                           client.OpenStatus()};
        return outcome;
    }
    return gvcp::ApplyIpConfiguration(
        client, {gvcp::IpMode::Persistent, adoption.newAddress, adoption.newMask, 0},
        adoption.camera.mac, StopsFor(settings.steering));
}

// Tells the front end of each camera whose command is answered, across every interface.
class Counted : public Progress {
public:
    Counted(const Steering& steering, std::size_t total) : steering_(steering), total_(total) {}
    // The incoming event counts within a single AddressAll call, so it is ignored in favour of a
    // count kept across calls. With three cameras on one interface and two on another, the front
    // end hears 1 of 5 up to 5 of 5, not 1 of 3 and later 1 of 2. The count needs no lock of its
    // own: AddressAll holds one while reporting, and the calls follow one another.
    void Advanced(const ProgressEvent&) override {
        steering_.Report(ProgressEvent{Stage::Address, ++done_, total_});
    }

private:
    const Steering& steering_;
    std::size_t total_;
    std::size_t done_ = 0;
};

// The static-address commands of the cameras to move, one interface after another: each
// leaves only through the interface its camera answered on, so that a device with the same MAC
// on another link stays as it is. One outcome per adoption; those left alone are not sent.
std::vector<SetOutcome> AddressEachByItsInterface(AdoptResult& result, const Host& host,
                                                  const AdoptSettings& settings) {
    // Needs one in-use check per adoption, since `inUse` is read below with the indices of this
    // list.
    const std::vector<Adoption>& adoptions = result.plan.adoptions;
    std::vector<SetOutcome> outcomes(adoptions.size());
    std::vector<bool> done(adoptions.size(), false);
    Counted progress(settings.steering,
                     static_cast<std::size_t>(std::count_if(
                         result.inUse.begin(), result.inUse.end(),
                         [](const InUseCheck& check) { return !check.LeavesAlone(); })));
    // Each pass gathers all adoptions that share the interface of the first one not yet handled.
    // For interfaces 3, 5, 3 the first pass takes positions 0 and 2, the second takes 1, and
    // position 2 is then skipped.
    for (std::size_t first = 0; first < adoptions.size(); ++first) {
        if (done[first]) {
            continue;
        }
        const platform::InterfaceIndex index = adoptions[first].interfaceIndex;
        std::vector<std::size_t> members;
        std::vector<PlannedCamera> assignments;
        for (std::size_t i = first; i < adoptions.size(); ++i) {
            if (adoptions[i].interfaceIndex != index) {
                continue;
            }
            // Marked even when the camera is left alone, so that no later pass starts from it.
            done[i] = true;
            if (!result.inUse[i].LeavesAlone()) {
                members.push_back(i);
                assignments.push_back(PlannedCamera{
                    0, Assignment{adoptions[i].camera.mac, adoptions[i].newAddress,
                                  adoptions[i].newMask, 0}});
            }
        }
        if (members.empty()) {
            continue;
        }
        const auto entry = std::find_if(host.interfaces.begin(), host.interfaces.end(),
                                        [index](const auto& e) { return e.index == index; });
        // No more workers than cameras: a limit of 8 with 3 cameras opens 3 sockets. The call
        // returns only when its workers are done, so the next interface starts after this one has
        // finished.
        const std::vector<SetOutcome> sent = AddressAll(
            assignments,
            ChannelFor(settings.channel, settings.setWait, *entry, settings.steering.stopRequested),
            std::min(settings.parallelSets, assignments.size()), result.notSent, host.interfaces,
            gvcp::Collect::First, &progress);
        for (std::size_t k = 0; k < members.size(); ++k) {
            // Puts each outcome back at its adoption's position: with members 0 and 2, the second
            // result goes to outcomes[2].
            outcomes[members[k]] = sent[k];
        }
    }
    return outcomes;
}

}  // namespace

std::vector<platform::Ipv4Value> AddressesKnownToHost() {
    return platform::HostFacts().AddressesInUse();
}

AdoptResult PlanAdopt(const AdoptRequest& request, const AdoptSettings& settings) {
    const Host& host = request.host;
    const Steering& steering = settings.steering;
    AdoptResult result;
    result.persistent = request.persistent;
    result.dryRun = request.dryRun;
    result.probed = request.probe;
    result.setWait = settings.setWait;
    // The cameras stay empty until the scan below has run; the scope is worked out before that.
    PlanInput input{host.interfaces, {}, request.interfaceName, request.range, {}, {}};
    if (settings.addressesKnownToHost) {
        const std::vector<platform::Ipv4Value> known = settings.addressesKnownToHost();
        input.knownToHost.insert(known.begin(), known.end());
    }
    const auto scope = InterfacesInScope(input);
    if (const auto* error = std::get_if<PlanError>(&scope)) {
        result.refusal = AdoptResult::Refusal::OutOfScope;
        result.planError = *error;
        return result;
    }
    LinkProber prober;
    // Probing is opened before the scan, so that a host that cannot probe is refused before any
    // discovery goes out. Without probing, the prober stays empty and is passed on like that.
    if (result.probed) {
        auto opening = settings.openLinkProbes(
            std::get<std::vector<platform::InterfaceIndex>>(scope), steering.stopRequested);
        if (const auto* failure = std::get_if<hostnet::LinkProbeFailure>(&opening)) {
            result.refusal = AdoptResult::Refusal::NoLinkProbe;
            result.probeFailure = *failure;
            return result;
        }
        prober = std::get<LinkProber>(std::move(opening));
    }

    steering.Report(ProgressEvent{Stage::Scan, 0, 1});
    result.before = Discover(
        ChannelFor(settings.channel, settings.scanWait, host.only, steering.stopRequested), host,
        std::nullopt);
    const Discovery& before = *result.before;
    // A plan is made only from a scan that went out and ran to its end, since cameras it missed
    // would be missing from the plan's input too. The scan stays in the result with each of these
    // refusals.
    if (before.notSent != Discovery::NotSent::No) {
        result.refusal = AdoptResult::Refusal::ScanNotSent;
        return result;
    }
    if (before.stopped) {
        result.refusal = AdoptResult::Refusal::ScanStopped;
        return result;
    }
    if (!before.receiveStatus) {
        result.refusal = AdoptResult::Refusal::ScanIncomplete;
        return result;
    }
    steering.Report(ProgressEvent{Stage::Scan, 1, 1});
    input.cameras = FoundCameras(before.cameras);
    steering.Report(ProgressEvent{Stage::Probe, 0, 0});
    ProbedPlan probed = PlanWithProbes(input, prober, steering.stopRequested);
    if (probed.stopped) {
        result.refusal = AdoptResult::Refusal::ProbeStopped;
        return result;
    }
    if (!probed.probeStatus) {
        result.refusal = AdoptResult::Refusal::ProbeFailed;
        result.probeStatus = probed.probeStatus;
        return result;
    }
    if (const auto* error = std::get_if<PlanError>(&probed.plan)) {
        result.refusal = AdoptResult::Refusal::NoPlan;
        result.planError = *error;
        return result;
    }
    result.plan = std::get<AdoptPlan>(std::move(probed.plan));
    result.answered = std::move(probed.answered);

    // Every camera about to move is asked first whether another application uses it.
    const InUseContext context{settings.channel.destinationPort, settings.registers.tryWindow,
                               settings.registers.tries, settings.openPathByMac,
                               steering.stopRequested};
    const std::size_t adoptions = result.plan.adoptions.size();
    for (const Adoption& adoption : result.plan.adoptions) {
        // Reports the checks finished so far, before the next one starts: 0 of 3, 1 of 3, 2 of 3.
        steering.Report(ProgressEvent{Stage::InUseCheck, result.inUse.size(), adoptions});
        auto check = CheckInUse(adoption, PathFor(adoption, host.interfaces), host.interfaces,
                                context);
        // No value means the check was stopped. `inUse` is then shorter than the adoptions, and
        // the refusal keeps the plan from being carried out.
        if (!check) {
            result.refusal = AdoptResult::Refusal::InUseCheckStopped;
            return result;
        }
        result.inUse.push_back(std::move(*check));
    }

    return result;
}

AdoptResult CarryOutAdoption(AdoptResult planned, const Host& host, bool persistent,
                             const AdoptSettings& settings) {
    const Steering& steering = settings.steering;
    AdoptResult result = std::move(planned);
    result.persistent = persistent;
    result.dryRun = false;
    result.setWait = settings.setWait;
    // With nothing to move, which includes an empty plan, no command and no second scan go out;
    // each adoption still gets its outcome.
    const bool anyToMove = std::any_of(result.inUse.begin(), result.inUse.end(),
                                       [](const InUseCheck& check) { return !check.LeavesAlone(); });
    if (!anyToMove) {
        result.outcomes.assign(result.plan.adoptions.size(),
                               AdoptOutcome{AdoptOutcome::Kind::LeftAlone, gvcp::Status::Success,
                                            {}, std::nullopt, {}, {}});
        return result;
    }

    const std::vector<SetOutcome> sets = AddressEachByItsInterface(result, host, settings);
    // Asked once after the sends, so that one answer decides both on the second scan and on the
    // stopped mark. Without that scan, an acknowledged camera ends as Acknowledged, not Adopted.
    const bool stopped = steering.StopRequested();
    std::optional<std::vector<ScannedCamera>> seenAfter;
    if (!stopped) {
        steering.Report(ProgressEvent{Stage::CheckScan, 0, 1});
        result.after = Discover(
            ChannelFor(settings.channel, settings.scanWait, host.only, steering.stopRequested),
            host, std::nullopt);
        if (!result.after->stopped) {
            seenAfter = result.after->cameras;
        }
    }
    result.stopped = stopped || !seenAfter;
    std::size_t stored = 0;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const Adoption& adoption = result.plan.adoptions[i];
        if (result.inUse[i].LeavesAlone()) {
            result.outcomes.push_back(
                {AdoptOutcome::Kind::LeftAlone, gvcp::Status::Success, {}, std::nullopt, {}, {}});
            continue;
        }
        AdoptOutcome outcome = OutcomeOf(adoption, sets[i], seenAfter);
        // Storing is only for cameras seen alone at their new address: at a shared one, the
        // register commands could reach the other device.
        if (persistent && outcome.kind == AdoptOutcome::Kind::Adopted) {
            // A stop skips the store but not the loop, so that the remaining cameras still get
            // their outcomes. It marks the result as stopped only when there was something left to
            // store.
            if (steering.StopRequested()) {
                result.stopped = true;
            } else {
                // The first store reports 0 done; the total is given as 0 because the cameras to
                // store are not counted beforehand.
                steering.Report(ProgressEvent{Stage::Store, stored++, 0});
                outcome.persistent = StorePersistent(adoption, settings);
            }
        }
        result.outcomes.push_back(std::move(outcome));
    }
    return result;
}

AdoptResult Adopt(const AdoptRequest& request, const AdoptSettings& settings) {
    AdoptResult result = PlanAdopt(request, settings);
    // A dry run has gone through the scan, any probes and the in-use checks by now; only the
    // commands that change cameras are left out.
    if (result.refusal != AdoptResult::Refusal::None || request.dryRun) {
        return result;
    }
    return CarryOutAdoption(std::move(result), request.host, request.persistent, settings);
}

}  // namespace operations

/*
 * Guards address assignments with a look at the network before and after they are sent. Beforehand
 * a discovery shows which devices hold planned addresses, and link probes then ask about the
 * addresses of the cameras not refused by it; both add to one list of refusals that MaySend reads.
 * Afterwards a second discovery is matched with the send outcomes, and JudgeSets gives each camera
 * a verdict. A discovery that failed or was stopped is not used as evidence in either phase.
 */
#include "operations/address_check.h"

#include "hostnet/subnet.h"

#include <algorithm>
#include <map>

namespace operations {
namespace {

// Only the first interface the device was seen on is kept; without one the index stays 0 and the
// name empty.
SeenDevice SeenDeviceOf(const ScannedCamera& camera) {
    SeenDevice seen{camera.ack.mac, camera.ack.ip, camera.ack.mask, 0, {}};
    if (!camera.seenOn.empty()) {
        seen.interfaceIndex = camera.seenOn.front().index;
        seen.interfaceName = camera.seenOn.front().name;
    }
    return seen;
}

// The first device of another MAC than `mac` seen at `ip`.
const ScannedCamera* OtherAt(platform::Ipv4Value ip, const gvcp::MacAddress& mac,
                             const std::vector<ScannedCamera>& seen) {
    const auto found = std::find_if(seen.begin(), seen.end(), [&](const ScannedCamera& camera) {
        return camera.ack.ip == ip && camera.ack.mac != mac;
    });
    return found != seen.end() ? &*found : nullptr;
}

bool SeenAt(const gvcp::MacAddress& mac, platform::Ipv4Value ip,
            const std::vector<ScannedCamera>& seen) {
    return std::any_of(seen.begin(), seen.end(), [&](const ScannedCamera& camera) {
        return camera.ack.mac == mac && camera.ack.ip == ip;
    });
}

// The interfaces a broadcast of this host leaves by.
std::vector<platform::Ipv4Interface> SendingInterfaces(const Host& host) {
    // A chosen interface is taken as it is, without the test for a broadcast address that the
    // others have to pass.
    if (host.only) {
        return {*host.only};
    }
    std::vector<platform::Ipv4Interface> sending;
    std::copy_if(host.interfaces.begin(), host.interfaces.end(), std::back_inserter(sending),
                 [](const platform::Ipv4Interface& entry) { return entry.broadcast; });
    return sending;
}

// An index not in the host's list gives an empty name.
std::string NameOf(platform::InterfaceIndex index, const Host& host) {
    const auto found = std::find_if(host.interfaces.begin(), host.interfaces.end(),
                                    [&](const auto& entry) { return entry.index == index; });
    return found != host.interfaces.end() ? found->name : std::string();
}

}  // namespace

// A refusal needs only another MAC at the planned address, so it also falls on a camera that
// already sits there beside a second device. A holder that is itself planned to move elsewhere
// still counts, as the list shows the state before sending. With several holders the first seen is
// reported.
std::vector<AddressRefusal> RefuseHeldAddresses(const std::vector<PlannedCamera>& cameras,
                                                const std::vector<ScannedCamera>& before) {
    std::vector<AddressRefusal> refusals;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const Assignment& assignment = cameras[i].assignment;
        const ScannedCamera* holder = OtherAt(assignment.ip, assignment.mac, before);
        if (holder == nullptr) {
            continue;
        }
        AddressRefusal refusal{AddressRefusal::Kind::Held, cameras[i].line, assignment,
                               SeenDeviceOf(*holder), 0, {}};
        // The holder is to get an address this camera holds now: the two swap.
        const auto other = std::find_if(cameras.begin(), cameras.end(), [&](const auto& camera) {
            return camera.assignment.mac == holder->ack.mac &&
                   SeenAt(assignment.mac, camera.assignment.ip, before);
        });
        // Example: A at .10 is to get .11 and B at .11 is to get .10. For A the holder is B, and
        // B's planned .10 is where A was seen, so A's refusal becomes Swapped and names B's line.
        // B's turn gives the mirror image.
        if (other != cameras.end()) {
            refusal.kind = AddressRefusal::Kind::Swapped;
            refusal.otherLine = other->line;
        }
        refusals.push_back(std::move(refusal));
    }
    return refusals;
}

std::vector<ProbeTarget> ProbeTargets(const std::vector<PlannedCamera>& cameras,
                                      const std::vector<ScannedCamera>& before, const Host& host) {
    const std::vector<platform::Ipv4Interface> sending = SendingInterfaces(host);
    std::vector<ProbeTarget> targets;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const Assignment& assignment = cameras[i].assignment;
        // A camera already at its planned address would answer the probe itself and look like a
        // conflict.
        if (SeenAt(assignment.mac, assignment.ip, before)) {
            continue;
        }
        std::vector<platform::InterfaceIndex> indices;
        for (const platform::Ipv4Interface& entry : sending) {
            if (hostnet::InSubnet(assignment.ip, entry.address, entry.mask)) {
                indices.push_back(entry.index);
            }
        }
        if (indices.empty()) {
            for (const platform::Ipv4Interface& entry : sending) {
                indices.push_back(entry.index);
            }
        }
        // An interface with several addresses is listed once for each.
        std::sort(indices.begin(), indices.end());
        // std::unique removes only neighbouring repeats, which is why the sort comes first.
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        for (const platform::InterfaceIndex index : indices) {
            // The target stores a position in the vector passed in, so it is valid only with that
            // same vector.
            targets.push_back(ProbeTarget{i, index});
        }
    }
    return targets;
}

// Neither probed nor notProbed counts here: a link that could not be asked leaves sending allowed,
// and a caller that cares has to read those fields. A probe that began and then failed does block,
// through probeStatus.
bool CheckBeforeSending::MaySend() const {
    return before.notSent == Discovery::NotSent::No && before.receiveStatus && !stopped &&
           probeStatus && refusals.empty();
}

// Goes from the discovery to the probes and returns early with what is known so far. Each early
// return leaves its reason in the result: stopped, the discovery's own status, notProbed or
// probeStatus.
CheckBeforeSending CheckAddressesBeforeSending(const std::vector<PlannedCamera>& cameras,
                                               const Host& host,
                                               const AddressCheckSettings& settings) {
    CheckBeforeSending check;
    check.before = Discover(
        ChannelFor(settings.channel, settings.scanWait, host.only, settings.stopRequested), host,
        std::nullopt);
    if (check.before.stopped) {
        check.stopped = true;
        return check;
    }
    // Without a complete discovery an empty refusal list would mean nothing, so neither refusals
    // nor probes are worked out from it.
    if (check.before.notSent != Discovery::NotSent::No || !check.before.receiveStatus) {
        return check;
    }
    check.refusals = RefuseHeldAddresses(cameras, check.before.cameras);

    // A refused camera already has its conflict, and probing its address would only report the
    // holder a second time. The match is by MAC, so other plan entries for the same MAC drop out
    // too.
    std::vector<PlannedCamera> unrefused;
    for (const PlannedCamera& camera : cameras) {
        if (std::none_of(check.refusals.begin(), check.refusals.end(),
                         [&](const AddressRefusal& refusal) {
                             return refusal.assignment.mac == camera.assignment.mac;
                         })) {
            unrefused.push_back(camera);
        }
    }
    // Built from the filtered list, so target.camera below indexes unrefused and not cameras.
    const std::vector<ProbeTarget> targets = ProbeTargets(unrefused, check.before.cameras, host);
    if (targets.empty() || !settings.openLinkProbes) {
        // With no targets the check counts as done, since nothing was left to ask; with targets
        // but no way to open probes it counts as not done.
        check.probed = targets.empty();
        return check;
    }
    // Grouping lets the addresses for one interface share a single probe window instead of taking
    // one window each.
    std::map<platform::InterfaceIndex, std::vector<platform::Ipv4Value>> byInterface;
    for (const ProbeTarget& target : targets) {
        byInterface[target.interfaceIndex].push_back(unrefused[target.camera].assignment.ip);
    }
    std::vector<platform::InterfaceIndex> interfaces;
    for (const auto& entry : byInterface) {
        interfaces.push_back(entry.first);
    }
    // The interfaces are handed over together, so a link that cannot be opened ends the check
    // before the first probe call.
    auto opening = settings.openLinkProbes(interfaces, settings.stopRequested);
    if (const auto* failure = std::get_if<hostnet::LinkProbeFailure>(&opening)) {
        check.notProbed = *failure;
        return check;
    }
    // Refers into the variant, which therefore has to stay alive and unchanged through the loop.
    const LinkProber& probe = std::get<LinkProber>(opening);
    check.probed = true;
    for (const auto& [index, candidates] : byInterface) {
        const hostnet::ProbeResult found = probe(index, candidates);
        // Addresses found in the interrupted probe are dropped here, while refusals from earlier
        // interfaces remain; the stopped flag alone already keeps MaySend false.
        if (found.stopped) {
            check.stopped = true;
            return check;
        }
        if (!found.status) {
            check.probeStatus = found.status;
            return check;
        }
        // Leads from the answered addresses back to the cameras. A camera probed through two
        // interfaces gets a refusal for each one that answered, with that interface's name.
        for (const ProbeTarget& target : targets) {
            const PlannedCamera& camera = unrefused[target.camera];
            if (target.interfaceIndex == index && found.inUse.contains(camera.assignment.ip)) {
                check.refusals.push_back(AddressRefusal{AddressRefusal::Kind::Answered,
                                                        camera.line,
                                                        camera.assignment,
                                                        {},
                                                        0,
                                                        NameOf(index, host)});
            }
        }
    }
    return check;
}

// No value in after means there is no usable discovery, while an empty list means one that saw no
// cameras. The first leads to Unchecked for an acknowledged set, the second to NotSeen.
std::vector<CheckedSet> JudgeSets(const std::vector<SetOutcome>& sent,
                                  const std::optional<std::vector<ScannedCamera>>& after) {
    std::vector<CheckedSet> judged;
    for (const SetOutcome& outcome : sent) {
        CheckedSet checked;
        checked.sent = outcome;
        checked.checked = after.has_value();
        const Assignment& assignment = outcome.assignment;
        bool seenHere = false;
        if (after) {
            for (const ScannedCamera& camera : *after) {
                if (camera.ack.mac == assignment.mac) {
                    checked.seenAt.push_back(SeenDeviceOf(camera));
                    seenHere = seenHere || (camera.ack.ip == assignment.ip &&
                                            camera.ack.mask == assignment.mask);
                } else if (camera.ack.ip == assignment.ip) {
                    // Another MAC at the assigned address is recorded whether or not the camera
                    // itself turned up there.
                    checked.sharesWith.push_back(SeenDeviceOf(camera));
                }
            }
        }
        using Kind = CheckedSet::Kind;
        // The order of these tests decides the verdict. An outcome that was stopped or not sent
        // comes first, because whatever the discovery shows cannot be credited to it.
        if (outcome.stopped || outcome.kind == SetOutcome::Kind::NotSent) {
            checked.kind = Kind::NotSent;
        } else if (!after) {
            // With nothing observed, the verdict rests on the camera's reply alone.
            checked.kind = outcome.kind == SetOutcome::Kind::Done      ? Kind::Unchecked
                           : outcome.kind == SetOutcome::Kind::Refused ? Kind::Refused
                                                                       : Kind::NoAnswer;
        } else if (seenHere && !checked.sharesWith.empty()) {
            // Stands before the test for a refusal, so a conflict seen on the network is reported
            // even when the camera refused the command. It needs the camera itself at the address;
            // another device there alone is not sharing.
            checked.kind = Kind::Shares;
        } else if (outcome.kind == SetOutcome::Kind::Refused) {
            checked.kind = Kind::Refused;
        } else if (seenHere) {
            // The discovery can make up for a missing reply: a camera that did not acknowledge but
            // is seen with the assigned address and mask becomes DoneWithoutAck.
            checked.kind = outcome.kind == SetOutcome::Kind::Done ? Kind::Done
                                                                  : Kind::DoneWithoutAck;
        } else {
            // An acknowledgement without a matching sighting is not taken as success.
            checked.kind = outcome.kind == SetOutcome::Kind::Done ? Kind::NotSeen
                                                                  : Kind::NoAnswer;
        }
        judged.push_back(std::move(checked));
    }
    return judged;
}

CheckAfterSending CheckAddressesAfterSending(const std::vector<SetOutcome>& sent,
                                             const Host& host,
                                             const AddressCheckSettings& settings) {
    CheckAfterSending check;
    const bool anySent = std::any_of(sent.begin(), sent.end(), [](const SetOutcome& outcome) {
        return outcome.kind != SetOutcome::Kind::NotSent;
    });
    std::optional<std::vector<ScannedCamera>> seen;
    // The discovery is skipped when nothing was sent or a stop is already asked for. JudgeSets
    // still runs then, so each outcome gets its entry.
    if (anySent && !(settings.stopRequested && settings.stopRequested())) {
        check.after = Discover(
            ChannelFor(settings.channel, settings.scanWait, host.only, settings.stopRequested),
            host, std::nullopt);
        // A discovery cut short proves no camera absent.
        if (!check.after->stopped && check.after->notSent == Discovery::NotSent::No &&
            check.after->receiveStatus) {
            // Only a complete discovery is passed on for judging; an incomplete one stays in
            // check.after, where the caller can read how it ended.
            seen = check.after->cameras;
        }
    }
    check.cameras = JudgeSets(sent, seen);
    return check;
}

}  // namespace operations

/*
 * Finds one camera, makes sure the host can talk to it, and hands back an open register client
 * whose device has been checked against the camera meant. Reach goes straight to an address that
 * lies in a host subnet; otherwise it may look the camera up by a discovery and, if asked, move it
 * through SetFirst. Each step fills its part of Reached and the first refusal ends the work, so
 * the filled fields show how far it came. ReadInfo, StoreIpConfiguration and StoreName use the
 * client left in Reached, so they need a Reach without refusal.
 */
#include "operations/camera_reach.h"

#include "hostnet/subnet.h"

#include <algorithm>

namespace operations {
namespace {

// The host interface that holds `address` in its subnet.
const platform::Ipv4Interface* SubnetHolding(platform::Ipv4Value address, const Host& host) {
    // An interface that is down holds nothing. The pointer returned leads into host and is good
    // only as long as host is.
    const auto holds = [address](const platform::Ipv4Interface& entry) {
        return entry.up && hostnet::InSubnet(address, entry.address, entry.mask);
    };
    // With the host narrowed to one interface the others are not looked at, even if one of them
    // holds the address.
    if (host.only) {
        return holds(*host.only) ? &*host.only : nullptr;
    }
    const auto found = std::find_if(host.interfaces.begin(), host.interfaces.end(), holds);
    return found != host.interfaces.end() ? &*found : nullptr;
}

// Some cameras leave their MAC registers at zero: they say nothing there.
bool Stated(const gvcp::MacAddress& mac) { return mac != gvcp::MacAddress{}; }

// The camera found by a discovery, named by its MAC or its address; false with a refusal.
bool FindByDiscovery(const ReachRequest& request, const ReachSettings& settings, Reached& reached) {
    const Host& host = request.host;
    reached.discovery = Discover(ChannelFor(settings.channel, settings.scanWait, host.only,
                                            settings.steering.stopRequested),
                                 host, std::nullopt);
    // Judged before the list is: a stop may cut the discovery short, and a missing or single match
    // would then be taken for the whole answer.
    if (settings.steering.StopRequested()) {
        reached.refusal = Reached::Refusal::StoppedLooking;
        return false;
    }
    if (reached.discovery->notSent != Discovery::NotSent::No) {
        reached.refusal = Reached::Refusal::ScanNotSent;
        return false;
    }
    for (const ScannedCamera& camera : reached.discovery->cameras) {
        const bool named = std::holds_alternative<gvcp::MacAddress>(request.target)
                               ? camera.ack.mac == std::get<gvcp::MacAddress>(request.target)
                               : camera.ack.ip == std::get<platform::Ipv4Value>(request.target);
        if (named) {
            reached.found.push_back(camera);
        }
    }
    if (reached.found.empty()) {
        reached.refusal = Reached::Refusal::NotFound;
        return false;
    }
    if (reached.found.size() > 1) {
        reached.refusal = Reached::Refusal::SeveralAnswer;
        return false;
    }
    // Which of several devices at one address a unicast reaches is the ARP's choice, not the
    // person's.
    for (const ScannedCamera& other : reached.discovery->cameras) {
        // The camera itself is counted too, so one entry is normal. With two cameras at one
        // address, naming one by its MAC gives one in found and two here; naming the address gives
        // two in found and was refused above.
        if (other.ack.ip == reached.found.front().ack.ip) {
            reached.sharing.push_back(other.ack.mac);
        }
    }
    if (reached.sharing.size() > 1) {
        reached.refusal = Reached::Refusal::SharedAddress;
        return false;
    }
    reached.sharing.clear();
    return true;
}

// Gives the camera its persistent address as its static address, out of the interface it
// answered on, so that it can be reached; false with a refusal.
bool SetFirst(const ReachRequest& request, const ReachSettings& settings, Reached& reached) {
    // Neither value is checked here: found holds exactly one camera after FindByDiscovery, and a
    // request with setFirst must carry persistent.
    const ScannedCamera& camera = reached.found.front();
    const Addressing& persistent = *request.persistent;
    for (const SeenOn& seen : camera.seenOn) {
        const auto entry = std::find_if(
            request.host.interfaces.begin(), request.host.interfaces.end(),
            [&](const auto& candidate) { return candidate.index == seen.index; });
        if (entry != request.host.interfaces.end()) {
            reached.answeredOn.push_back(*entry);
        }
    }
    // The new address must lie in the subnet of an interface the camera answered on, or it would
    // be off every subnet there again. The iterator points into answeredOn, which must not change
    // from here on.
    const auto via = std::find_if(reached.answeredOn.begin(), reached.answeredOn.end(),
                                  [&](const auto& entry) {
                                      return hostnet::InSubnet(persistent.ip, entry.address,
                                                               entry.mask);
                                  });
    if (via == reached.answeredOn.end()) {
        reached.refusal = Reached::Refusal::NoSubnetToSetFirst;
        return false;
    }
    const PlannedCamera planned{
        0, {camera.ack.mac, persistent.ip, persistent.mask, persistent.gateway}};
    // Compared with the discovery already made, before anything is sent, so that the camera is not
    // moved onto an address in use.
    const std::vector<AddressRefusal> held =
        RefuseHeldAddresses({planned}, reached.discovery->cameras);
    if (!held.empty()) {
        reached.refusal = Reached::Refusal::SetFirstHeld;
        reached.holder = held.front().holder;
        return false;
    }
    settings.steering.Report(ProgressEvent{Stage::Address, 0, 1});
    gvcp::CommandChannel channel(ChannelFor(settings.channel, settings.setWait, *via,
                                            settings.steering.stopRequested));
    reached.setFirst = AddressOne(channel, planned, reached.setFirstCopiesNotSent,
                                  request.host.interfaces);
    if (reached.setFirst->kind == SetOutcome::Kind::NotSent) {
        reached.refusal = Reached::Refusal::SetFirstNotSent;
        return false;
    }
    if (reached.setFirst->kind == SetOutcome::Kind::Refused) {
        reached.refusal = Reached::Refusal::SetFirstNotDone;
        return false;
    }
    // Only a discovery shows where the camera is now: an acknowledge comes from the address it
    // had, and a camera may move without one.
    settings.steering.Report(ProgressEvent{Stage::CheckScan, 0, 1});
    AddressCheckSettings check;
    check.channel = settings.channel;
    check.scanWait = settings.scanWait;
    check.stopRequested = settings.steering.stopRequested;
    reached.setFirstChecked =
        CheckAddressesAfterSending({*reached.setFirst}, Host{request.host.interfaces, *via}, check)
            .cameras.front();
    // Looked at before the stop: a camera seen at its new address counts as moved even if a stop
    // came meanwhile.
    if (reached.setFirstChecked->IsDone()) {
        return true;
    }
    if (settings.steering.StopRequested()) {
        reached.refusal = Reached::Refusal::StoppedLooking;
    } else {
        reached.refusal = reached.setFirstChecked->kind == CheckedSet::Kind::NoAnswer
                              ? Reached::Refusal::SetFirstNotDone
                              : Reached::Refusal::SetFirstNotSeen;
    }
    return false;
}

}  // namespace

// A device is called Other only when both MACs are there to compare. Known A and read B gives
// Other; known A and read zero gives Same, and so does any completed read when no MAC was known.
Identity JudgeIdentity(const CameraAt& camera, const gvcp::CommandResult<gvcp::MacAddress>& mac) {
    if (mac.outcome.kind == gvcp::CommandOutcome::Kind::Stopped) {
        return Identity::Stopped;
    }
    if (!mac.Done()) {
        return Identity::Unread;
    }
    return camera.mac && Stated(mac.value) && mac.value != *camera.mac ? Identity::Other
                                                                       : Identity::Same;
}

Reached Reach(const ReachRequest& request, const ReachSettings& settings) {
    Reached reached;
    const Host& host = request.host;
    const auto* address = std::get_if<platform::Ipv4Value>(&request.target);
    // With setFirst, an address off every subnet takes the discovery branch instead of being
    // refused, since SetFirst needs the MAC and the interfaces that only a discovery shows.
    if (address != nullptr && (SubnetHolding(*address, host) != nullptr || !request.setFirst)) {
        if (SubnetHolding(*address, host) == nullptr) {
            reached.refusal = Reached::Refusal::NotInSubnet;
            return reached;
        }
        // No MAC is known on this way, so the identity check cannot answer Other; the registers
        // fill it in afterwards.
        reached.camera = CameraAt{*address, std::nullopt};
    } else {
        settings.steering.Report(ProgressEvent{Stage::Scan, 0, 1});
        if (!FindByDiscovery(request, settings, reached)) {
            return reached;
        }
        const ScannedCamera& camera = reached.found.front();
        reached.camera = CameraAt{camera.ack.ip, camera.ack.mac};
        if (SubnetHolding(camera.ack.ip, host) == nullptr) {
            if (!request.setFirst) {
                reached.refusal = Reached::Refusal::Unreachable;
                return reached;
            }
            if (!SetFirst(request, settings, reached)) {
                return reached;
            }
            // The MAC from the discovery stays, so the identity check below also compares the
            // device at the new address with the camera that was moved.
            reached.camera.ip = request.persistent->ip;
        }
    }
    // Held locally until the checks have passed, so that a refusal leaves the client in Reached
    // null.
    auto client = std::make_unique<gvcp::RegisterClient>(
        RegisterClientFor(reached.camera.ip, settings.registers, settings.steering));
    if (!client->OpenStatus()) {
        reached.refusal = Reached::Refusal::NoSocket;
        reached.socketStatus = client->OpenStatus();
        return reached;
    }
    // A read needs no control: the camera says who it is before anything is asked of it.
    reached.identity = gvcp::ReadDeviceMac(*client);
    switch (JudgeIdentity(reached.camera, reached.identity)) {
        case Identity::Stopped: reached.refusal = Reached::Refusal::IdentityStopped; return reached;
        case Identity::Unread: reached.refusal = Reached::Refusal::IdentityUnread; return reached;
        case Identity::Other: reached.refusal = Reached::Refusal::OtherDevice; return reached;
        case Identity::Same: break;
    }
    // A zero reading must not replace the MAC the discovery gave; stated then stays empty.
    if (Stated(reached.identity.value)) {
        reached.stated = reached.identity.value;
        reached.camera.mac = reached.stated;
    }
    // A later discovery, such as the window's refresh after its work, then waits long enough.
    reached.discoveryAckDelay = gvcp::ReadDiscoveryAckDelay(*client);
    reached.client = std::move(client);
    return reached;
}

// Reads the MAC a second time after the info and holds it against the one stated at the start,
// which shows whether the address passed to another device in between. An unreachable camera is
// not asked again and end keeps its initial Same, so look at info.reachable first.
InfoReading ReadInfo(Reached& reached) {
    InfoReading reading;
    reading.info = gvcp::ReadCameraInfo(*reached.client);
    if (reading.info.reachable) {
        reading.endMac = gvcp::ReadDeviceMac(*reached.client);
        reading.end = JudgeIdentity({reached.camera.ip, reached.stated}, reading.endMac);
    }
    return reading;
}

gvcp::SettingOutcome StoreIpConfiguration(Reached& reached,
                                          const gvcp::IpConfigurationRequest& request,
                                          const Steering& steering, std::function<void()> noticed) {
    steering.Report(ProgressEvent{Stage::Store, 0, 1});
    return gvcp::ApplyIpConfiguration(*reached.client, request, reached.stated,
                                      StopsFor(steering, std::move(noticed)));
}

gvcp::SettingOutcome StoreName(Reached& reached, std::string_view name, const Steering& steering,
                               std::function<void()> noticed) {
    steering.Report(ProgressEvent{Stage::Store, 0, 1});
    return gvcp::WriteUserDefinedName(*reached.client, name, reached.stated,
                                      StopsFor(steering, std::move(noticed)));
}

}  // namespace operations

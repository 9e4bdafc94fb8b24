#include "operations/scan.h"

#include "gvcp/discovery.h"

#include <algorithm>

namespace operations {

bool CanBroadcast(const Host& host) {
    return host.only || std::any_of(host.interfaces.begin(), host.interfaces.end(),
                                    [](const auto& entry) { return entry.broadcast; });
}

std::vector<CopyNotSent> CopiesNotSent(const gvcp::SendResult& sent) {
    std::vector<CopyNotSent> copies;
    for (const auto& copy : sent.failedCopies) {
        copies.push_back(CopyNotSent{copy.interfaceIndex, copy.status});
    }
    return copies;
}

gvcp::ChannelSettings ChannelFor(const gvcp::ChannelSettings& channel,
                                 std::chrono::milliseconds wait,
                                 const std::optional<platform::Ipv4Interface>& only,
                                 const std::function<bool()>& stopRequested) {
    gvcp::ChannelSettings settings = channel;
    settings.replyWindow = wait;
    settings.stopRequested = stopRequested;
    if (only) {
        const platform::InterfaceIndex index = only->index;
        settings.broadcastInterfaces = [index] {
            return std::vector<platform::InterfaceIndex>{index};
        };
    }
    return settings;
}

Discovery Discover(const gvcp::ChannelSettings& channel, const Host& host,
                   std::optional<platform::Ipv4Value> unicast) {
    Discovery discovery;
    if (!unicast && !host.only) {
        if (!CanBroadcast(host)) {
            discovery.notSent = Discovery::NotSent::NoBroadcastInterface;
            return discovery;
        }
        discovery.broadcastToAll = true;
    }
    gvcp::CommandChannel sender(channel);
    const auto command = gvcp::FrameDiscoveryCommand(sender.TakeRequestId());
    const gvcp::SendResult sent = sender.SendCommand(command, !unicast, unicast ? *unicast : 0);
    if (!sent.status) {
        discovery.notSent = Discovery::NotSent::SendFailed;
        discovery.sendStatus = sent.status;
        return discovery;
    }
    discovery.copiesNotSent = CopiesNotSent(sent);

    const gvcp::Replies replies =
        sender.WaitForReplies(gvcp::kDiscoveryReplyRule, gvcp::Collect::All);
    discovery.droppedBySystem = replies.droppedBySystem;
    discovery.receiveBufferBytes = sender.ReceiveBufferBytes();
    std::vector<Sighting> sightings;
    for (const gvcp::Reply& reply : replies.replies) {
        // The reply rule let through only acknowledges long enough to be read.
        sightings.push_back(
            Sighting{*gvcp::ParseDiscoveryAck(reply.datagram), reply.arrival.interfaceIndex});
    }
    discovery.cameras = MergeSightings(sightings, host.interfaces);
    discovery.receiveStatus = replies.receiveStatus;
    discovery.stopped = replies.stopped;
    return discovery;
}

}  // namespace operations

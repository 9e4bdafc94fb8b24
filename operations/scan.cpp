/*
 * Sends a discovery command, by broadcast or to one address, and gathers the acknowledges into a
 * camera list. ChannelFor derives the settings for such a channel, DiscoverListed sends and
 * listens on it, and Discover turns the resulting list into a plain result. A command that could
 * not be sent returns early with the reason.
 */
#include "operations/scan.h"

#include "gvcp/discovery.h"

#include <algorithm>
#include <utility>

namespace operations {

bool CanBroadcast(const Host& host) {
    // An interface chosen in `only` is accepted whatever its broadcast flag says.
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
        // The index is captured by value, because the settings outlive the reference to `only`.
        settings.broadcastInterfaces = [index] {
            return std::vector<platform::InterfaceIndex>{index};
        };
    }
    return settings;
}

ListedDiscovery DiscoverListed(const gvcp::ChannelSettings& channel, const Host& host,
                               std::optional<platform::Ipv4Value> unicast) {
    ListedDiscovery discovery;
    // A unicast or a chosen interface skips this test, and broadcastToAll then stays unset.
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
    // Copies that failed while others left do not end the discovery; they are listed in
    // copiesNotSent and the wait goes on.
    if (!sent.status) {
        discovery.notSent = Discovery::NotSent::SendFailed;
        discovery.sendStatus = sent.status;
        return discovery;
    }
    discovery.copiesNotSent = CopiesNotSent(sent);

    // The list must be in place before the wait, since the callback adds to it during
    // WaitForReplies.
    discovery.cameras = CameraList(host.interfaces);
    // Each acknowledge is read as it arrives, so that no datagram is kept.
    const gvcp::Replies replies = sender.WaitForReplies(
        gvcp::kDiscoveryReplyRule, gvcp::Collect::All,
        [&discovery](const platform::ReceivedDatagram& datagram) {
            // The reply rule let through only acknowledges long enough to be read.
            discovery.cameras.Add(*gvcp::ParseDiscoveryAck(datagram.bytes),
                                  datagram.arrival.interfaceIndex);
        });
    discovery.cameras.Merge();
    discovery.droppedBySystem = replies.droppedBySystem;
    discovery.receiveBufferBytes = sender.ReceiveBufferBytes();
    discovery.receiveStatus = replies.receiveStatus;
    discovery.stopped = replies.stopped;
    return discovery;
}

Discovery Discover(const gvcp::ChannelSettings& channel, const Host& host,
                   std::optional<platform::Ipv4Value> unicast) {
    ListedDiscovery listed = DiscoverListed(channel, host, unicast);
    Discovery discovery;
    // Copying through the shared base carries over each field of DiscoveryOutcome, including one
    // added later. The camera lists differ in type, so they are converted separately.
    static_cast<DiscoveryOutcome&>(discovery) = static_cast<const DiscoveryOutcome&>(listed);
    discovery.cameras = listed.cameras.Collect();
    return discovery;
}

}  // namespace operations

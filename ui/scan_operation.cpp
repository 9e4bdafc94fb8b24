#include "ui/scan_operation.h"

#include "gvcp/discovery.h"
#include "ui/discovery_report.h"

#include <algorithm>

namespace ui {

Destination ChooseDiscoveryDestination(bool unicastFlag, platform::Ipv4Value unicastTarget) {
    if (unicastFlag && unicastTarget != 0) {
        return Destination{false, unicastTarget};
    }
    return Destination{};
}

DiscoveryOutcome RunDiscovery(gvcp::CommandChannel& channel, bool unicastFlag,
                              platform::Ipv4Value unicastTarget) {
    const auto command = gvcp::FrameDiscoveryCommand(channel.TakeRequestId());
    const Destination destination = ChooseDiscoveryDestination(unicastFlag, unicastTarget);
    // A failed send shows as no reply, as the operator has always been told.
    channel.SendCommand(command, destination.broadcast, destination.unicastAddress);

    const gvcp::Replies replies = channel.WaitForReplies(gvcp::kDiscoveryReplyRule, gvcp::Collect::First);
    if (replies.replies.empty()) {
        return DiscoveryOutcome{};
    }
    const gvcp::Reply& first = replies.replies.front();
    // The buffer holds a whole acknowledge: zeros stand where the datagram did not reach.
    gvcp::ReplyBuffer reply{};
    std::copy(first.datagram.begin(), first.datagram.end(), reply.begin());
    const gvcp::DiscoveryAck ack = *gvcp::ParseDiscoveryAck(reply);
    return DiscoveryOutcome{true, FormatDiscoveryReport(ack), FormatMacText(ack.mac),
                            first.arrival.localAddress};
}

}  // namespace ui

// A burst of a thousand acknowledges kept whole, or every loss counted. Linux only: Winsock
// keeps no count of the datagrams it drops, and under Wine the queue size it reports is not the
// one the Linux socket underneath has.
#include "gvcp/discovery.h"
#include "tests/gvcp/channel_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <vector>

namespace gvcp {
namespace {

using namespace std::chrono_literals;
using doubles::DeviceIdentity;
using doubles::PlannedAnswer;

// The whole burst is queued before the wait drains it, so only the receive queue's room decides.
TEST_F(Channel, ABurstOfAThousandAcknowledgesIsKeptOrCountedAsDroppedNeverLostUnseen) {
    constexpr std::size_t kBurst = 1000;
    std::vector<PlannedAnswer> plan;
    for (std::size_t index = 0; index < kBurst; ++index) {
        DeviceIdentity identity;
        identity.mac[4] = static_cast<std::uint8_t>(index >> 8);
        identity.mac[5] = static_cast<std::uint8_t>(index);
        plan.push_back(PlannedAnswer().Showing(identity));
    }
    device_.SetPlan(std::move(plan));
    CommandChannel channel = Make(200ms);
    ASSERT_TRUE(Discover(channel).status);
    ASSERT_TRUE(device_.WaitForAnswered(kBurst, 30s));

    const Replies collected = channel.WaitForReplies(kDiscoveryReplyRule, Collect::All);
    EXPECT_EQ(collected.replies.size() + collected.droppedBySystem, kBurst);
    std::set<MacAddress> macs;
    for (const Reply& reply : collected.replies) {
        macs.insert(ParseDiscoveryAck(reply.datagram)->mac);
    }
    EXPECT_EQ(macs.size(), collected.replies.size());

    // What a thousand acknowledges take in the queue, with room to spare.
    constexpr int kNeeded = 4 * 1024 * 1024;
    if (channel.ReceiveBufferBytes() < kNeeded) {
        GTEST_SKIP() << "the system granted a receive queue of " << channel.ReceiveBufferBytes()
                     << " bytes; keeping the whole burst needs CAP_NET_ADMIN or "
                        "net.core.rmem_max of at least "
                     << kNeeded / 2;
    }
    EXPECT_EQ(collected.replies.size(), kBurst);
}

}  // namespace
}  // namespace gvcp

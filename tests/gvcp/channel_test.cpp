// The command channel in typed values, against device doubles on loopback: send failures as
// values, the collecting wait with each acknowledge's sender and arrival interface, and a socket
// that closes when no reply is awaited.
#include "gvcp/command_channel.h"
#include "gvcp/discovery.h"
#include "gvcp/static_address.h"
#include "platform/console/stop_wake.h"
#include "tests/gvcp/channel_fixture.h"
#include "tests/support/loopback.h"
#include "tests/support/second_sender.h"
#include "tests/support/system_errors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace gvcp {
namespace {

using namespace std::chrono_literals;
using doubles::AnswerKind;
using doubles::DeviceIdentity;
using doubles::GvcpDeviceDouble;
using doubles::PlannedAnswer;
using Clock = std::chrono::steady_clock;

// Drives the command channel against a device double on loopback: a test plans the answers, sends
// a command, then looks at what the wait returned and whether the command's socket is still open.
// WithMac gives a planned answer its own last MAC byte, so a collected reply can be traced back to
// its place in the plan. Windows are either short enough to run out within the test or so long
// that something else has to end the wait.
DeviceIdentity WithMac(std::uint8_t last) {
    DeviceIdentity identity;
    identity.mac[5] = last;
    return identity;
}

TEST_F(Channel, CollectsEveryAcceptableAcknowledgeUntilTheWindowEndsWithItsSenderAndInterface) {
    SKIP_WITHOUT_SECOND_LOOPBACK_SENDER();
    device_.SetPlan({PlannedAnswer().Showing(WithMac(1)), PlannedAnswer(AnswerKind::Junk),
                     PlannedAnswer().FromOtherAddress().Showing(WithMac(2)),
                     PlannedAnswer(AnswerKind::WrongAckId), PlannedAnswer(AnswerKind::Good, 50ms).Showing(WithMac(3))});
    constexpr auto kWindow = 400ms;
    CommandChannel channel = Make(kWindow);
    ASSERT_TRUE(Discover(channel).status);

    const auto start = Clock::now();
    const Replies collected = channel.WaitForReplies(kDiscoveryReplyRule, Collect::All);
    // The clock is read after the send, so this holds only if the full 400 ms run from the start
    // of the wait and not from the send.
    EXPECT_GE(Clock::now() - start, kWindow);
    EXPECT_FALSE(channel.HasOpenCommand());
    EXPECT_TRUE(collected.receiveStatus);
    EXPECT_EQ(collected.droppedBySystem, 0u);

    // Of the five planned answers the junk and the wrong id are filtered out by the reply rule,
    // which leaves the MACs 1, 2 and 3.
    ASSERT_EQ(collected.replies.size(), 3u);
    const std::vector<platform::Ipv4Value> senders{doubles::kLoopback, doubles::kOtherLoopback,
                                                   doubles::kLoopback};
    const unsigned loopbackIndex = testsupport::LoopbackInterfaceIndex();
    for (std::size_t index = 0; index < 3; ++index) {
        const Reply& reply = collected.replies[index];
        const auto ack = ParseDiscoveryAck(reply.datagram);
        ASSERT_TRUE(ack.has_value());
        // Replies stand in order of arrival: the good answers were numbered 1, 2, 3 in the plan,
        // and the third is held back by 50 ms.
        EXPECT_EQ(ack->mac.bytes()[5], index + 1);
        EXPECT_EQ(reply.sender, senders[index]);
        // The port is checked only for the double's own address; the test expects no particular
        // port from the other sender.
        if (reply.sender == doubles::kLoopback) {
            EXPECT_EQ(reply.senderPort, device_.Port());
        }
        EXPECT_EQ(reply.arrival.interfaceIndex, loopbackIndex);
        // The arrival describes where the datagram came in, so it is the same for both senders.
        EXPECT_EQ(reply.arrival.destination, doubles::kLoopback);
    }
}

TEST_F(Channel, WaitingForTheFirstEndsAtItAndGivesItsSender) {
    SKIP_WITHOUT_SECOND_LOOPBACK_SENDER();
    // The error status does not count as a good reply, so the second answer is the first to end
    // the wait. Its other address tells it apart from the third, which must not be collected.
    device_.SetPlan({PlannedAnswer(AnswerKind::ErrorStatus), PlannedAnswer().FromOtherAddress(),
                     PlannedAnswer()});
    CommandChannel channel = Make(60'000ms);  // a good reply ends the wait at once
    ASSERT_TRUE(Discover(channel).status);

    const Replies first = channel.WaitForReplies(kDiscoveryReplyRule, Collect::First);
    ASSERT_EQ(first.replies.size(), 1u);
    EXPECT_EQ(first.replies[0].sender, doubles::kOtherLoopback);
    EXPECT_EQ(first.replies[0].datagram.size(), kDiscoveryAckSize);
}

TEST_F(Channel, ASendThatFailsSaysWhy) {
    CommandChannel channel(ChannelSettings{0, doubles::kLoopback, 200ms});  // port 0: refused
    const SendResult sent = channel.SendCommand(FrameDiscoveryCommand(channel.TakeRequestId()),
                                                false, doubles::kLoopback);
    EXPECT_FALSE(sent.status);
    EXPECT_EQ(sent.status.ErrorNumber(), testsupport::kInvalidArgument);
    EXPECT_FALSE(sent.status.Text().empty());
    EXPECT_TRUE(sent.failedCopies.empty());
}

TEST_F(Channel, ACommandThatAwaitsNoReplyClosesItsSocketAtOnce) {
    device_.SetPlan({});
    CommandChannel channel = Make(60'000ms);
    const auto command = BuildStaticAddressCommand(channel.TakeRequestId(),
                                                   MacAddress(DeviceIdentity{}.mac), {}, {}, {});
    // With ReplyExpected::No the send itself closes the socket, as no WaitForReplies follows to do
    // it.
    ASSERT_TRUE(channel.SendCommand(command, true, 0, ReplyExpected::No).status);
    EXPECT_FALSE(channel.HasOpenCommand());

    // The port it went out from is free again.
    platform::UdpSocket reuse;
    EXPECT_TRUE(reuse.Bind(0, channel.LocalEndpoint().port));
    ASSERT_TRUE(device_.WaitForReceived(1, 10s));
    // The command must still reach the device whole, although its socket was closed right after
    // the send.
    EXPECT_EQ(device_.Received()[0].bytes, std::vector<std::uint8_t>(command.begin(), command.end()));
}

TEST_F(Channel, AStopSetThroughTheWakeHandleEndsAWaitThatAsksNoMore) {
    device_.SetPlan({});  // no reply will end the wait
    platform::StopWake wake;
    ASSERT_NE(wake.WaitHandle(), platform::StopWake::kNoHandle);
    std::atomic<int> asked{0};
    std::atomic<bool> stop{false};
    // Ten minutes, so the window cannot be what ends the wait in a passing run.
    ChannelSettings settings{device_.Port(), device_.Address(), 600'000ms};
    settings.stopRequested = [&] {
        asked.fetch_add(1);
        asked.notify_all();
        return stop.load();
    };
    settings.stopWake = wake.WaitHandle();
    CommandChannel channel(settings);
    ASSERT_TRUE(Discover(channel).status);

    // Set once the wait has asked and gone to sleep: only the handle can wake it before the
    // window ends.
    std::thread stopper([&] {
        // Blocks while the count is still 0, so the stop is set only after the wait has asked at
        // least once.
        asked.wait(0);
        // The flag is stored before the wake, so the woken wait asks again and finds it true. The
        // other way round it could ask too early, see false and go back to sleep.
        stop.store(true);
        wake.Set();
    });
    const Replies collected = channel.WaitForReplies(kDiscoveryReplyRule, Collect::All);
    // The thread uses asked, stop and wake by reference, so it has to end before they go out of
    // scope.
    stopper.join();
    EXPECT_TRUE(collected.stopped);
    EXPECT_TRUE(collected.receiveStatus);
    EXPECT_FALSE(channel.HasOpenCommand());
}

}  // namespace
}  // namespace gvcp

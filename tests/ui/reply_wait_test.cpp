// The reply wait against a device double on loopback. A wait that a good answer ends gets a
// patient window; a short one is used only where nothing is to be taken.
#include "gvcp/command_channel.h"
#include "gvcp/discovery.h"
#include "gvcp/static_address.h"
#include "tests/doubles/device_double.h"
#include "tests/support/patient_wait.h"
#include "tests/support/second_sender.h"
#include "tests/ui/known_camera.h"
#include "ui/scan_operation.h"
#include "ui/set_operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ui {
namespace {

using namespace gvcp;

using namespace std::chrono_literals;
using doubles::AnswerKind;
using doubles::DeviceIdentity;
using doubles::GvcpDeviceDouble;
using doubles::PlannedAnswer;
using Clock = std::chrono::steady_clock;

using testsupport::kPatientWait;

constexpr std::chrono::milliseconds kNoReplyWindow = 300ms;  // run to its end by every case
// Given as the configured broadcast address, it makes a command miss the device unless that
// command goes to the unicast target instead.
constexpr platform::Ipv4Value kNobodyListens = 0x7F000003;  // 127.0.0.3
// A datagram too short to hold a command header yields 0, which cannot be mistaken for an id
// expected here, since a new channel counts from 1.
std::uint16_t RequestIdOf(const doubles::ReceivedCommand& command) {
    return command.bytes.size() >= kCommandHeaderSize ? ReadU16(command.bytes, kRequestIdOffset) : 0;
}

// Each test gets its own device double, which answers with a good acknowledge at once until
// SetPlan says otherwise. The channels made here take the device's own address as their broadcast
// address, so a broadcast reaches the double as a plain loopback datagram.
class ReplyWait : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a double that could not listen
    // is not reported as a string of lost replies.
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    CommandChannel Channel(std::chrono::milliseconds window = kPatientWait) {
        return CommandChannel(ChannelSettings{device_.Port(), device_.Address(), window});
    }

    GvcpDeviceDouble device_;
};

// The answer may already be queued when the channel begins to wait. Repeating the exchange 2000
// times on one channel gives a reply lost in that gap many chances to show.
TEST_F(ReplyWait, AnImmediateAnswerIsNeverLost) {
    CommandChannel channel = Channel();
    constexpr int kRounds = 2000;
    for (int round = 0; round < kRounds; ++round) {
        const DiscoveryOutcome outcome = RunDiscovery(channel, false, 0);
        ASSERT_TRUE(outcome.replied) << "round " << round;
        ASSERT_EQ(outcome.macText, kDeviceMac) << "round " << round;
    }
    // One command per round: a channel that sent again to make up for a lost reply would push this
    // count above 2000.
    EXPECT_EQ(device_.Received().size(), static_cast<std::size_t>(kRounds));
}

TEST_F(ReplyWait, AnAnswerLateInTheWindowIsTaken) {
    device_.SetPlan({PlannedAnswer(AnswerKind::Good, 300ms)});
    CommandChannel channel = Channel();

    // The clock starts before the command goes out, so a good answer held back 300 ms cannot be
    // taken any sooner; a shorter time would mean something else ended the wait.
    const auto start = Clock::now();
    const DiscoveryOutcome outcome = RunDiscovery(channel, false, 0);
    EXPECT_TRUE(outcome.replied);
    EXPECT_EQ(outcome.report, ReportOf(DeviceIdentity{}));
    EXPECT_GE(Clock::now() - start, 300ms);
}

TEST_F(ReplyWait, NothingAnsweringEndsWithNoReplyAtTheDeadline) {
    // With an empty plan the device still receives and records commands but answers none of them.
    device_.SetPlan({});
    CommandChannel channel = Channel(250ms);

    const auto start = Clock::now();
    const DiscoveryOutcome outcome = RunDiscovery(channel, false, 0);
    EXPECT_GE(Clock::now() - start, 250ms);
    EXPECT_TRUE(device_.WaitForReceived(1, kPatientWait));  // the command did arrive
    EXPECT_FALSE(outcome.replied);
    EXPECT_EQ(outcome.report, "");
    EXPECT_EQ(outcome.macText, "");
}

TEST_F(ReplyWait, TheFirstOfSeveralGoodAnswersWins) {
    DeviceIdentity second;
    second.model = "Second";
    DeviceIdentity third;
    third.model = "Third";
    // A broadcast would accept any of the three, the one from another address included, so only
    // the order of arrival decides. The differing model names show in the report which one was
    // taken.
    device_.SetPlan({PlannedAnswer(), PlannedAnswer().Showing(second),
                     PlannedAnswer().FromOtherAddress().Showing(third)});
    CommandChannel channel = Channel();

    EXPECT_EQ(RunDiscovery(channel, false, 0).report, ReportOf(DeviceIdentity{}));
    // What the first wait left unread does not reach the next one.
    EXPECT_EQ(RunDiscovery(channel, false, 0).report, ReportOf(DeviceIdentity{}));
}

TEST_F(ReplyWait, ABroadcastAcceptsAnAnswerFromAnySender) {
    device_.SetPlan({PlannedAnswer().FromOtherAddress()});
    CommandChannel channel = Channel();
    EXPECT_TRUE(RunDiscovery(channel, false, 0).replied);
}

// `skipped` is a datagram the wait must pass over. `unicast` is set where the sender's address is
// the reason, because a broadcast takes a good answer from any sender.
struct SkippedCase {
    const char* name;
    PlannedAnswer skipped;
    bool unicast;
    // GoogleTest finds this through argument-dependent lookup and prints the row's name in place
    // of the struct's raw bytes.
    friend void PrintTo(const SkippedCase& row, std::ostream* out) { *out << row.name; }
};

// Joins the ReplyWait fixture to the parameter interface, so that TEST_P bodies have both the
// device and a row of the table.
class SkippedDatagram : public ReplyWait, public testing::WithParamInterface<SkippedCase> {
protected:
    // The device's address is both the unicast target and the configured broadcast address, so the
    // command arrives either way and the flag changes only how replies are judged.
    DiscoveryOutcome Discover(CommandChannel& channel) {
        return RunDiscovery(channel, GetParam().unicast, device_.Address());
    }
};

TEST_P(SkippedDatagram, AloneEndsWithNoReplyAtTheDeadline) {
    // Only rows whose datagram comes from another address need the second loopback sender, so the
    // other rows run even where it is missing.
    if (GetParam().skipped.fromOtherAddress) {
        SKIP_WITHOUT_SECOND_LOOPBACK_SENDER();
    }
    device_.SetPlan({GetParam().skipped});
    CommandChannel channel = Channel(kNoReplyWindow);

    const auto start = Clock::now();
    EXPECT_FALSE(Discover(channel).replied);
    EXPECT_GE(Clock::now() - start, kNoReplyWindow);
}

TEST_P(SkippedDatagram, DoesNotEndTheWaitAndAGoodAnswerAfterItIsTaken) {
    if (GetParam().skipped.fromOtherAddress) {
        SKIP_WITHOUT_SECOND_LOOPBACK_SENDER();
    }
    // The good answer is held back 30 ms so that the datagram to be skipped comes first and the
    // wait has to carry on past it.
    device_.SetPlan({GetParam().skipped, PlannedAnswer(AnswerKind::Good, 30ms)});
    CommandChannel channel = Channel();

    const DiscoveryOutcome outcome = Discover(channel);
    EXPECT_TRUE(outcome.replied);
    // Several rows carry the identity from Impostor(), so the report and the MAC tell which of the
    // two datagrams was taken, where `replied` alone would not.
    EXPECT_EQ(outcome.report, ReportOf(DeviceIdentity{}));
    EXPECT_EQ(outcome.macText, kDeviceMac);
}

// The last row is the only unicast: its datagram is a good answer in all but its sender. The other
// rows are broadcasts, so what rules them out is their content.
INSTANTIATE_TEST_SUITE_P(
    Rows, SkippedDatagram,
    testing::Values(
        SkippedCase{"Junk", PlannedAnswer(AnswerKind::Junk), false},
        SkippedCase{"Empty", PlannedAnswer(AnswerKind::Empty), false},
        SkippedCase{"WrongAckId", PlannedAnswer(AnswerKind::WrongAckId).Showing(Impostor()), false},
        SkippedCase{"WrongAnswerCode", PlannedAnswer(AnswerKind::WrongAnswerCode).Showing(Impostor()), false},
        SkippedCase{"HeaderOnly", PlannedAnswer(AnswerKind::HeaderOnly), false},
        SkippedCase{"ErrorStatus", PlannedAnswer(AnswerKind::ErrorStatus).Showing(Impostor()), false},
        SkippedCase{"UnicastFromAnotherSender", PlannedAnswer().FromOtherAddress().Showing(Impostor()), true}),
    [](const testing::TestParamInfo<SkippedCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(ReplyWait, ADatagramOver256BytesLeavesItsFirst256InTheBuffer) {
    device_.SetPlan({PlannedAnswer(AnswerKind::OverLong)});
    CommandChannel channel = Channel();
    const auto command = FrameDiscoveryCommand(channel.TakeRequestId());
    // Builds the datagram the device will send for this very command, id included, to have the
    // full bytes for comparison.
    const auto expected = doubles::AnswersTo(command, DeviceIdentity{}, {PlannedAnswer(AnswerKind::OverLong)});
    ASSERT_EQ(expected.size(), 1u);
    // Makes sure the answer really is cut short. It also keeps the comparison at the end, which
    // runs over the whole length of the buffer, inside the expected datagram.
    ASSERT_GT(expected[0].datagram.size(), kReplyBufferSize);

    // Sent this way the command goes to the channel's configured address, and the 0 is not used as
    // a target.
    channel.SendCommand(command, true, 0);
    ReplyBuffer buffer{};
    ASSERT_TRUE(channel.WaitForReply(buffer, kDiscoveryReplyRule));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), expected[0].datagram.begin()));
}

TEST_F(ReplyWait, OnlyAnAcceptedReplyIsCopiedAndOnlyAsFarAsItReaches) {
    CommandChannel quick = Channel(kNoReplyWindow);
    const auto built = BuildSetCommand(quick.TakeRequestId(), kDeviceMac, kAddress, kMask);
    const auto& command = std::get<StaticAddressCommand>(built);

    device_.SetPlan({PlannedAnswer(AnswerKind::Junk)});
    quick.SendCommand(command, true, 0);
    ReplyBuffer buffer{};
    // 0xEE marks bytes nobody has written, so that even a partial copy of the refused datagram
    // would show.
    buffer.fill(0xEE);
    EXPECT_FALSE(quick.WaitForReply(buffer, kStaticAddressReplyRule));
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t byte) { return byte == 0xEE; }));

    device_.SetPlan({PlannedAnswer()});
    CommandChannel patient = Channel();
    // The command still carries id 1, taken from `quick`, while `patient` has handed out no id.
    // The reply is thus matched against the command sent and not against the channel's own
    // counter.
    patient.SendCommand(command, true, 0);
    ASSERT_TRUE(patient.WaitForReply(buffer, kStaticAddressReplyRule));
    // The acknowledge is 8 bytes long and ends in the command's id, 1. The buffer still held its
    // 0xEE marks, so finding them from byte 8 on shows that nothing was written beyond the
    // datagram's end.
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 8),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_TRUE(std::all_of(buffer.begin() + 8, buffer.end(), [](std::uint8_t byte) { return byte == 0xEE; }));
}

TEST_F(ReplyWait, WaitsForTheLastSendOnlyAndNotWithoutOne) {
    CommandChannel channel = Channel();
    ReplyBuffer buffer{};
    // Nothing has been sent yet, so there is no command a reply could belong to and the wait
    // reports failure.
    EXPECT_FALSE(channel.WaitForReply(buffer, kDiscoveryReplyRule));

    // The two commands take ids 1 and 2 and the device answers both. Only the answer to id 2 may
    // be taken, even though the one to id 1 was asked for first.
    channel.SendCommand(FrameDiscoveryCommand(channel.TakeRequestId()), true, 0);
    channel.SendCommand(FrameDiscoveryCommand(channel.TakeRequestId()), true, 0);
    ASSERT_TRUE(channel.WaitForReply(buffer, kDiscoveryReplyRule));
    EXPECT_EQ(ReadU16(buffer, kAckIdOffset), 2);
}

TEST_F(ReplyWait, LocalEndpointRecordsThePortTheCommandWentOutFrom) {
    CommandChannel channel = Channel();
    ASSERT_TRUE(RunDiscovery(channel, false, 0).replied);
    ASSERT_TRUE(device_.WaitForReceived(1, kPatientWait));

    const platform::Ipv4Endpoint& local = channel.LocalEndpoint();
    EXPECT_NE(local.port, 0);
    // The system picks the port, so the test cannot know it beforehand; the sender port seen by
    // the device is the independent value to compare with.
    EXPECT_EQ(local.port, device_.Received()[0].senderPort);

    channel.ResetLocalPort();
    EXPECT_EQ(channel.LocalEndpoint().port, 0);
}

TEST_F(ReplyWait, UnicastGoesToTheTargetAndBroadcastToTheConfiguredAddress) {
    // The configured address has no listener, so the reply proves that a unicast goes to its
    // target. The two discoveries after it must miss: a broadcast ignores the target it is given,
    // and a unicast to 0 does not reach the device. That leaves one command received.
    CommandChannel missesTheDevice(ChannelSettings{device_.Port(), kNobodyListens, kPatientWait});
    EXPECT_TRUE(RunDiscovery(missesTheDevice, true, device_.Address()).replied);
    CommandChannel quicklyMisses(ChannelSettings{device_.Port(), kNobodyListens, kNoReplyWindow});
    EXPECT_FALSE(RunDiscovery(quicklyMisses, false, device_.Address()).replied);
    EXPECT_FALSE(RunDiscovery(quicklyMisses, true, 0).replied);
    EXPECT_EQ(device_.Received().size(), 1u);
}

// The per-interface spread is for the limited broadcast only: a broadcast aimed at a test's
// device stays one plain datagram, and no interface list is even read.
TEST_F(ReplyWait, ABroadcastToAnyOtherAddressIsOneDatagramWithoutAnInterfaceList) {
    int listsAsked = 0;
    ChannelSettings settings{device_.Port(), device_.Address(), kPatientWait};
    settings.broadcastInterfaces = [&listsAsked] {
        ++listsAsked;
        // Three interfaces, so a spread by mistake could send several copies of a command and not
        // just one.
        return std::vector<platform::InterfaceIndex>{1, 2, 3};
    };
    CommandChannel channel(settings);

    EXPECT_TRUE(RunDiscovery(channel, false, 0).replied);
    EXPECT_EQ(SetOutcomeMessage(RunStaticAddress(channel, kDeviceMac, kAddress, kMask)), "Success");
    EXPECT_TRUE(RunDiscovery(channel, true, device_.Address()).replied);
    EXPECT_EQ(listsAsked, 0);
    // Gives a stray fourth datagram 100 ms to turn up before the count is compared with the three
    // operations above.
    EXPECT_FALSE(device_.WaitForReceived(4, 100ms));
    EXPECT_EQ(device_.Received().size(), 3u);
}

struct SetCase {
    const char* name;
    std::vector<PlannedAnswer> plan;
    const char* macText;
    const char* message;
    friend void PrintTo(const SetCase& row, std::ostream* out) { *out << row.name; }
};

class SetAgainstDevice : public ReplyWait, public testing::WithParamInterface<SetCase> {};

TEST_P(SetAgainstDevice, ShowsTheOutcomeOfTheAcknowledge) {
    const SetCase& row = GetParam();
    device_.SetPlan(row.plan);
    // Only a case that ends without an acknowledge runs its window to the end.
    const bool acknowledged = std::string(row.message) != "No ACK";
    CommandChannel channel = Channel(acknowledged ? kPatientWait : kNoReplyWindow);

    const SetOutcome outcome = RunStaticAddress(channel, row.macText, kAddress, kMask);
    EXPECT_EQ(SetOutcomeMessage(outcome), row.message);

    ASSERT_TRUE(device_.WaitForReceived(1, kPatientWait));
    // The channel is new, so its first command has id 1, and building the same command again gives
    // the exact bytes the device must have received. This holds for the rows ending in "No ACK"
    // too, as the command is sent in any case.
    const auto expected = std::get<StaticAddressCommand>(BuildSetCommand(1, row.macText, kAddress, kMask));
    EXPECT_EQ(device_.Received()[0].bytes, std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

// Unlike in a discovery, an error status ends the wait of a Set and its code reaches the message.
// In the last row the MAC differs from the device's in its final digit, F for E, and the command
// goes unacknowledged although a good answer is planned.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetAgainstDevice,
    testing::Values(
        SetCase{"Acknowledged", {PlannedAnswer()}, kDeviceMac, "Success"},
        SetCase{"AcknowledgedInLowerCase", {PlannedAnswer()}, "001a2b3c4d5e", "Success"},
        SetCase{"ErrorStatus", {PlannedAnswer(AnswerKind::ErrorStatus).WithStatus(0x8006)}, kDeviceMac,
                "Camera refused the address (status 0x8006)"},
        SetCase{"ErrorStatusAfterJunk", {PlannedAnswer(AnswerKind::Junk), PlannedAnswer(AnswerKind::ErrorStatus).WithStatus(0x000B)},
                kDeviceMac, "Camera refused the address (status 0x000B)"},
        SetCase{"Silent", {}, kDeviceMac, "No ACK"},
        SetCase{"OnlyAWrongAckId", {PlannedAnswer(AnswerKind::WrongAckId)}, kDeviceMac, "No ACK"},
        SetCase{"OnlyADiscoveryAnswerCode", {PlannedAnswer(AnswerKind::WrongAnswerCode)}, kDeviceMac, "No ACK"},
        SetCase{"AnotherCamerasMac", {PlannedAnswer()}, "001A2B3C4D5F", "No ACK"}),
    [](const testing::TestParamInfo<SetCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(ReplyWait, SetToAddressZeroSendsWithoutWaitOrMessage) {
    device_.SetPlan({});
    CommandChannel channel = Channel(60'000ms);  // a wait would outlast the test

    const SetOutcome outcome = RunStaticAddress(channel, kDeviceMac, 0, kMask);
    EXPECT_EQ(outcome.kind, SetOutcome::Kind::SentWithoutWait);
    EXPECT_EQ(SetOutcomeMessage(outcome), "");
    ASSERT_TRUE(device_.WaitForReceived(1, kPatientWait));
    // `sent` refers into this copy, so the copy has to outlive it.
    const auto received = device_.Received();
    const auto& sent = received[0].bytes;
    ASSERT_EQ(sent.size(), kStaticAddressCommandSize);
    // Address 0 goes out as it is and the gateway is 0 as well, while the mask is still the one
    // passed in.
    EXPECT_EQ(ReadU32(sent, kStaticIpOffset), 0u);
    EXPECT_EQ(ReadU32(sent, kStaticGatewayOffset), 0u);
    EXPECT_EQ(ReadU32(sent, kStaticMaskOffset), kMask);
}

// Nothing waits on it, so the socket the command went out from must not stay open and bound
// until the next command.
TEST_F(ReplyWait, SetToAddressZeroLeavesNoSocketOpenBehind) {
    device_.SetPlan({});
    CommandChannel channel = Channel(60'000ms);

    ASSERT_EQ(RunStaticAddress(channel, kDeviceMac, 0, kMask).kind, SetOutcome::Kind::SentWithoutWait);
    EXPECT_FALSE(channel.HasOpenCommand());
    // The recorded port outlasts the socket it belonged to. Binding a second socket to that port
    // would fail if the channel still held it.
    platform::UdpSocket samePort;
    EXPECT_TRUE(samePort.Bind(0, channel.LocalEndpoint().port));
}

TEST_F(ReplyWait, ARefusedSetSendsNothingAndUsesUpItsId) {
    CommandChannel channel = Channel();
    ASSERT_TRUE(RunDiscovery(channel, false, 0).replied);                     // id 1
    // Twelve characters long, so it passes the length check and is refused for its dashes. The
    // next text has only eleven and is refused for its length.
    const SetOutcome refused = RunStaticAddress(channel, "0011-2233-44", kAddress, kMask);  // id 2
    EXPECT_EQ(SetOutcomeMessage(refused), "MAC address should be 12 hexadecimal digits");
    EXPECT_EQ(SetOutcomeMessage(RunStaticAddress(channel, "0011223344A", kAddress, kMask)),
              "MAC address should be 12-byte length");                       // id 3
    EXPECT_EQ(SetOutcomeMessage(RunStaticAddress(channel, kDeviceMac, kAddress, kMask)), "Success");  // id 4
    ASSERT_TRUE(RunDiscovery(channel, false, 0).replied);                     // id 5

    std::vector<std::uint16_t> idsOnTheWire;
    for (const auto& command : device_.Received()) {
        idsOnTheWire.push_back(RequestIdOf(command));
    }
    // Ids 2 and 3 went to the refused commands and never reached the device; they are not given
    // out again.
    EXPECT_EQ(idsOnTheWire, (std::vector<std::uint16_t>{1, 4, 5}));
}

}  // namespace
}  // namespace ui

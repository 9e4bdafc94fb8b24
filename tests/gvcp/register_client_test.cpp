// The register client and the control session against the device double on loopback, with
// short injected windows.
#include "gvcp/control_session.h"
#include "gvcp/register_client.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace gvcp {
namespace {

using namespace std::chrono_literals;
using doubles::DeviceDoubleOptions;
using doubles::GvcpDeviceDouble;
using Kind = CommandOutcome::Kind;

// Tests how a command recognises its own acknowledge, how long its tries wait, and how a session
// takes, keeps and gives back control of a device. The table tests call the matching and window
// functions directly; most others run a RegisterClient against the device double, which loses or
// delays acknowledges to force resends. A ControlSession works through a client it is given, so
// the client is declared first and outlives it. While control is held, heartbeats go out by
// themselves, so the number of received commands can grow between two lines of a test.
constexpr auto kTryWindow = 100ms;
constexpr int kTries = 4;
constexpr platform::Ipv4Value kNobodyListens = 0x7F000003;  // 127.0.0.3
constexpr platform::Ipv4Value kPersistentIp = 0xC6336414;   // 198.51.100.20

// A datagram too short for a header gives 0 instead of a read past its end.
std::uint16_t RequestIdOf(const doubles::ReceivedCommand& command) {
    return command.bytes.size() >= kCommandHeaderSize ? ReadU16(command.bytes, kRequestIdOffset) : 0;
}

// One datagram with the address and port it came from, and whether it answers the fixed request.
struct MatchCase {
    const char* name;
    Datagram ack;
    platform::Ipv4Value sender;
    std::uint16_t senderPort;
    bool matches;
};

class AnswerMatching : public testing::TestWithParam<MatchCase> {};

// A read-register command with id 7, sent to 127.0.0.1:3956.
TEST_P(AnswerMatching, TakesOnlyTheAcknowledgeOfThisCommandFromThisCamera) {
    const auto request = FrameReadRegister(7, bootstrap::kControlChannelPrivilege);
    const MatchCase& row = GetParam();
    EXPECT_EQ(IsAnswerTo(*request, row.ack, row.sender, row.senderPort, 0x7F000001, kGvcpPort),
              row.matches);
}

// Each false row has one thing wrong: id 6 instead of 7, code 0x83 instead of 0x81, another host,
// another port, or only seven bytes. RefusalWithoutPayload matches although it has an error status
// and no value, because a refusal is an answer too.
INSTANTIATE_TEST_SUITE_P(
    Rows, AnswerMatching,
    testing::Values(
        MatchCase{"Good", {0, 0, 0, 0x81, 0, 4, 0, 7, 0, 0, 0, 2}, 0x7F000001, kGvcpPort, true},
        MatchCase{"RefusalWithoutPayload", {0x80, 0x06, 0, 0x81, 0, 0, 0, 7}, 0x7F000001, kGvcpPort, true},
        MatchCase{"EarlierRequestId", {0, 0, 0, 0x81, 0, 4, 0, 6, 0, 0, 0, 2}, 0x7F000001, kGvcpPort, false},
        MatchCase{"OtherCommandsAck", {0, 0, 0, 0x83, 0, 4, 0, 7, 0, 0, 0, 1}, 0x7F000001, kGvcpPort, false},
        MatchCase{"OtherHost", {0, 0, 0, 0x81, 0, 4, 0, 7, 0, 0, 0, 2}, 0x7F000002, kGvcpPort, false},
        MatchCase{"OtherPort", {0, 0, 0, 0x81, 0, 4, 0, 7, 0, 0, 0, 2}, 0x7F000001, 3957, false},
        MatchCase{"ShorterThanAHeader", {0, 0, 0, 0x81, 0, 4, 0}, 0x7F000001, kGvcpPort, false}),
    testsupport::CaseName{});

// The attempt counts from 0, which is the first send and not a resend.
struct WindowCase {
    const char* name;
    std::chrono::milliseconds first, longest;
    int attempt;
    std::chrono::milliseconds window;
};

class TryWindows : public testing::TestWithParam<WindowCase> {};

TEST_P(TryWindows, DoubleAfterEachResendUpToTheLongest) {
    const WindowCase& row = GetParam();
    EXPECT_EQ(TryWindow(row.first, row.longest, row.attempt), row.window);
}

// 250 ms doubles to 500 and then 1000, and attempt 9 is still at 1000; 20 ms doubled three times
// gives 160. A first window of 1500 ms is already above the longest and is kept, not cut down to
// 1000.
INSTANTIATE_TEST_SUITE_P(
    Rows, TryWindows,
    testing::Values(WindowCase{"FirstSend", 250ms, 1000ms, 0, 250ms},
                    WindowCase{"FirstResend", 250ms, 1000ms, 1, 500ms},
                    WindowCase{"ReachesTheLongest", 250ms, 1000ms, 2, 1000ms},
                    WindowCase{"StaysAtTheLongest", 250ms, 1000ms, 9, 1000ms},
                    WindowCase{"ShortWindowsKeepDoubling", 20ms, 1000ms, 3, 160ms},
                    WindowCase{"AFirstWindowAboveTheLongestStays", 1500ms, 1000ms, 2, 1500ms}),
    testsupport::CaseName{});

// The delay is empty when the datagram announces no time for this command.
struct PendingCase {
    const char* name;
    Datagram datagram;
    platform::Ipv4Value sender;
    std::optional<std::chrono::milliseconds> delay;
};

class PendingAcks : public testing::TestWithParam<PendingCase> {};

// A write-register command with id 7, sent to 127.0.0.1:3956.
TEST_P(PendingAcks, AnnounceTheirTimeOnlyForThisCommandFromThisCamera) {
    const auto request = FrameWriteRegister(7, bootstrap::kPersistentIpAddress, 1);
    const PendingCase& row = GetParam();
    EXPECT_EQ(AnnouncedDelay(*request, row.datagram, row.sender, kGvcpPort, 0x7F000001, kGvcpPort),
              row.delay);
}

// 0x09C4 in the last two bytes is 2500 ms. The announcement has its own code, 0x89, but carries
// the id of the write it belongs to. WithoutItsTime announces four bytes and has two, and
// LengthTooShort has all four but announces none; neither gives a delay.
INSTANTIATE_TEST_SUITE_P(
    Rows, PendingAcks,
    testing::Values(
        PendingCase{"TwoAndAHalfSeconds", {0, 0, 0, 0x89, 0, 4, 0, 7, 0, 0, 0x09, 0xC4}, 0x7F000001, 2500ms},
        PendingCase{"EarlierRequestId", {0, 0, 0, 0x89, 0, 4, 0, 6, 0, 0, 0x09, 0xC4}, 0x7F000001, std::nullopt},
        PendingCase{"OtherHost", {0, 0, 0, 0x89, 0, 4, 0, 7, 0, 0, 0x09, 0xC4}, 0x7F000002, std::nullopt},
        PendingCase{"TheWriteAcknowledge", {0, 0, 0, 0x83, 0, 4, 0, 7, 0, 0, 0, 1}, 0x7F000001, std::nullopt},
        PendingCase{"WithoutItsTime", {0, 0, 0, 0x89, 0, 4, 0, 7, 0, 0}, 0x7F000001, std::nullopt},
        PendingCase{"LengthTooShort", {0, 0, 0, 0x89, 0, 0, 0, 7, 0, 0, 0x09, 0xC4}, 0x7F000001, std::nullopt}),
    testsupport::CaseName{});

// A derived fixture passes its options through the constructor, because the double is built there
// and SetUp would be too late to choose them.
class RegisterClientTest : public testing::Test {
protected:
    explicit RegisterClientTest(DeviceDoubleOptions options = {}) : device_(std::move(options)) {}
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    RegisterClientSettings Settings() const {
        return RegisterClientSettings{device_.Address(), device_.Port(), kTryWindow, kTries};
    }

    GvcpDeviceDouble device_;
};

TEST_F(RegisterClientTest, ReadsAndWritesRegistersAndMemoryOnceInControl) {
    RegisterClient client(Settings());
    ASSERT_TRUE(client.OpenStatus()) << client.OpenStatus().Text();
    EXPECT_EQ(client.ReadRegister(bootstrap::kCurrentIpAddress).value, DeviceDoubleOptions{}.identity.ip);

    // Reading worked without control, but writing needs it: the same write is refused here and
    // goes through once the privilege register has been written.
    const CommandOutcome denied = client.WriteRegister(bootstrap::kPersistentIpAddress, kPersistentIp);
    EXPECT_EQ(denied.kind, Kind::Refused);
    EXPECT_EQ(denied.status, Status::AccessDenied);

    ASSERT_TRUE(client.WriteRegister(bootstrap::kControlChannelPrivilege, 0x2).Done());
    EXPECT_TRUE(client.WriteRegister(bootstrap::kPersistentIpAddress, kPersistentIp).Done());
    EXPECT_EQ(client.ReadRegister(bootstrap::kPersistentIpAddress).value, kPersistentIp);
    // Padded with zeros to eight bytes, since a memory write takes only multiples of four.
    const Datagram name{'C', 'e', 'l', 'l', '-', '1', 0, 0};
    EXPECT_TRUE(client.WriteMemory(bootstrap::kUserDefinedName, name).Done());
    const auto read = client.ReadMemory(bootstrap::kUserDefinedName, 8);
    ASSERT_TRUE(read.Done());
    EXPECT_EQ(read.value, name);

    // 0x0B00 is a multiple of four, so the command goes out and the device refuses it. 0x0A02 is
    // not, so no command is made of it, and the outcome is NotFramed.
    const auto missing = client.ReadRegister(0x0B00);
    EXPECT_EQ(missing.outcome.kind, Kind::Refused);
    EXPECT_EQ(missing.outcome.status, Status::InvalidAddress);
    EXPECT_EQ(client.ReadRegister(0x0A02).outcome.kind, Kind::NotFramed);
}

TEST_F(RegisterClientTest, ALostAcknowledgeIsRecoveredByResendingTheSameRequest) {
    RegisterClient client(Settings());
    device_.LoseRegisterAcks(1);
    const auto read = client.ReadRegister(bootstrap::kHeartbeatTimeout);
    ASSERT_TRUE(read.Done());
    EXPECT_EQ(read.value, 3000u);
    const auto received = device_.Received();
    // At least two and not exactly two, because a slow run may resend once more.
    ASSERT_GE(received.size(), 2u);
    // The resend keeps its id, so an acknowledge of either copy answers the command.
    EXPECT_EQ(RequestIdOf(received[0]), RequestIdOf(received[1]));
}

TEST_F(RegisterClientTest, GivesUpAfterTheLastTryWithTheSameRequestIdEachTime) {
    RegisterClient client(Settings());
    device_.LoseRegisterAcks(1000);
    EXPECT_EQ(client.ReadRegister(bootstrap::kHeartbeatTimeout).outcome.kind, Kind::NoAnswer);
    const auto received = device_.Received();
    // The number of tries includes the first send: four datagrams in all, not one and four
    // resends.
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kTries));
    for (const auto& command : received) {
        EXPECT_EQ(RequestIdOf(command), RequestIdOf(received[0]));
    }
}

TEST(RegisterClientNobody, AnUnansweredCommandIsNoAnswerAfterEveryTry) {
    RegisterClient client(RegisterClientSettings{kNobodyListens, kGvcpPort, 20ms, 3});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.ReadRegister(bootstrap::kCurrentIpAddress).outcome.kind, Kind::NoAnswer);
    // Three tries of at least 20 ms each. Windows grow with the resends, so 60 ms is only a lower
    // bound.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
}

// Here first is the usual first window, slowest the device's longest answering time, and most the
// upper limit for the result.
struct PaceCase {
    const char* name;
    std::chrono::milliseconds first, slowest, most;
    std::chrono::milliseconds window;
};

class PacedTryWindows : public testing::TestWithParam<PaceCase> {};

TEST_P(PacedTryWindows, GiveASlowCameraTwiceItsTimeWithinTheLongest) {
    const PaceCase& row = GetParam();
    EXPECT_EQ(PacedTryWindow(row.first, row.slowest, row.most), row.window);
}

// 800 ms doubled gives 1600. 130 doubled is 260 and just passes the first window of 250, while 100
// doubled is 200 and does not. 4000 doubled is 8000 and is cut to 5000. If the limit is below the
// first window, as 100 is below 250, the first window wins.
INSTANTIATE_TEST_SUITE_P(
    Rows, PacedTryWindows,
    testing::Values(PaceCase{"NeverSlow", 250ms, 0ms, 5000ms, 250ms},
                    PaceCase{"SlowerThanTheWindow", 250ms, 800ms, 5000ms, 1600ms},
                    PaceCase{"JustOverHalfTheWindow", 250ms, 130ms, 5000ms, 260ms},
                    PaceCase{"UnderHalfTheWindow", 250ms, 100ms, 5000ms, 250ms},
                    PaceCase{"AtMostTheLongest", 250ms, 4000ms, 5000ms, 5000ms},
                    PaceCase{"NeverUnderTheFirst", 250ms, 4000ms, 100ms, 250ms}),
    testsupport::CaseName{});

// A camera that takes four first windows over every command and works through its commands one
// at a time: every resend it is sent costs the next command as long again, so a client that kept
// resending at its first pace would soon hear nothing in time.
TEST_F(RegisterClientTest, ACameraThatAnswersEveryCommandLateOneAtATimeIsNotBuriedInResends) {
    // Windows that start at 50 ms and double make the tries begin at 0, 50 and 150 ms, so an
    // answer after 200 ms meets the third try. Two copies are then left over, another 400 ms of
    // work for the device before it gets to the next read.
    RegisterClient client(RegisterClientSettings{device_.Address(), device_.Port(), 50ms, kTries});
    device_.DelayRegisterAcks(1'000, 200ms);
    // One read would not show the trouble: the copies left over from one command delay the ones
    // after it.
    for (int read = 0; read < 6; ++read) {
        const auto timeout = client.ReadRegister(bootstrap::kHeartbeatTimeout);
        ASSERT_TRUE(timeout.Done()) << "read " << read;
        EXPECT_EQ(timeout.value, 3000u);
    }
}

// The copies are those of a single command, its first send included.
struct RefusedSendCase {
    const char* name;
    int copiesLeaving;  // the system refuses every send after these
    Kind outcome;
};

// RegisterClientTest takes no parameter, so the row comes in through WithParamInterface.
class RefusedSends : public RegisterClientTest, public testing::WithParamInterface<RefusedSendCase> {};

// The link goes down while the camera's acknowledge is lost: a write whose first copy left may
// have taken effect, whatever the resend meets; one whose first copy never left has not.
TEST_P(RefusedSends, TellACommandThatLeftFromOneThatNeverDid) {
    const RefusedSendCase& row = GetParam();
    int sends = 0;
    int leaving = kTries;  // the link is up while control is taken
    // The sender holds sends and leaving by reference, which lets the test cut the link between
    // two commands. It counts before it compares: with leaving at 1 the first copy goes out and
    // the second meets ENETUNREACH.
    RegisterClient client(Settings(), [&](platform::UdpSocket& socket, std::span<const std::uint8_t> command) {
        return ++sends <= leaving ? socket.SendTo(command, device_.Address(), device_.Port())
                                  : platform::SystemStatus::Failure(ENETUNREACH);
    });
    ASSERT_TRUE(client.WriteRegister(bootstrap::kControlChannelPrivilege, 0x2).Done());
    // Set after the privilege write, which needs its answer. Without the loss, the first copy to
    // leave would be acknowledged and the command would end before it met a refused resend.
    device_.LoseRegisterAcks(row.copiesLeaving);  // every copy that reaches the camera
    // The count starts again because taking control has already used it.
    sends = 0;
    leaving = row.copiesLeaving;
    const CommandOutcome written = client.WriteRegister(bootstrap::kPersistentIpAddress, kPersistentIp);
    EXPECT_EQ(written.kind, row.outcome);
    EXPECT_EQ(written.system, platform::SystemStatus::Failure(ENETUNREACH));
    EXPECT_TRUE(written.SystemRefused());
    // One command for the privilege and one for each copy that left; a refused send does not reach
    // the device.
    EXPECT_EQ(device_.Received().size(), static_cast<std::size_t>(1 + row.copiesLeaving));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedSends,
    testing::Values(RefusedSendCase{"TheFirstCopy", 0, Kind::SendFailed},
                    RefusedSendCase{"TheFirstResend", 1, Kind::ResendFailed},
                    RefusedSendCase{"ALaterResend", 2, Kind::ResendFailed}),
    testsupport::CaseName{});

// The first acknowledge comes after the first try's window, so the command is sent again;
// the acknowledge of that second try then arrives while the next command waits, and must not
// be taken for its answer.
TEST_F(RegisterClientTest, ALateDuplicateAcknowledgeIsNotTakenForTheNextCommandsAnswer) {
    RegisterClient client(Settings());
    // That is 150 ms: after the first window of 100 ms, yet inside the second. The acknowledge of
    // the first copy thus ends the read while that of the resend is still to come.
    device_.DelayRegisterAcks(1, kTryWindow + kTryWindow / 2);
    const auto timeout = client.ReadRegister(bootstrap::kHeartbeatTimeout);
    const auto speed = client.ReadRegister(bootstrap::kLinkSpeed);
    EXPECT_EQ(timeout.value, 3000u);
    // The late acknowledge carries 3000 and the earlier request's id; taking it for this answer
    // would give 3000 here.
    EXPECT_EQ(speed.value, 1000u);
    const auto received = device_.Received();
    // Two copies of the first read and at least one of the second.
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(RequestIdOf(received[0]), RequestIdOf(received[1]));
}

// The control session: taken, kept, and given back on every way out.
class Control : public RegisterClientTest {
protected:
    // Static, because it is called for the base class's constructor argument, before this object's
    // own part exists.
    static DeviceDoubleOptions ShortHeartbeat() {
        DeviceDoubleOptions options;
        options.registerFeatures.heartbeatTimeoutMs = 600;
        return options;
    }
    Control() : RegisterClientTest(ShortHeartbeat()) {}

    // Asks the double and not the session, so a test sees the device's side of the matter.
    bool Controlled() const { return device_.Controller().has_value(); }
};

TEST_F(Control, IsHeldWhileTheWorkLastsLongerThanTheHeartbeatTimeoutAndReleasedAfter) {
    RegisterClient client(Settings());
    {
        ControlSession session(client);
        ASSERT_EQ(session.Taken().kind, TakeControlOutcome::Kind::Held);
        EXPECT_EQ(session.HeartbeatTimeout(), 600ms);
        // The interval is a quarter of the timeout: 600 / 4 = 150.
        EXPECT_EQ(session.HeartbeatInterval(), 150ms);
        // Seven heartbeats span more than the timeout.
        const std::size_t before = device_.Received().size();
        // At 150 ms apart, seven heartbeats take about 900 ms or more, against a timeout of 600.
        ASSERT_TRUE(device_.WaitForReceived(before + 7, 10s));
        EXPECT_TRUE(Controlled());
        EXPECT_FALSE(session.Lost());
        // An ordinary command shares the client with the running heartbeat.
        EXPECT_TRUE(client.WriteRegister(bootstrap::kPersistentIpAddress, kPersistentIp).Done());
    }
    // The session ended with the block above, and its destructor gave control back.
    EXPECT_FALSE(Controlled());
    // The release must be the very last command, so a heartbeat sent after it would show up here.
    // Its size is checked before its fields are read.
    const auto last = device_.Received().back().bytes;
    ASSERT_EQ(last.size(), kWriteRegisterCommandSize);
    EXPECT_EQ(ReadU32(last, kRegisterAddressOffset), bootstrap::kControlChannelPrivilege);
    EXPECT_EQ(ReadU32(last, kWriteRegisterValueOffset), 0u);
}

TEST_F(Control, IsReleasedWhenTheWorkEndsInAnErrorOrAnException) {
    RegisterClient client(Settings());
    // The outcome is built before the session is destroyed, so the write still runs under control;
    // by the time the caller sees the outcome, control has been given back.
    const auto failingWork = [&] {
        ControlSession session(client);
        EXPECT_TRUE(session.Held());
        return client.WriteRegister(bootstrap::kCurrentIpAddress, 1);  // read-only
    };
    EXPECT_EQ(failingWork().status, Status::WriteProtect);
    EXPECT_FALSE(Controlled());

    // The session is destroyed while the exception leaves the block, so control is already free
    // when the check below runs.
    EXPECT_THROW(
        {
            ControlSession session(client);
            EXPECT_TRUE(session.Held());
            throw std::runtime_error("work failed");
        },
        std::runtime_error);
    EXPECT_FALSE(Controlled());
}

TEST_F(Control, AnExplicitReleaseReportsItsOutcomeAndIsNotRepeated) {
    RegisterClient client(Settings());
    ControlSession session(client);
    ASSERT_TRUE(session.Held());
    EXPECT_TRUE(session.Release().Done());
    EXPECT_FALSE(session.Held());
    EXPECT_FALSE(Controlled());
    const std::size_t sent = device_.Received().size();
    EXPECT_TRUE(session.Release().Done());
    // An equal count shows that neither a second release nor another heartbeat went out.
    EXPECT_EQ(device_.Received().size(), sent);
}

// Given back straight after it is taken, again and again: where stopping the heartbeat can lose
// its wake-up (as MinGW's stop tokens do), one of these releases hangs.
TEST_F(Control, IsGivenBackEveryTimeWhenReleasedStraightAfterItIsTaken) {
    RegisterClient client(Settings());
    for (int round = 0; round < 1000; ++round) {
        // Each round also destroys a session that was already released, and that must not hang
        // either.
        ControlSession session(client);
        ASSERT_TRUE(session.Held()) << "round " << round;
        ASSERT_TRUE(session.Release().Done()) << "round " << round;
    }
    EXPECT_FALSE(Controlled());
}

TEST_F(Control, IsReportedLostWhenTheHeartbeatGoesUnanswered) {
    RegisterClient client(Settings());
    ControlSession session(client);
    ASSERT_TRUE(session.Held());
    // Set only once control is held, so the heartbeats are what goes unanswered and not the taking
    // of control.
    device_.LoseRegisterAcks(1000);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The loss shows only after a heartbeat has failed, at a moment the test cannot know, so it
    // polls for up to ten seconds.
    while (!session.Lost() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(session.Lost());
}

TEST_F(Control, HeldByAnotherApplicationChangesNothing) {
    RegisterClient other(Settings());
    ControlSession holder(other);
    ASSERT_TRUE(holder.Held());
    // Taken while the first session already holds control, so a difference later can only come
    // from the second attempt.
    const doubles::StoredConfiguration before = device_.Stored();

    RegisterClient client(Settings());
    ControlSession session(client);
    EXPECT_EQ(session.Taken().kind, TakeControlOutcome::Kind::HeldByAnother);
    EXPECT_EQ(session.Taken().command.status, Status::AccessDenied);
    EXPECT_FALSE(session.Held());
    // Releasing a session that holds nothing is done at once. It must not take control from the
    // holder, which the last check confirms.
    EXPECT_TRUE(session.Release().Done());
    EXPECT_EQ(device_.Stored(), before);
    EXPECT_TRUE(Controlled()) << "the other application keeps control";
}

// With silentRefusals the double stays silent where it would otherwise refuse, so a refusal looks
// like a lost acknowledge to the client.
class SilentControl : public RegisterClientTest {
protected:
    static DeviceDoubleOptions Silent() {
        DeviceDoubleOptions options;
        options.registerFeatures.silentRefusals = true;
        return options;
    }
    SilentControl() : RegisterClientTest(Silent()) {}
};

TEST_F(SilentControl, AnUnansweredPrivilegeWriteMeansAnotherApplication) {
    RegisterClient other(Settings());
    ControlSession holder(other);
    ASSERT_TRUE(holder.Held());
    RegisterClient client(Settings());
    ControlSession session(client);
    EXPECT_EQ(session.Taken().kind, TakeControlOutcome::Kind::HeldByAnother);
    // The command itself is still reported as unanswered; only the session's kind names another
    // application as the cause.
    EXPECT_EQ(session.Taken().command.kind, Kind::NoAnswer);
}

TEST(ControlNobody, AnUnreachableCameraIsSaidToBeSoAndNothingIsWritten) {
    RegisterClient client(RegisterClientSettings{kNobodyListens, kGvcpPort, 20ms, 2});
    ControlSession session(client);
    // A missing answer means another holder in the silent case above. Here nothing at all answers,
    // so the kind has to be a different one.
    EXPECT_EQ(session.Taken().kind, TakeControlOutcome::Kind::Unreachable);
    EXPECT_FALSE(session.Held());
}

}  // namespace
}  // namespace gvcp

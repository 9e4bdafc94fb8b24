// Thousands of datagrams that are not the acknowledge, sent to the waiting socket by a device
// double on loopback: they neither end the wait early, nor stretch it, nor reach the operator.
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
#include <ostream>
#include <string>
#include <vector>

namespace ui {
namespace {

using namespace gvcp;

using namespace std::chrono_literals;
using doubles::AnswerKind;
using doubles::DeviceIdentity;
using doubles::PlannedAnswer;
using Clock = std::chrono::steady_clock;

using testsupport::kPatientWait;

// The window of the case without the right acknowledge, which it runs to the end.
constexpr std::chrono::milliseconds kWindow = 800ms;
constexpr int kFloodSize = 4000;
// The flood is spread over this span, so that the waiting socket's queue, which the wait drains
// as it goes, does not overflow; the acknowledge follows after a quiet gap.
constexpr std::chrono::milliseconds kFloodSpan = 300ms;
constexpr std::chrono::milliseconds kAckDelay = kFloodSpan + 100ms;
// On a loaded machine the waiting side may fall behind and its queue overflow after all, which
// drops datagrams as a real network may; the acknowledge is then repeated until one is taken.
constexpr std::chrono::milliseconds kAckRepeat = 50ms;
// The case without the right acknowledge floods past its window and trickles on until the
// acknowledge comes at last: a wait that the flood stretched would take it.
constexpr std::chrono::milliseconds kTrickleStep = 100ms;
constexpr std::chrono::milliseconds kLateAck = kPatientWait;
PlannedAnswer Spoofed(AnswerKind kind) { return PlannedAnswer(kind).FromOtherAddress().Showing(Impostor()); }
PlannedAnswer Faked(AnswerKind kind) { return PlannedAnswer(kind).Showing(Impostor()); }

enum class Operation { DiscoveryUnicast, DiscoveryBroadcast, StaticAddress };

struct FloodCase {
    const char* name;
    Operation operation;
    std::vector<PlannedAnswer> floodKinds;  // repeated in turn until the flood is complete
};

void PrintTo(const FloodCase& row, std::ostream* out) { *out << row.name; }

// What the operator is shown: the discovery report, or the Set message.
struct Shown {
    bool replied = false;
    std::string text;
};

class Flood : public testing::TestWithParam<FloodCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.IsListening());
        const auto& kinds = GetParam().floodKinds;
        if (std::any_of(kinds.begin(), kinds.end(),
                        [](const PlannedAnswer& answer) { return answer.fromOtherAddress; })) {
            SKIP_WITHOUT_SECOND_LOOPBACK_SENDER();
        }
    }

    // The flood, paced evenly over `span`, then `tail` (if any).
    void Plan(std::chrono::milliseconds span, std::vector<PlannedAnswer> tail) {
        std::vector<PlannedAnswer> plan;
        for (int i = 0; i < kFloodSize; ++i) {
            plan.push_back(FloodAnswer(i, span * i / kFloodSize));
        }
        plan.insert(plan.end(), tail.begin(), tail.end());
        device_.SetPlan(std::move(plan));
    }

    static PlannedAnswer FloodAnswer(int index, std::chrono::milliseconds delay) {
        const auto& kinds = GetParam().floodKinds;
        PlannedAnswer answer = kinds[static_cast<std::size_t>(index) % kinds.size()];
        answer.delay = delay;
        return answer;
    }

    // The right acknowledge from `first` on, again every kAckRepeat within the patient wait.
    static std::vector<PlannedAnswer> AcknowledgeFrom(std::chrono::milliseconds first) {
        std::vector<PlannedAnswer> copies;
        for (auto delay = first; delay < kPatientWait; delay += kAckRepeat) {
            copies.push_back(PlannedAnswer(AnswerKind::Good, delay));
        }
        return copies;
    }

    Shown Run(std::chrono::milliseconds window) {
        CommandChannel channel(ChannelSettings{device_.Port(), device_.Address(), window});
        switch (GetParam().operation) {
            case Operation::DiscoveryUnicast:
            case Operation::DiscoveryBroadcast: {
                const bool unicast = GetParam().operation == Operation::DiscoveryUnicast;
                const DiscoveryOutcome outcome = RunDiscovery(channel, unicast, device_.Address());
                EXPECT_EQ(outcome.macText, outcome.replied ? kDeviceMac : "");
                return Shown{outcome.replied, outcome.report};
            }
            case Operation::StaticAddress: {
                const SetOutcome outcome = RunStaticAddress(channel, kDeviceMac, kAddress, kMask);
                return Shown{outcome.kind == SetOutcome::Kind::Acknowledged, SetOutcomeMessage(outcome)};
            }
        }
        return {};
    }

    std::string RightAnswerShown() const {
        return GetParam().operation == Operation::StaticAddress ? "Success" : ReportOf(DeviceIdentity{});
    }
    std::string NoReplyShown() const {
        return GetParam().operation == Operation::StaticAddress ? "No ACK" : "";
    }

    doubles::GvcpDeviceDouble device_;
};

TEST_P(Flood, BeforeTheRightAcknowledgeLeavesItTheReply) {
    Plan(kFloodSpan, AcknowledgeFrom(kAckDelay));

    const auto start = Clock::now();
    const Shown shown = Run(kPatientWait);
    const auto elapsed = Clock::now() - start;

    // A reply is only taken within the window; nothing in the flood was taken before it.
    EXPECT_TRUE(shown.replied);
    EXPECT_EQ(shown.text, RightAnswerShown());
    EXPECT_GE(elapsed, kAckDelay);
}

TEST_P(Flood, WithoutTheRightAcknowledgeEndsWithNoReplyAtTheDeadline) {
    // Still flooding when the window closes, then a trickle up to a late acknowledge that a wait
    // ending at its deadline never sees.
    const auto floodSpan = kWindow + 200ms;
    std::vector<PlannedAnswer> tail;
    int index = 0;
    for (auto delay = floodSpan; delay < kLateAck; delay += kTrickleStep) {
        tail.push_back(FloodAnswer(index++, delay));
    }
    tail.push_back(PlannedAnswer(AnswerKind::Good, kLateAck));
    Plan(floodSpan, std::move(tail));

    const auto start = Clock::now();
    const Shown shown = Run(kWindow);
    const auto elapsed = Clock::now() - start;

    EXPECT_FALSE(shown.replied);
    EXPECT_EQ(shown.text, NoReplyShown());
    EXPECT_GE(elapsed, kWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Flood,
    testing::Values(
        FloodCase{"DiscoveryUnicast", Operation::DiscoveryUnicast,
                  {PlannedAnswer(AnswerKind::Junk), PlannedAnswer(AnswerKind::Empty), Faked(AnswerKind::WrongAckId),
                   Faked(AnswerKind::WrongAnswerCode), Faked(AnswerKind::ErrorStatus), Faked(AnswerKind::HeaderOnly),
                   Spoofed(AnswerKind::Good), Spoofed(AnswerKind::Junk)}},
        FloodCase{"DiscoveryBroadcast", Operation::DiscoveryBroadcast,
                  {PlannedAnswer(AnswerKind::Junk), PlannedAnswer(AnswerKind::Empty), Faked(AnswerKind::WrongAckId),
                   Faked(AnswerKind::WrongAnswerCode), Faked(AnswerKind::ErrorStatus), Faked(AnswerKind::HeaderOnly),
                   Spoofed(AnswerKind::WrongAckId), Spoofed(AnswerKind::Empty)}},
        FloodCase{"StaticAddress", Operation::StaticAddress,
                  {PlannedAnswer(AnswerKind::Junk), PlannedAnswer(AnswerKind::Empty), PlannedAnswer(AnswerKind::WrongAckId),
                   PlannedAnswer(AnswerKind::WrongAnswerCode), Spoofed(AnswerKind::WrongAckId),
                   Spoofed(AnswerKind::WrongAnswerCode)}}),
    [](const testing::TestParamInfo<FloodCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace ui

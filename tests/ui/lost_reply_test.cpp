// An answer that comes at once, while the command's socket is still being set up for the wait,
// is never lost: counted over ten thousand commands.
#include "gvcp/command_channel.h"
#include "gvcp/discovery.h"
#include "tests/doubles/device_double.h"
#include "tests/support/patient_wait.h"
#include "ui/scan_operation.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ui {
namespace {

using namespace gvcp;

using namespace std::chrono_literals;

TEST(LostReplies, NoneOfTenThousandImmediateAnswersIsLost) {
    doubles::GvcpDeviceDouble device;
    ASSERT_TRUE(device.IsListening());
    CommandChannel channel(ChannelSettings{device.Port(), device.Address(), testsupport::kPatientWait});

    constexpr int kRounds = 10'000;
    constexpr int kGiveUpAfterLost = 3;  // each loss costs a whole patient wait
    int rounds = 0;
    int lost = 0;
    for (; rounds < kRounds && lost < kGiveUpAfterLost; ++rounds) {
        const DiscoveryOutcome outcome = RunDiscovery(channel, false, 0);
        if (!outcome.replied || outcome.macText != "001A2B3C4D5E") {
            ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "lost in " << rounds << " rounds";
    EXPECT_EQ(rounds, kRounds);
}

}  // namespace
}  // namespace ui

// The stop's wake handle as a socket's wait watches it: unset it leaves the wait alone, set from
// another thread it ends the wait, and it stays set however often it is set.
#include "platform/console/stop_wake.h"
#include "platform/net/udp_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(StopWake, UnsetLeavesTheWaitToItsDeadline) {
    StopWake wake;
    ASSERT_NE(wake.WaitHandle(), StopWake::kNoHandle);
    UdpSocket socket;
    EXPECT_FALSE(socket.WaitReadable(Clock::now() + 20ms, wake.WaitHandle()));
}

TEST(StopWake, SetFromAnotherThreadEndsAWaitAndStaysSet) {
    StopWake wake;
    UdpSocket socket;
    std::thread setter([&wake] { wake.Set(); });
    EXPECT_TRUE(socket.WaitReadable(Clock::now() + 600s, wake.WaitHandle()));
    setter.join();
    EXPECT_TRUE(socket.WaitReadable(Clock::now() + 600s, wake.WaitHandle()));
}

TEST(StopWake, SetTimeAfterTimeNeverBlocks) {
    StopWake wake;
    // More than a pipe or a loopback socket's queue holds.
    for (int i = 0; i < 100'000; ++i) {
        wake.Set();
    }
    UdpSocket socket;
    EXPECT_TRUE(socket.WaitReadable(Clock::now() + 600s, wake.WaitHandle()));
}

}  // namespace
}  // namespace platform

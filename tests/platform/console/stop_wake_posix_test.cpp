// What the POSIX stop wake does with its descriptors and errno, and that each request to stop
// sets it.
#include "platform/console/interrupt_requests.h"
#include "platform/console/stop_wake.h"
#include "platform/net/udp_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(StopWake, ClosesItsDescriptorsWithItself) {
    int handle = StopWake::kNoHandle;
    {
        const StopWake wake;
        handle = wake.WaitHandle();
        ASSERT_NE(fcntl(handle, F_GETFD), -1);
        EXPECT_NE(fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);  // no child program inherits it
    }
    EXPECT_EQ(fcntl(handle, F_GETFD), -1);
}

TEST(StopWake, LeavesErrnoAsItFoundIt) {
    const StopWake wake;
    for (int i = 0; i < 100'000; ++i) {  // the pipe fills, and the write fails with EAGAIN
        errno = EINTR;
        wake.Set();
        ASSERT_EQ(errno, EINTR);
    }
}

// Ctrl+C, a polite kill and a closed terminal alike: the process lives on to put back what it
// wrote.
TEST(InterruptRequests, EachRequestToStopIsNotedAndSetsTheWake) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const InterruptRequests interrupts;
        UdpSocket socket;
        ASSERT_FALSE(socket.WaitReadable(std::chrono::steady_clock::now() + 20ms,
                                         interrupts.WakeHandle()))
            << signal;
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(InterruptRequests::Requested());
        EXPECT_TRUE(socket.WaitReadable(std::chrono::steady_clock::now() + 600s,
                                        interrupts.WakeHandle()))
            << signal;
    }
}

}  // namespace
}  // namespace platform

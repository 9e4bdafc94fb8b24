// What the POSIX socket does to its file descriptor, read back through the system's own calls.
#include "platform/net/udp_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace platform {
namespace {

TEST(UdpSocket, SetsAndClearsTheBroadcastPermission) {
    UdpSocket socket;
    const auto permitted = [&] {
        // Neither 0 nor 1, so a query that writes nothing cannot pass for an answer.
        int value = -1;
        socklen_t length = sizeof value;
        getsockopt(socket.Descriptor(), SOL_SOCKET, SO_BROADCAST, &value, &length);
        return value;
    };
    ASSERT_TRUE(socket.SetBroadcast(true));
    EXPECT_EQ(permitted(), 1);
    ASSERT_TRUE(socket.SetBroadcast(false));
    EXPECT_EQ(permitted(), 0);
}

TEST(UdpSocket, SetsNonBlockingMode) {
    UdpSocket socket;
    ASSERT_TRUE(socket.SetNonBlocking());
    // The mode can be read from the descriptor's flags here, so the socket needs neither an
    // address nor a trial receive.
    EXPECT_NE(fcntl(socket.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(UdpSocket, MovingHandsOverTheDescriptorAndClosesItOnce) {
    UdpSocket first;
    const int descriptor = first.Descriptor();
    ASSERT_GE(descriptor, 0);

    UdpSocket second = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second.Descriptor(), descriptor);

    UdpSocket third;
    // `third` opened its own descriptor when it was made; the assignment must leave it with the
    // moved one.
    third = std::move(second);
    EXPECT_EQ(third.Descriptor(), descriptor);
    EXPECT_FALSE(second.IsOpen());
    // F_GETFD changes nothing and gives -1 for a closed descriptor, so it tells whether the number
    // is still open after two moves.
    EXPECT_NE(fcntl(descriptor, F_GETFD), -1);

    { UdpSocket owner = std::move(third); }
    EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);  // closed by the last owner
}

}  // namespace
}  // namespace platform

// The packet socket's opening only; nothing is sent here (the test network sends frames).
#include "platform/net/packet_socket.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

constexpr std::uint16_t kArp = 0x0806;

// What a process without CAP_NET_RAW gets: a child that is not root, or gives root up, tries.
int OpenErrorWithoutPrivilege(unsigned interfaceIndex) {
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && ::setuid(kNobody) != 0) {
            ::_exit(255);
        }
        const PacketSocket socket(interfaceIndex, kArp);
        ::_exit(socket.IsOpen() ? 0 : socket.OpenStatus().ErrorNumber());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(PacketSocket, WithoutThePrivilegeSaysWhyItDidNotOpen) {
    const unsigned loopback = ::if_nametoindex("lo");
    ASSERT_NE(loopback, 0u);
    EXPECT_EQ(OpenErrorWithoutPrivilege(loopback), EPERM);
}

TEST(PacketSocket, OpensOnAnInterfaceAndRefusesAnUnknownOne) {
    const PacketSocket loopback(::if_nametoindex("lo"), kArp);
    if (loopback.OpenStatus().ErrorNumber() == EPERM) {
        GTEST_SKIP() << "a packet socket needs CAP_NET_RAW, which make test gives it through sudo";
    }
    EXPECT_TRUE(loopback.IsOpen()) << loopback.OpenStatus().Text();
    EXPECT_TRUE(loopback.OpenStatus().Ok());

    constexpr unsigned kNoSuchInterface = 0x7FFFFFF0;
    const PacketSocket unknown(kNoSuchInterface, kArp);
    EXPECT_FALSE(unknown.IsOpen());
    EXPECT_EQ(unknown.OpenStatus().ErrorNumber(), ENODEV);
}

}  // namespace
}  // namespace platform

// What the Winsock socket does to its handle, read back through Winsock's own calls, and the
// socket library's start-up and error texts.
#include "platform/net/socket_library_windows.h"
#include "platform/net/system_status.h"
#include "platform/net/udp_socket.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

// Turns the descriptor that UdpSocket gives out into the type Winsock's own calls take.
SOCKET Native(const UdpSocket& socket) { return static_cast<SOCKET>(socket.Descriptor()); }

// Asks for the socket type only because that query fails on a handle that is no longer a socket;
// the type itself is dropped.
bool IsSocket(SOCKET handle) {
    int type = 0;
    int length = sizeof type;
    return ::getsockopt(handle, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) == 0;
}

TEST(UdpSocket, SetsAndClearsTheBroadcastPermission) {
    UdpSocket socket;
    const auto permitted = [&] {
        // Starts as neither TRUE nor FALSE, so a query that fails and writes nothing cannot meet
        // either expectation.
        BOOL value = -1;
        int length = sizeof value;
        ::getsockopt(Native(socket), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&value),
                     &length);
        return value;
    };
    ASSERT_TRUE(socket.SetBroadcast(true));
    EXPECT_EQ(permitted(), TRUE);
    ASSERT_TRUE(socket.SetBroadcast(false));
    EXPECT_EQ(permitted(), FALSE);
}

// Winsock cannot be asked for the mode: a plain receive on an empty bound socket tells it.
TEST(UdpSocket, SetsNonBlockingMode) {
    UdpSocket socket;
    // Winsock refuses a receive on an unbound socket with WSAEINVAL, so the socket is bound first;
    // port 0 lets the system choose a free one.
    ASSERT_TRUE(socket.Bind(0x7F000001, 0));
    ASSERT_TRUE(socket.SetNonBlocking());
    std::array<char, 8> buffer{};
    EXPECT_EQ(::recv(Native(socket), buffer.data(), static_cast<int>(buffer.size()), 0),
              SOCKET_ERROR);
    EXPECT_EQ(::WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST(UdpSocket, MovingHandsOverTheHandleAndClosesItOnce) {
    UdpSocket first;
    const SOCKET handle = Native(first);
    ASSERT_NE(handle, INVALID_SOCKET);

    UdpSocket second = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(Native(second), handle);

    UdpSocket third;
    // The assignment takes another path than the construction above: `third` already has a socket
    // of its own, which the moved handle replaces.
    third = std::move(second);
    EXPECT_EQ(Native(third), handle);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(IsSocket(handle));

    { UdpSocket owner = std::move(third); }
    EXPECT_FALSE(IsSocket(handle));  // closed by the last owner
}

TEST(SocketLibrary, AStartThatFailsSaysSoWithTheSystemsReason) {
    const SocketLibrary unsupported(0x0000);  // version 0.0 exists nowhere
    const SystemStatus status = unsupported.Status();
    ASSERT_FALSE(status);
    EXPECT_TRUE(status.IsSocketLibraryFailure());
    // With a start position of 0, rfind can match only at the front, which makes this a test of
    // the prefix.
    EXPECT_EQ(status.Text().rfind("Windows sockets initialization failed. ", 0), 0u)
        << status.Text();
    // sizeof counts the closing zero too, 40 for these 39 characters, so at least two characters
    // of the system's reason must follow.
    EXPECT_GT(status.Text().size(), sizeof "Windows sockets initialization failed. ");

    EXPECT_TRUE(ProcessSocketLibrary().Status());
}

TEST(SystemStatus, SpeaksTheSystemsWordsInOneLine) {
    const std::string text = SystemStatus::Failure(WSAEADDRINUSE).Text();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(text.back(), '.');
    EXPECT_EQ(SystemStatus().Text(), "");
}

}  // namespace
}  // namespace platform

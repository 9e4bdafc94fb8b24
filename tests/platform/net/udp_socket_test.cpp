// The UDP socket, on loopback only; the same cases for every system's implementation.
#include "platform/net/udp_socket.h"

#include "tests/support/loopback.h"
#include "tests/support/patient_wait.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using testsupport::kPatientWait;

constexpr Ipv4Value kLoopback = 0x7F000001;

// Gives 0 when the socket has no local address, which SetUp relies on to catch a bind that left no
// usable port.
std::uint16_t PortOf(const UdpSocket& socket) {
    const auto local = socket.LocalAddress();
    return local ? local->port : 0;
}

// The receiver is bound to a port the system picks, so tests running side by side do not compete
// for one; the sender stays unbound until its first send.
class LoopbackPair : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sender_.IsOpen());
        ASSERT_TRUE(receiver_.Bind(kLoopback, 0));
        ASSERT_NE(PortOf(receiver_), 0);
    }

    bool Send(const std::vector<std::uint8_t>& datagram) {
        return sender_.SendTo(datagram, kLoopback, PortOf(receiver_)).Ok();
    }

    UdpSocket sender_;
    UdpSocket receiver_;
};

TEST_F(LoopbackPair, ReceivesADatagramWithItsSender) {
    ASSERT_TRUE(Send({1, 2, 3, 4, 5}));
    ASSERT_TRUE(receiver_.WaitReadable(Clock::now() + kPatientWait));

    std::array<std::uint8_t, 16> buffer{};
    const auto received = receiver_.ReceiveFrom(buffer);
    EXPECT_EQ(received.status, UdpSocket::ReceiveStatus::Datagram);
    // The length counts the datagram's bytes, not the 16 the buffer could take.
    EXPECT_EQ(received.length, 5u);
    EXPECT_EQ(received.sender, kLoopback);
    EXPECT_EQ(received.senderPort, PortOf(sender_));  // the send gave the socket a port
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 5),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
}

// The interface-pinned send on loopback alone: unicast to 127.0.0.1 out of `lo`.
TEST_F(LoopbackPair, SendsThroughAChosenInterfaceAndRefusesAnUnknownOne) {
    const unsigned loopbackIndex = testsupport::LoopbackInterfaceIndex();
    // 0 is the helper's answer for no loopback interface, and a send through it would not test the
    // pinning.
    ASSERT_NE(loopbackIndex, 0u);
    ASSERT_TRUE(sender_.SendToVia(std::vector<std::uint8_t>{9, 8, 7}, kLoopback,
                                  PortOf(receiver_), loopbackIndex));
    ASSERT_TRUE(receiver_.WaitReadable(Clock::now() + kPatientWait));
    std::array<std::uint8_t, 16> buffer{};
    const auto received = receiver_.ReceiveFrom(buffer);
    EXPECT_EQ(received.length, 3u);
    EXPECT_EQ(received.sender, kLoopback);
    EXPECT_EQ(received.senderPort, PortOf(sender_));

    constexpr unsigned kNoSuchInterface = 0x7FFFFFF0;
    EXPECT_FALSE(sender_.SendToVia(std::vector<std::uint8_t>{1}, kLoopback, PortOf(receiver_),
                                   kNoSuchInterface));
    // A refused send must leave nothing behind either. This wait has to run out, so a passing test
    // pays the full 50 ms here.
    EXPECT_FALSE(receiver_.WaitReadable(Clock::now() + 50ms));
}

TEST_F(LoopbackPair, ALongerDatagramIsCutToTheBufferAndAnEmptyOneIsADatagram) {
    std::vector<std::uint8_t> longer(300);
    for (std::size_t index = 0; index < longer.size(); ++index) {
        // The cast wraps: bytes 0 to 255 hold their own index, byte 256 is 0 again and the last,
        // 299, is 43.
        longer[index] = static_cast<std::uint8_t>(index);
    }
    ASSERT_TRUE(Send(longer));
    // Queued right behind the long one, so that the second receive shows whether the 44 bytes cut
    // off (300 - 256) were dropped or handed out as a datagram.
    ASSERT_TRUE(Send({}));
    ASSERT_TRUE(receiver_.WaitReadable(Clock::now() + kPatientWait));

    std::array<std::uint8_t, 256> buffer{};
    const auto cut = receiver_.ReceiveFrom(buffer);
    EXPECT_EQ(cut.status, UdpSocket::ReceiveStatus::Datagram);
    EXPECT_EQ(cut.length, 256u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), longer.begin()));

    // An empty datagram must wake the wait like any other, though it brings no bytes.
    ASSERT_TRUE(receiver_.WaitReadable(Clock::now() + kPatientWait));
    const auto empty = receiver_.ReceiveFrom(buffer);
    EXPECT_EQ(empty.status, UdpSocket::ReceiveStatus::Datagram);
    // Length 0 is a valid result; only the status tells it from an empty queue.
    EXPECT_EQ(empty.length, 0u);
}

// Datagrams queued before the receive: a batch takes as many as it holds, in order, each with its
// sender and where it arrived; a longer one is cut and says so.
TEST_F(LoopbackPair, ABatchTakesWhatItHoldsInOrderWithSenderAndArrival) {
    ASSERT_TRUE(receiver_.ReportArrival());
    // The first byte of each datagram is its place in the order sent: 1, 2, 3.
    ASSERT_TRUE(Send({1}));
    ASSERT_TRUE(Send(std::vector<std::uint8_t>(20, 2)));
    ASSERT_TRUE(Send({3, 3}));
    ASSERT_TRUE(receiver_.WaitReadable(Clock::now() + 1000ms));

    // Room for two datagrams of 8 bytes each: three datagrams need at least two receives, and the
    // one of 20 bytes is cut to 8.
    DatagramBatch batch(2, 8);
    std::vector<ReceivedDatagram> received;
    const auto deadline = Clock::now() + 2000ms;
    // A receive may bring one datagram or two, so the loop counts what has arrived and not the
    // calls; the one deadline bounds all rounds together.
    while (received.size() < 3 && receiver_.WaitReadable(deadline)) {
        ASSERT_EQ(receiver_.ReceiveBatch(batch), UdpSocket::ReceiveStatus::Datagram);
        ASSERT_LE(batch.Size(), 2u);
        for (const ReceivedDatagram& datagram : batch) {
            received.push_back(datagram);
            // The datagram is already in the list, so the list's size is the first byte expected:
            // 1 for the first, 2 for the second. An empty datagram gives 0 and never matches.
            EXPECT_EQ(datagram.bytes.empty() ? 0 : datagram.bytes[0], received.size());
        }
    }
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].bytes.size(), 8u);
    EXPECT_TRUE(received[1].truncated);
    EXPECT_FALSE(received[0].truncated);
    EXPECT_EQ(received[2].bytes.size(), 2u);
    for (const ReceivedDatagram& datagram : received) {
        EXPECT_EQ(datagram.sender, kLoopback);
        EXPECT_EQ(datagram.senderPort, PortOf(sender_));
        EXPECT_EQ(datagram.arrival.interfaceIndex, testsupport::LoopbackInterfaceIndex());
        EXPECT_EQ(datagram.arrival.destination, kLoopback);
    }
    EXPECT_EQ(receiver_.ReceiveBatch(batch), UdpSocket::ReceiveStatus::NothingQueued);
    // A receive that finds nothing must also empty the batch, or the datagrams of the round before
    // would be read again.
    EXPECT_EQ(batch.Size(), 0u);
}

TEST_F(LoopbackPair, NothingQueuedReturnsAtOnceAndTheWaitRunsToItsDeadline) {
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_EQ(receiver_.ReceiveFrom(buffer).status, UdpSocket::ReceiveStatus::NothingQueued);

    const auto start = Clock::now();
    EXPECT_FALSE(receiver_.WaitReadable(start + 120ms));
    // Measured from the same `start` the deadline was built on, so a wait that ends early shows; a
    // late end is allowed, as a busy machine may cause one.
    EXPECT_GE(Clock::now() - start, 120ms);
    EXPECT_FALSE(receiver_.WaitReadable(start));  // a deadline already past
}

TEST(UdpSocket, ReceivingOnAClosedSocketFails) {
    UdpSocket socket;
    // Moving out of a socket is how this test gets a closed one.
    UdpSocket moved = std::move(socket);
    std::array<std::uint8_t, 8> buffer{};
    EXPECT_EQ(socket.ReceiveFrom(buffer).status, UdpSocket::ReceiveStatus::Failed);
}

TEST(UdpSocket, BindsToTheGivenAddressAndReportsIt) {
    UdpSocket socket;
    ASSERT_TRUE(socket.Bind(0x7F000002, 0));
    const auto local = socket.LocalAddress();
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->address, 0x7F000002u);
    EXPECT_NE(local->port, 0);

    UdpSocket second;
    // `socket` is still open and holds this address and port, so the second bind must fail.
    EXPECT_FALSE(second.Bind(0x7F000002, local->port));  // the port is taken
}

}  // namespace
}  // namespace platform

// The fleet's socket on loopback: it learns where a command was addressed, and each answer
// leaves from the address it names, all from one socket.
#include "tests/doubles/fleet_socket.h"

#include "tests/doubles/device_double.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <set>
#include <vector>

namespace doubles {
namespace {

using namespace std::chrono_literals;

constexpr platform::Ipv4Value kThirdLoopback = 0x7F000003;  // 127.0.0.3

TEST(FleetSocket, ReportsTheAddressedDestinationAndAnswersFromEachNamedSource) {
    FleetSocket fleet(0);
    ASSERT_TRUE(fleet.IsOpen());
    platform::UdpSocket requester;
    ASSERT_TRUE(requester.Bind(kLoopback, 0));
    // Bound to port 0, so the system picks a free port, and the answers need the real number.
    const auto requesterPort = requester.LocalAddress()->port;

    const std::array<std::uint8_t, 4> command{1, 2, 3, 4};
    ASSERT_TRUE(requester.SendTo(command, kThirdLoopback, fleet.Port()));
    ASSERT_TRUE(fleet.WaitReadable(std::chrono::steady_clock::now() + 5s));
    platform::DatagramBatch commands(4, 64);
    ASSERT_EQ(fleet.Receive(commands), platform::UdpSocket::ReceiveStatus::Datagram);
    ASSERT_EQ(commands.Size(), 1u);
    EXPECT_EQ(commands[0].bytes.size(), command.size());
    EXPECT_EQ(commands[0].sender, kLoopback);
    EXPECT_EQ(commands[0].senderPort, requesterPort);
    EXPECT_EQ(commands[0].arrival.destination, kThirdLoopback);

    const std::vector<platform::Ipv4Value> sources{kLoopback, kOtherLoopback, kThirdLoopback};
    // Filled completely before any answer is built: an answer only holds a span, and a later
    // push_back could move the bytes it points to.
    std::vector<std::array<std::uint8_t, 1>> datagrams;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        // The payload is the index of its source, which ties each arrival to the address it should
        // have come from.
        datagrams.push_back({static_cast<std::uint8_t>(index)});
    }
    std::vector<FleetSocket::Answer> answers;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        answers.push_back({datagrams[index], sources[index], kLoopback, requesterPort, 0});
    }
    EXPECT_EQ(fleet.Send(answers), 0u);

    std::array<std::uint8_t, 64> buffer{};
    std::set<std::pair<std::uint8_t, platform::Ipv4Value>> arrived;
    // Collecting pairs in a set makes arrival order irrelevant. A lost answer ends the loop after
    // five seconds, and the comparison below then shows which pair is absent.
    while (arrived.size() < sources.size() &&
           requester.WaitReadable(std::chrono::steady_clock::now() + 5s)) {
        const auto answer = requester.ReceiveFrom(buffer);
        ASSERT_EQ(answer.status, platform::UdpSocket::ReceiveStatus::Datagram);
        ASSERT_EQ(answer.length, 1u);
        EXPECT_EQ(answer.senderPort, fleet.Port());
        arrived.insert({buffer[0], answer.sender});
    }
    EXPECT_EQ(arrived, (std::set<std::pair<std::uint8_t, platform::Ipv4Value>>{
                           {0, kLoopback}, {1, kOtherLoopback}, {2, kThirdLoopback}}));
}

// The bad answer comes first on purpose: Send has to count it, move on by one and still deliver
// the second.
TEST(FleetSocket, AnAnswerFromAnAddressNotItsOwnIsRefusedAndTheRestStillLeave) {
    FleetSocket fleet(0);
    platform::UdpSocket requester;
    ASSERT_TRUE(fleet.IsOpen() && requester.Bind(kLoopback, 0));
    const auto requesterPort = requester.LocalAddress()->port;

    const std::array<std::uint8_t, 1> datagram{7};
    const std::vector<FleetSocket::Answer> answers{
        {datagram, 0xC6120101, kLoopback, requesterPort, 0},  // 198.18.1.1: not on this host
        {datagram, kOtherLoopback, kLoopback, requesterPort, 0}};
    EXPECT_EQ(fleet.Send(answers), 1u);
    ASSERT_TRUE(requester.WaitReadable(std::chrono::steady_clock::now() + 5s));
    std::array<std::uint8_t, 8> buffer{};
    // Both answers carry the same byte, so only the sender address tells which of them arrived.
    EXPECT_EQ(requester.ReceiveFrom(buffer).sender, kOtherLoopback);
}

}  // namespace
}  // namespace doubles

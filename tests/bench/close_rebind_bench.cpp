// Counts lost immediate answers over many discovery commands against the device double, for the
// channel as it is (the reply is received on the socket the command went out from) and for the
// older design in which the send socket is closed and a second socket is bound to its port for
// the wait. Run by hand; it prints the two counts and is not part of the test suite.
//   close_rebind_bench [ROUNDS]
#include "gvcp/command_channel.h"
#include "gvcp/discovery.h"
#include "gvcp/reply_rule.h"
#include "platform/net/udp_socket.h"
#include "tests/doubles/device_double.h"
#include "ui/scan_operation.h"


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far longer than an answer on loopback takes, so that only an answer with no socket to go to
// counts as lost.
constexpr std::chrono::milliseconds kWindow = 250ms;

struct Count {
    int lost = 0;
    int bindFailures = 0;
};

Count WithTheChannel(const doubles::GvcpDeviceDouble& device, int rounds) {
    gvcp::CommandChannel channel(gvcp::ChannelSettings{device.Port(), device.Address(), kWindow});
    Count count;
    for (int round = 0; round < rounds; ++round) {
        if (!ui::RunDiscovery(channel, false, 0).replied) {
            ++count.lost;
        }
    }
    return count;
}

// Send from socket A, note its port, close A, bind socket B to that port, then wait on B.
bool CloseThenRebindOnce(const doubles::GvcpDeviceDouble& device, std::uint16_t requestId,
                         Count& count) {
    std::optional<std::uint16_t> port;
    {
        platform::UdpSocket sender;
        sender.SendTo(gvcp::FrameDiscoveryCommand(requestId), device.Address(), device.Port());
        if (const auto local = sender.LocalAddress()) {
            port = local->port;
        }
    }
    platform::UdpSocket receiver;
    if (!port || !receiver.Bind(0, *port)) {
        ++count.bindFailures;
        return false;
    }
    receiver.SetNonBlocking();
    const gvcp::SentCommand sent{requestId, std::nullopt};
    const auto deadline = Clock::now() + kWindow;
    gvcp::ReplyBuffer buffer{};
    while (receiver.WaitReadable(deadline)) {
        const auto received = receiver.ReceiveFrom(buffer);
        if (received.status == platform::UdpSocket::ReceiveStatus::Datagram &&
            gvcp::IsAcceptableReply(std::span<const std::uint8_t>(buffer.data(), received.length),
                                    received.sender, sent, gvcp::kDiscoveryReplyRule)) {
            return true;
        }
    }
    return false;
}

Count WithCloseThenRebind(const doubles::GvcpDeviceDouble& device, int rounds) {
    Count count;
    for (int round = 0; round < rounds; ++round) {
        const auto requestId = static_cast<std::uint16_t>(round % 0xFFFF + 1);
        if (!CloseThenRebindOnce(device, requestId, count)) {
            ++count.lost;
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10'000;
    doubles::GvcpDeviceDouble device;
    if (!device.IsListening() || rounds <= 0) {
        std::fprintf(stderr, "no device double on loopback, or no rounds\n");
        return 1;
    }
    const Count channel = WithTheChannel(device, rounds);
    std::printf("channel (receives on the send socket): %d of %d immediate answers lost\n",
                channel.lost, rounds);
    const Count rebind = WithCloseThenRebind(device, rounds);
    std::printf("close then rebind: %d of %d immediate answers lost (%d rebinds failed)\n",
                rebind.lost, rounds, rebind.bindFailures);
    return 0;
}

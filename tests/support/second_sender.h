// Whether a test double can answer from a second loopback address (127.0.0.2) that the tool
// sees as such. Under Wine it cannot: Wine binds a socket bound to an interface's address to
// the whole interface (so that it receives broadcasts, as on Windows), and its datagrams leave
// from 127.0.0.1.
#pragma once

#include "platform/net/udp_socket.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// Empty when a second loopback sender is seen as one; otherwise why not.
inline const std::string& SecondLoopbackSenderMissing() {
    static const std::string reason = [] {
        constexpr platform::Ipv4Value kFirst = 0x7F000001;
        constexpr platform::Ipv4Value kSecond = 0x7F000002;
        platform::UdpSocket receiver;
        platform::UdpSocket sender;
        if (!receiver.Bind(kFirst, 0) || !sender.Bind(kSecond, 0)) {
            return std::string("127.0.0.1 or 127.0.0.2 cannot be bound");
        }
        const auto port = receiver.LocalAddress();
        std::array<std::uint8_t, 4> buffer{};
        if (!port || !sender.SendTo(std::vector<std::uint8_t>{1}, kFirst, port->port) ||
            !receiver.WaitReadable(std::chrono::steady_clock::now() + std::chrono::seconds(2))) {
            return std::string("no datagram came back from 127.0.0.2");
        }
        if (receiver.ReceiveFrom(buffer).sender != kSecond) {
            return std::string(
                "a socket bound to 127.0.0.2 sends from another address here (Wine binds it "
                "to the whole interface), so no double can answer as a second host");
        }
        return std::string();
    }();
    return reason;
}

}  // namespace testsupport

// Ends the calling test as skipped when answers from 127.0.0.2 cannot be told apart.
#define SKIP_WITHOUT_SECOND_LOOPBACK_SENDER()                                        \
    if (const std::string& missing = testsupport::SecondLoopbackSenderMissing();    \
        !missing.empty())                                                            \
    GTEST_SKIP() << missing

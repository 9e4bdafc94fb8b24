// The fleet's one socket on the GVCP port: it receives every command with the address it was
// sent to, and sends many answers in one go, each from the address of the camera giving it.
#pragma once

#include "platform/net/udp_socket.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace doubles {

class FleetSocket {
public:
    // Bound to every local address on `port` (0: an ephemeral one), broadcast permitted.
    explicit FleetSocket(std::uint16_t port);
    bool IsOpen() const { return open_; }
    std::uint16_t Port() const;

    // Takes the queued commands, each with the address it was sent to (its arrival's
    // destination), without blocking.
    platform::UdpSocket::ReceiveStatus Receive(platform::DatagramBatch& commands) {
        return socket_.ReceiveBatch(commands);
    }
    bool WaitReadable(std::chrono::steady_clock::time_point deadline) {
        return socket_.WaitReadable(deadline);
    }

    struct Answer {
        std::span<const std::uint8_t> datagram;
        platform::Ipv4Value source = 0;  // one of the interface's addresses
        platform::Ipv4Value destination = 0;
        std::uint16_t port = 0;
        platform::InterfaceIndex interfaceIndex = 0;  // 0: where routing sends it
    };
    // Sends every answer, in batches; the number the system refused.
    std::size_t Send(std::span<const Answer> answers);

private:
    platform::UdpSocket socket_;
    bool open_ = false;
};

}  // namespace doubles

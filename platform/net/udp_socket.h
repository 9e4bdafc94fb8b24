// A UDP/IPv4 datagram socket over POSIX, owned for its whole life by one object.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// IPv4 address values are in host byte order, first octet in the most significant byte.
using Ipv4Value = std::uint32_t;

class UdpSocket {
public:
    UdpSocket();  // an unbound AF_INET/SOCK_DGRAM socket; IsOpen() tells whether it was created
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    bool SetBroadcast(bool permitted);
    bool SetNonBlocking();
    bool Bind(Ipv4Value address, std::uint16_t port);
    bool SendTo(std::span<const std::uint8_t> datagram, Ipv4Value address, std::uint16_t port);
    // As SendTo, but out of the interface `interfaceIndex` whatever the routing table says; the
    // socket keeps its own binding. No privileges needed.
    bool SendToVia(std::span<const std::uint8_t> datagram, Ipv4Value address, std::uint16_t port,
                   unsigned interfaceIndex);
    std::optional<sockaddr_in> LocalAddress() const;

    enum class ReceiveStatus { Datagram, NothingQueued, Failed };
    struct Received {
        ReceiveStatus status = ReceiveStatus::Failed;
        std::size_t length = 0;  // bytes copied into the buffer; a longer datagram is cut to it
        Ipv4Value sender = 0;
        std::uint16_t senderPort = 0;
    };
    // Takes the first queued datagram without blocking.
    Received ReceiveFrom(std::span<std::uint8_t> buffer);

    // True when a datagram is queued before the deadline; false at the deadline or on a failure.
    bool WaitReadable(std::chrono::steady_clock::time_point deadline);

private:
    int fd_ = -1;
};

}  // namespace platform

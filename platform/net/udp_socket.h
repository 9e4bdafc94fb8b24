// A UDP/IPv4 datagram socket, owned for its whole life by one object. One implementation per
// system (POSIX sockets, Winsock), chosen by the build.
#pragma once

#include "platform/net/datagram_batch.h"
#include "platform/net/ipv4.h"
#include "platform/net/system_status.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

class UdpSocket {
public:
#if defined(_WIN32)
    using Handle = std::uintptr_t;  // a Winsock SOCKET
    static constexpr Handle kNoHandle = ~Handle{0};
#else
    using Handle = int;  // a file descriptor
    static constexpr Handle kNoHandle = -1;
#endif

    UdpSocket();  // an unbound AF_INET/SOCK_DGRAM socket; OpenStatus() tells whether it was created
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool IsOpen() const { return handle_ != kNoHandle; }
    SystemStatus OpenStatus() const { return openStatus_; }
    Handle Descriptor() const { return handle_; }

    SystemStatus SetBroadcast(bool permitted);
    SystemStatus SetNonBlocking();
    SystemStatus Bind(Ipv4Value address, std::uint16_t port);
    SystemStatus SendTo(std::span<const std::uint8_t> datagram, Ipv4Value address,
                        std::uint16_t port);
    // As SendTo, but out of the interface `interfaceIndex` whatever the routing table says; the
    // socket keeps its own binding. No privileges needed.
    SystemStatus SendToVia(std::span<const std::uint8_t> datagram, Ipv4Value address,
                           std::uint16_t port, InterfaceIndex interfaceIndex);
    std::optional<Ipv4Endpoint> LocalAddress() const;

    // Asks for a receive queue of `bytes`: past the system's limit for everyone when the process
    // may (CAP_NET_ADMIN), else up to that limit. Gives the size the system granted, 0 when it
    // cannot be read.
    int EnlargeReceiveBuffer(int bytes);

    // Every datagram received from now on says which interface it arrived on.
    SystemStatus ReportArrival();

    // How many datagrams the system has dropped on this socket so far, a full receive queue
    // among the causes; 0 when it cannot say.
    std::uint32_t DroppedDatagrams() const;

    enum class ReceiveStatus { Datagram, NothingQueued, Failed };
    struct Received {
        ReceiveStatus status = ReceiveStatus::Failed;
        std::size_t length = 0;  // bytes copied into the buffer; a longer datagram is cut to it
        Ipv4Value sender = 0;
        std::uint16_t senderPort = 0;
    };
    // Takes the first queued datagram without blocking.
    Received ReceiveFrom(std::span<std::uint8_t> buffer);

    // Takes as many queued datagrams as the batch holds, in their order, without blocking.
    // Datagram: the batch holds at least one; NothingQueued: it holds none; Failed: see
    // `failure`, the batch holds none.
    ReceiveStatus ReceiveBatch(DatagramBatch& batch, SystemStatus* failure = nullptr);

    // True when a datagram is queued before the deadline; false at the deadline or on a failure.
    // Input on `wake` (a pipe's or a socket's handle of this system; kNoHandle: none) ends the
    // wait as well, with true.
    bool WaitReadable(std::chrono::steady_clock::time_point deadline, Handle wake = kNoHandle);

private:
    Handle handle_ = kNoHandle;
    SystemStatus openStatus_;
};

}  // namespace platform

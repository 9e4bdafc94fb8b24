#include "platform/net/ipv4_socket_address.h"
#include "platform/net/socket_library_windows.h"
#include "platform/net/udp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <mswsock.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace platform {
namespace {

SOCKET Native(UdpSocket::Handle handle) { return static_cast<SOCKET>(handle); }

// WSAPoll takes whole milliseconds; round up so that it never wakes before the deadline.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline,
                      std::chrono::steady_clock::time_point now) {
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    constexpr std::chrono::milliseconds kLongestPoll{60'000};
    return static_cast<int>(std::min(remaining, kLongestPoll).count());
}

SystemStatus StatusOf(int result) {
    return result == 0 ? SystemStatus() : SystemStatus::FromLastError();
}

// A datagram goes out whole or not at all; a short count is a failure all the same.
SystemStatus SentWhole(int sent, std::size_t size) {
    if (sent == SOCKET_ERROR) {
        return SystemStatus::FromLastError();
    }
    return static_cast<std::size_t>(sent) == size ? SystemStatus()
                                                  : SystemStatus::Failure(WSAEMSGSIZE);
}

// Winsock has no per-call "do not block": a receive is only made once a datagram is waiting.
enum class Waiting { Datagram, Nothing, Failed };
Waiting DatagramWaiting(SOCKET socket) {
    WSAPOLLFD watched{socket, POLLRDNORM, 0};
    const int ready = ::WSAPoll(&watched, 1, 0);
    if (ready == SOCKET_ERROR || (watched.revents & POLLNVAL) != 0) {
        return Waiting::Failed;
    }
    return ready > 0 && (watched.revents & (POLLRDNORM | POLLERR)) != 0 ? Waiting::Datagram
                                                                        : Waiting::Nothing;
}

// WSARecvMsg is an extension that each socket's provider hands out.
LPFN_WSARECVMSG ReceiveMessageFunction(SOCKET socket) {
    GUID id = WSAID_WSARECVMSG;
    LPFN_WSARECVMSG function = nullptr;
    DWORD returned = 0;
    if (::WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &function,
                   sizeof function, &returned, nullptr, nullptr) != 0) {
        return nullptr;
    }
    return function;
}

// Room for the arrival interface that comes with each datagram.
struct ControlSpace {
    alignas(WSACMSGHDR) std::array<char, WSA_CMSG_SPACE(sizeof(IN_PKTINFO))> bytes{};
};

void CloseSocket(UdpSocket::Handle handle) {
    if (handle != UdpSocket::kNoHandle) {
        ::closesocket(Native(handle));
    }
}

}  // namespace

UdpSocket::UdpSocket() {
    if (const SystemStatus started = ProcessSocketLibrary().Status(); !started) {
        openStatus_ = started;
        return;
    }
    const SOCKET socket = ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0,
                                       WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET) {
        openStatus_ = SystemStatus::FromLastError();
        return;
    }
    handle_ = static_cast<Handle>(socket);
    // Windows would fail the next receive after an ICMP "port unreachable" for an earlier send;
    // a scan's unicast to a host without a camera must not end the wait for other answers.
    BOOL reportReset = FALSE;
    DWORD returned = 0;
    ::WSAIoctl(socket, SIO_UDP_CONNRESET, &reportReset, sizeof reportReset, nullptr, 0, &returned,
               nullptr, nullptr);
}

UdpSocket::~UdpSocket() { CloseSocket(handle_); }

UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), openStatus_(other.openStatus_) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        CloseSocket(handle_);
        handle_ = std::exchange(other.handle_, kNoHandle);
        openStatus_ = other.openStatus_;
    }
    return *this;
}

SystemStatus UdpSocket::SetBroadcast(bool permitted) {
    const BOOL value = permitted ? TRUE : FALSE;
    return StatusOf(::setsockopt(Native(handle_), SOL_SOCKET, SO_BROADCAST,
                                 reinterpret_cast<const char*>(&value), sizeof value));
}

SystemStatus UdpSocket::SetNonBlocking() {
    u_long nonBlocking = 1;
    // The command code has its top bit set; ioctlsocket takes it as a signed long.
    return StatusOf(::ioctlsocket(Native(handle_), static_cast<long>(FIONBIO), &nonBlocking));
}

SystemStatus UdpSocket::Bind(Ipv4Value address, std::uint16_t port) {
    const sockaddr_in endpoint = MakeEndpoint(address, port);
    return StatusOf(
        ::bind(Native(handle_), reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint));
}

SystemStatus UdpSocket::SendTo(std::span<const std::uint8_t> datagram, Ipv4Value address,
                               std::uint16_t port) {
    const sockaddr_in destination = MakeEndpoint(address, port);
    const int sent = ::sendto(Native(handle_), reinterpret_cast<const char*>(datagram.data()),
                              static_cast<int>(datagram.size()), 0,
                              reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    return SentWhole(sent, datagram.size());
}

// IP_UNICAST_IF names the interface that the socket's next sends leave through (a limited
// broadcast among them) and leaves receiving alone, so every interface's replies still reach
// the socket. It is set for this one send and cleared after it. IP_PKTINFO on WSASendMsg, the
// POSIX way, was not chosen: Wine ignores it on send (neither interface nor source address is
// honoured, an unknown interface is not refused), so every copy would leave the way routing
// picks, unseen by any test here.
SystemStatus UdpSocket::SendToVia(std::span<const std::uint8_t> datagram, Ipv4Value address,
                                  std::uint16_t port, InterfaceIndex interfaceIndex) {
    const SOCKET socket = Native(handle_);
    const auto chooseInterface = [socket](InterfaceIndex index) {
        const DWORD value = htonl(index);  // an IPv4 interface index in network byte order
        return StatusOf(::setsockopt(socket, IPPROTO_IP, IP_UNICAST_IF,
                                     reinterpret_cast<const char*>(&value), sizeof value));
    };
    if (const SystemStatus chosen = chooseInterface(interfaceIndex); !chosen) {
        return chosen;
    }
    const SystemStatus sent = SendTo(datagram, address, port);
    chooseInterface(0);
    return sent;
}

int UdpSocket::EnlargeReceiveBuffer(int bytes) {
    ::setsockopt(Native(handle_), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes),
                 sizeof bytes);
    int granted = 0;
    int length = sizeof granted;
    if (::getsockopt(Native(handle_), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&granted),
                     &length) != 0) {
        return 0;
    }
    return granted;
}

SystemStatus UdpSocket::ReportArrival() {
    const DWORD on = 1;
    return StatusOf(::setsockopt(Native(handle_), IPPROTO_IP, IP_PKTINFO,
                                 reinterpret_cast<const char*>(&on), sizeof on));
}

// Winsock keeps no count of the datagrams it dropped for a socket.
std::uint32_t UdpSocket::DroppedDatagrams() const { return 0; }

std::optional<Ipv4Endpoint> UdpSocket::LocalAddress() const {
    sockaddr_in local{};
    int length = sizeof local;
    if (::getsockname(Native(handle_), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return std::nullopt;
    }
    return EndpointOf(local, static_cast<std::size_t>(length));
}

UdpSocket::Received UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer) {
    Received received;
    switch (DatagramWaiting(Native(handle_))) {
    case Waiting::Failed:
        received.status = ReceiveStatus::Failed;
        return received;
    case Waiting::Nothing:
        received.status = ReceiveStatus::NothingQueued;
        return received;
    case Waiting::Datagram:
        break;
    }
    sockaddr_in sender{};
    int senderLength = sizeof sender;
    int length = ::recvfrom(Native(handle_), reinterpret_cast<char*>(buffer.data()),
                            static_cast<int>(buffer.size()), 0,
                            reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (length == SOCKET_ERROR) {
        const int error = ::WSAGetLastError();
        if (error == WSAEWOULDBLOCK) {
            received.status = ReceiveStatus::NothingQueued;
            return received;
        }
        // A longer datagram fills the buffer and is cut, as on POSIX.
        if (error != WSAEMSGSIZE) {
            received.status = ReceiveStatus::Failed;
            return received;
        }
        length = static_cast<int>(buffer.size());
    }
    received.status = ReceiveStatus::Datagram;
    received.length = static_cast<std::size_t>(length);
    if (const auto from = EndpointOf(sender, static_cast<std::size_t>(senderLength))) {
        received.sender = from->address;
        received.senderPort = from->port;
    }
    return received;
}

// Winsock has no call for several datagrams at once: one WSARecvMsg each, while any is waiting.
UdpSocket::ReceiveStatus UdpSocket::ReceiveBatch(DatagramBatch& batch, SystemStatus* failure) {
    batch.Clear();
    const SOCKET socket = Native(handle_);
    const LPFN_WSARECVMSG receiveMessage = ReceiveMessageFunction(socket);
    if (receiveMessage == nullptr) {
        if (failure != nullptr) {
            *failure = SystemStatus::FromLastError();
        }
        return ReceiveStatus::Failed;
    }

    for (std::size_t index = 0;
         index < batch.Capacity() && DatagramWaiting(socket) == Waiting::Datagram; ++index) {
        const std::span<std::uint8_t> storage = batch.Storage(index);
        WSABUF payload{static_cast<ULONG>(storage.size()), reinterpret_cast<char*>(storage.data())};
        sockaddr_in sender{};
        ControlSpace control;
        WSAMSG message{};
        message.name = reinterpret_cast<sockaddr*>(&sender);
        message.namelen = sizeof sender;
        message.lpBuffers = &payload;
        message.dwBufferCount = 1;
        message.Control = WSABUF{static_cast<ULONG>(control.bytes.size()), control.bytes.data()};

        DWORD length = 0;
        bool truncated = false;
        if (receiveMessage(socket, &message, &length, nullptr, nullptr) != 0) {
            const int error = ::WSAGetLastError();
            if (error == WSAEMSGSIZE) {
                truncated = true;
                length = static_cast<DWORD>(storage.size());
            } else if (error == WSAEWOULDBLOCK || batch.Size() > 0) {
                // What was taken is handed out; a lasting failure shows again at the next call.
                break;
            } else {
                if (failure != nullptr) {
                    *failure = SystemStatus::Failure(error);
                }
                return ReceiveStatus::Failed;
            }
        }

        ReceivedDatagram datagram;
        datagram.bytes = storage.first(std::min<std::size_t>(length, storage.size()));
        datagram.truncated = truncated || (message.dwFlags & MSG_TRUNC) != 0;
        if (const auto from = EndpointOf(sender, static_cast<std::size_t>(message.namelen))) {
            datagram.sender = from->address;
            datagram.senderPort = from->port;
        }
        for (WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message); header != nullptr;
             header = WSA_CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO &&
                header->cmsg_len >= WSA_CMSG_LEN(sizeof(IN_PKTINFO))) {
                IN_PKTINFO info{};
                std::memcpy(&info, WSA_CMSG_DATA(header), sizeof info);
                datagram.arrival.interfaceIndex = static_cast<InterfaceIndex>(info.ipi_ifindex);
                datagram.arrival.destination = ntohl(info.ipi_addr.s_addr);
            }
        }
        batch.Add(datagram);
    }
    return batch.Size() > 0 ? ReceiveStatus::Datagram : ReceiveStatus::NothingQueued;
}

// A pending socket error also wakes the wait, so that the receive that follows reports it.
bool UdpSocket::WaitReadable(std::chrono::steady_clock::time_point deadline, Handle wake) {
    WSAPOLLFD watched[2] = {{Native(handle_), POLLRDNORM, 0}, {Native(wake), POLLRDNORM, 0}};
    const ULONG count = wake != kNoHandle ? 2 : 1;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        watched[0].revents = 0;
        watched[1].revents = 0;
        const int ready = ::WSAPoll(watched, count, MillisecondsUntil(deadline, now));
        if (ready > 0) {
            return (watched[0].revents & (POLLRDNORM | POLLERR)) != 0 ||
                   (watched[1].revents & POLLRDNORM) != 0;
        }
        if (ready == SOCKET_ERROR) {
            return false;
        }
    }
}

}  // namespace platform

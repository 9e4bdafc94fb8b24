/*
 * Wraps one POSIX descriptor for UDP over IPv4, owned by a single object and closed with it.
 * Callers pass addresses and ports in host byte order, which are converted on the way to and from
 * the system. Setup and send calls report plain success or failure, and a receiver typically
 * alternates WaitReadable(), which blocks up to a deadline, with ReceiveFrom(), which does not
 * block.
 */
#include "platform/net/udp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

sockaddr_in MakeEndpoint(Ipv4Value address, std::uint16_t port) {
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    endpoint.sin_addr.s_addr = htonl(address);
    return endpoint;
}

// poll() takes whole milliseconds; round up so that it never wakes before the deadline.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline,
                      std::chrono::steady_clock::time_point now) {
    // With 1.2 ms left this gives 2. A wait of 90 s is capped to 60000 first, and the loop in
    // WaitReadable() then polls again for the remaining 30 s; the cap also keeps the value within
    // an int.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    constexpr std::chrono::milliseconds kLongestPoll{60'000};
    return static_cast<int>(std::min(remaining, kLongestPoll).count());
}

}  // namespace

UdpSocket::UdpSocket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}

UdpSocket::~UdpSocket() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// The source is left with -1, so its destructor does not close the descriptor a second time.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    // Without this check, self-assignment would close the descriptor and then keep its stale
    // number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool UdpSocket::SetBroadcast(bool permitted) {
    const int value = permitted ? 1 : 0;
    return ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0;
}

bool UdpSocket::SetNonBlocking() {
    // The present flags are read first because F_SETFL replaces the whole set.
    const int flags = ::fcntl(fd_, F_GETFL);
    return flags >= 0 && ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool UdpSocket::Bind(Ipv4Value address, std::uint16_t port) {
    const sockaddr_in endpoint = MakeEndpoint(address, port);
    return ::bind(fd_, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) == 0;
}

bool UdpSocket::SendTo(std::span<const std::uint8_t> datagram, Ipv4Value address,
                       std::uint16_t port) {
    const sockaddr_in destination = MakeEndpoint(address, port);
    const ssize_t sent = ::sendto(fd_, datagram.data(), datagram.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&destination),
                                  sizeof destination);
    // An empty datagram is valid: 0 bytes sent equals size 0 and counts as success.
    return sent >= 0 && static_cast<std::size_t>(sent) == datagram.size();
}

bool UdpSocket::SendToVia(std::span<const std::uint8_t> datagram, Ipv4Value address,
                          std::uint16_t port, unsigned interfaceIndex) {
    sockaddr_in destination = MakeEndpoint(address, port);
    // iovec has no const form; sendmsg only reads the payload, so the cast does not lead to a
    // write.
    iovec payload{const_cast<std::uint8_t*>(datagram.data()), datagram.size()};

    alignas(cmsghdr) std::array<std::uint8_t, CMSG_SPACE(sizeof(in_pktinfo))> control{};
    msghdr message{};
    message.msg_name = &destination;
    message.msg_namelen = sizeof destination;
    message.msg_iov = &payload;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    // The length must be set before CMSG_FIRSTHDR, which returns null when the control buffer
    // cannot hold a header.
    message.msg_controllen = control.size();

    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = static_cast<int>(interfaceIndex);  // source address: the interface's own
    std::memcpy(CMSG_DATA(header), &info, sizeof info);

    const ssize_t sent = ::sendmsg(fd_, &message, 0);
    return sent >= 0 && static_cast<std::size_t>(sent) == datagram.size();
}

std::optional<sockaddr_in> UdpSocket::LocalAddress() const {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        length != sizeof local || local.sin_family != AF_INET) {
        return std::nullopt;
    }
    return local;
}

UdpSocket::Received UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer) {
    Received received;
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    ssize_t length = -1;
    do {
        // The call overwrites this length, so it is restored to the full size before each retry.
        senderLength = sizeof sender;
        length = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                            reinterpret_cast<sockaddr*>(&sender), &senderLength);
    } while (length < 0 && errno == EINTR);

    if (length < 0) {
        const bool nothingQueued = errno == EAGAIN || errno == EWOULDBLOCK;
        received.status = nothingQueued ? ReceiveStatus::NothingQueued : ReceiveStatus::Failed;
        return received;
    }
    received.status = ReceiveStatus::Datagram;
    received.length = static_cast<std::size_t>(length);
    // Without a complete IPv4 sender address, the datagram is still returned with sender and port
    // left at their default 0.
    if (senderLength == sizeof sender && sender.sin_family == AF_INET) {
        received.sender = ntohl(sender.sin_addr.s_addr);
        received.senderPort = ntohs(sender.sin_port);
    }
    return received;
}

// A pending socket error also wakes the wait, so that the receive that follows reports it.
bool UdpSocket::WaitReadable(std::chrono::steady_clock::time_point deadline) {
    pollfd watched{fd_, POLLIN, 0};
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        // The deadline is checked before polling, so one already past gives false even when a
        // datagram is queued.
        if (now >= deadline) {
            return false;
        }
        watched.revents = 0;
        const int ready = ::poll(&watched, 1, MillisecondsUntil(deadline, now));
        if (ready > 0) {
            return (watched.revents & (POLLIN | POLLERR)) != 0;
        }
        // A timeout or an interrupting signal falls through to the next round, where the remaining
        // time is computed afresh.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

}  // namespace platform

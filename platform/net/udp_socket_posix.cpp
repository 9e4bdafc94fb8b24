/*
 * Implements the UDP socket on Linux descriptors, turning failed system calls into SystemStatus
 * values instead of exceptions. The constructor stores the outcome of opening, and a move carries
 * both descriptor and status to the new owner. Datagrams are taken singly by ReceiveFrom() or many
 * at a time by ReceiveBatch(), which fills the caller's batch storage with one system call.
 * Arrival details reach a batch only if ReportArrival() was called beforehand, and only for
 * datagrams received after it.
 */
#include "platform/net/udp_socket.h"

#include "platform/net/ipv4_socket_address.h"
#include "platform/net/socket_fd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sock_diag.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The last error is read here, so the result has to be passed in before another system call can
// replace it.
SystemStatus StatusOf(int result) { return result == 0 ? SystemStatus() : SystemStatus::FromLastError(); }

// Room for the arrival interface that comes with each datagram.
struct ControlSpace {
    // CMSG_SPACE counts the header, the data and the padding; the alignment lets the buffer be
    // accessed as a cmsghdr.
    alignas(cmsghdr) std::array<std::uint8_t, CMSG_SPACE(sizeof(in_pktinfo))> bytes{};
};

}  // namespace

UdpSocket::UdpSocket() : handle_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    if (handle_ < 0) {
        openStatus_ = SystemStatus::FromLastError();
    }
}

UdpSocket::~UdpSocket() {
    if (handle_ >= 0) {
        ::close(handle_);
    }
}

// The status is copied, not reset: a moved-from socket keeps its old OpenStatus() while IsOpen()
// turns false.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), openStatus_(other.openStatus_) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        if (handle_ >= 0) {
            ::close(handle_);
        }
        // The old descriptor is closed before this line, as overwriting its number first would
        // leak it.
        handle_ = std::exchange(other.handle_, kNoHandle);
        openStatus_ = other.openStatus_;
    }
    return *this;
}

SystemStatus UdpSocket::SetBroadcast(bool permitted) {
    const int value = permitted ? 1 : 0;
    return StatusOf(::setsockopt(handle_, SOL_SOCKET, SO_BROADCAST, &value, sizeof value));
}

SystemStatus UdpSocket::SetNonBlocking() {
    // F_SETFL replaces all status flags, so the current ones are fetched and O_NONBLOCK is added
    // to them.
    const int flags = ::fcntl(handle_, F_GETFL);
    if (flags < 0) {
        return SystemStatus::FromLastError();
    }
    return StatusOf(::fcntl(handle_, F_SETFL, flags | O_NONBLOCK));
}

SystemStatus UdpSocket::Bind(Ipv4Value address, std::uint16_t port) {
    const sockaddr_in endpoint = MakeEndpoint(address, port);
    return StatusOf(::bind(handle_, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint));
}

SystemStatus UdpSocket::SendTo(std::span<const std::uint8_t> datagram, Ipv4Value address,
                               std::uint16_t port) {
    const sockaddr_in destination = MakeEndpoint(address, port);
    const ssize_t sent = ::sendto(handle_, datagram.data(), datagram.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&destination),
                                  sizeof destination);
    return SentWhole(sent, datagram.size());
}

SystemStatus UdpSocket::SendToVia(std::span<const std::uint8_t> datagram, Ipv4Value address,
                                  std::uint16_t port, InterfaceIndex interfaceIndex) {
    sockaddr_in destination = MakeEndpoint(address, port);
    iovec payload{const_cast<std::uint8_t*>(datagram.data()), datagram.size()};

    alignas(cmsghdr) std::array<std::uint8_t, CMSG_SPACE(sizeof(in_pktinfo))> control{};
    msghdr message{};
    message.msg_name = &destination;
    message.msg_namelen = sizeof destination;
    message.msg_iov = &payload;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    // CMSG_FIRSTHDR below depends on this length and yields null if it is too small for a header.
    message.msg_controllen = control.size();

    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    // CMSG_LEN leaves out the trailing padding that CMSG_SPACE included when the buffer was sized.
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = static_cast<int>(interfaceIndex);  // source address: the interface's own
    std::memcpy(CMSG_DATA(header), &info, sizeof info);

    const ssize_t sent = ::sendmsg(handle_, &message, 0);
    return SentWhole(sent, datagram.size());
}

int UdpSocket::EnlargeReceiveBuffer(int bytes) {
    // The forced size needs CAP_NET_ADMIN; without it the plain option is capped by the system.
    if (::setsockopt(handle_, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0) {
        ::setsockopt(handle_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }
    // Neither option's success is relied on; the size is read back instead. Linux doubles a
    // requested size for its own bookkeeping and reports the doubled figure, so a granted request
    // for 100000 reads back as 200000.
    int granted = 0;
    socklen_t length = sizeof granted;
    if (::getsockopt(handle_, SOL_SOCKET, SO_RCVBUF, &granted, &length) != 0) {
        return 0;
    }
    return granted;
}

SystemStatus UdpSocket::ReportArrival() {
    const int on = 1;
    return StatusOf(::setsockopt(handle_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on));
}

std::uint32_t UdpSocket::DroppedDatagrams() const {
    std::array<std::uint32_t, SK_MEMINFO_VARS> memory{};
    socklen_t length = sizeof memory;
    // The kernel may fill fewer entries than the array holds. The drop count is used only if the
    // returned length covers its slot; otherwise the answer is 0.
    if (::getsockopt(handle_, SOL_SOCKET, SO_MEMINFO, memory.data(), &length) != 0 ||
        length < (SK_MEMINFO_DROPS + 1) * sizeof(std::uint32_t)) {
        return 0;
    }
    return memory[SK_MEMINFO_DROPS];
}

std::optional<Ipv4Endpoint> UdpSocket::LocalAddress() const {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(handle_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return std::nullopt;
    }
    return EndpointOf(local, length);
}

UdpSocket::Received UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer) {
    Received received;
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t length =
        ReceiveNow(handle_, buffer, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (length < 0) {
        received.status = NothingWasQueued() ? ReceiveStatus::NothingQueued : ReceiveStatus::Failed;
        return received;
    }
    received.status = ReceiveStatus::Datagram;
    received.length = static_cast<std::size_t>(length);
    // If no IPv4 endpoint can be read, the datagram still counts as received, with sender and port
    // at 0.
    if (const auto from = EndpointOf(sender, senderLength)) {
        received.sender = from->address;
        received.senderPort = from->port;
    }
    return received;
}

UdpSocket::ReceiveStatus UdpSocket::ReceiveBatch(DatagramBatch& batch, SystemStatus* failure) {
    batch.Clear();
    const std::size_t capacity = batch.Capacity();
    // Four parallel arrays describe the batch: entry n of each belongs to storage slot n. They get
    // their full size up front because the headers keep pointers into the other three, which a
    // later reallocation would leave dangling.
    std::vector<mmsghdr> headers(capacity);
    std::vector<iovec> payloads(capacity);
    std::vector<sockaddr_in> senders(capacity);
    std::vector<ControlSpace> controls(capacity);
    for (std::size_t index = 0; index < capacity; ++index) {
        const std::span<std::uint8_t> storage = batch.Storage(index);
        payloads[index] = iovec{storage.data(), storage.size()};
        msghdr& message = headers[index].msg_hdr;
        message.msg_name = &senders[index];
        message.msg_namelen = sizeof senders[index];
        message.msg_iov = &payloads[index];
        message.msg_iovlen = 1;
        message.msg_control = controls[index].bytes.data();
        message.msg_controllen = controls[index].bytes.size();
    }

    int count = -1;
    do {
        // MSG_DONTWAIT makes the call return with whatever is queued, up to the capacity, even if
        // the socket itself is in blocking mode.
        count = ::recvmmsg(handle_, headers.data(), static_cast<unsigned>(capacity), MSG_DONTWAIT,
                           nullptr);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return ReceiveStatus::NothingQueued;
        }
        // An empty queue has already returned above, so `failure` is written only for real errors,
        // and a null pointer means the caller does not want the reason.
        if (failure != nullptr) {
            *failure = SystemStatus::FromLastError();
        }
        return ReceiveStatus::Failed;
    }

    // Only the first `count` slots were filled; walking them in order keeps the order of the
    // queue.
    for (std::size_t index = 0; index < static_cast<std::size_t>(count); ++index) {
        const msghdr& message = headers[index].msg_hdr;
        ReceivedDatagram datagram;
        // msg_len is the number of bytes copied, so it fits the slot. A 2000-byte datagram in a
        // 1500-byte slot gives 1500 here, and MSG_TRUNC marks the loss.
        datagram.bytes = batch.Storage(index).first(headers[index].msg_len);
        datagram.truncated = (message.msg_flags & MSG_TRUNC) != 0;
        if (const auto from = EndpointOf(senders[index], message.msg_namelen)) {
            datagram.sender = from->address;
            datagram.senderPort = from->port;
        }
        for (const cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
             header = CMSG_NXTHDR(const_cast<msghdr*>(&message), const_cast<cmsghdr*>(header))) {
            // The length check ensures that a whole in_pktinfo is present before it is copied out.
            // Without such a message, the arrival fields keep their defaults.
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO &&
                header->cmsg_len >= CMSG_LEN(sizeof(in_pktinfo))) {
                in_pktinfo info{};
                std::memcpy(&info, CMSG_DATA(header), sizeof info);
                datagram.arrival.interfaceIndex = static_cast<InterfaceIndex>(info.ipi_ifindex);
                // ipi_spec_dst is the local address of the receiving side, while ipi_addr is the
                // destination in the packet's header; for a broadcast the two differ.
                datagram.arrival.localAddress = ntohl(info.ipi_spec_dst.s_addr);
                datagram.arrival.destination = ntohl(info.ipi_addr.s_addr);
            }
        }
        batch.Add(datagram);
    }
    // A count of 0, as for a batch with no capacity, is reported as nothing queued, so Datagram
    // guarantees at least one entry.
    return count > 0 ? ReceiveStatus::Datagram : ReceiveStatus::NothingQueued;
}

bool UdpSocket::WaitReadable(std::chrono::steady_clock::time_point deadline, Handle wake) {
    // The qualifier is needed: unqualified, the name would find this member function instead of
    // the namespace's helper.
    return platform::WaitReadable(handle_, deadline, wake);
}

}  // namespace platform

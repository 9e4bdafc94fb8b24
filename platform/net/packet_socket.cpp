/*
 * Opens a packet socket tied to one interface and protocol, then sends and receives link payloads
 * through it. The constructor does all the set-up and keeps either the reason for a failure or a
 * bound socket with the interface's hardware address. Sends build a fresh link address from the
 * stored interface and protocol; receives never wait, so a caller who wants to wait does so before
 * them.
 */
#include "platform/net/packet_socket.h"

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Serves both the bind and the sends. The protocol goes in network byte order: 0x0806 is stored as
// the bytes 08 06.
sockaddr_ll LinkEndpoint(unsigned interfaceIndex, std::uint16_t protocol) {
    sockaddr_ll endpoint{};
    endpoint.sll_family = AF_PACKET;
    endpoint.sll_protocol = htons(protocol);
    endpoint.sll_ifindex = static_cast<int>(interfaceIndex);
    return endpoint;
}

}  // namespace

PacketSocket::PacketSocket(unsigned interfaceIndex, std::uint16_t protocol)
    : interfaceIndex_(interfaceIndex), protocol_(protocol) {
    // Opened for no protocol, so that nothing from other interfaces queues up before the bind.
    SocketFd fd(::socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen()) {
        openStatus_ = SystemStatus::FromLastError();
        return;
    }
    const sockaddr_ll endpoint = LinkEndpoint(interfaceIndex, protocol);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0) {
        openStatus_ = SystemStatus::FromLastError();
        return;
    }
    // Once bound, the socket's own name carries the interface's hardware address, so no separate
    // query is needed.
    sockaddr_ll bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        openStatus_ = SystemStatus::FromLastError();
        return;
    }
    // The length is capped by the system's field and the copy also by our array. A longer address
    // is therefore cut in the copy but keeps its real length here, which is how HasEthernetAddress
    // tells it apart.
    ownAddressLength_ = std::min<std::size_t>(bound.sll_halen, sizeof bound.sll_addr);
    std::copy_n(bound.sll_addr, std::min(ownAddressLength_, ownAddress_.size()),
                ownAddress_.begin());
    // Only a fully set-up socket reaches the member. On the early returns the local owner closes
    // the descriptor and IsOpen stays false.
    socket_ = std::move(fd);
}

SystemStatus PacketSocket::SendBroadcast(std::span<const std::uint8_t> payload) {
    HardwareAddress everyone{};
    everyone.fill(0xFF);
    return SendTo(everyone, payload);
}

SystemStatus PacketSocket::SendTo(const HardwareAddress& destinationAddress,
                                  std::span<const std::uint8_t> payload) {
    sockaddr_ll destination = LinkEndpoint(interfaceIndex_, protocol_);
    destination.sll_halen = static_cast<unsigned char>(destinationAddress.size());
    std::copy(destinationAddress.begin(), destinationAddress.end(), destination.sll_addr);
    const ssize_t sent = ::sendto(socket_.Get(), payload.data(), payload.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&destination),
                                  sizeof destination);
    return SentWhole(sent, payload.size());
}

PacketSocket::Received PacketSocket::Receive(std::span<std::uint8_t> buffer) {
    Received received;
    sockaddr_ll sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t length =
        ReceiveNow(socket_.Get(), buffer, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (length < 0) {
        // This reads errno, so no other call may come between it and the receive.
        if (NothingWasQueued()) {
            received.status = ReceiveStatus::NothingQueued;
        } else {
            received.status = ReceiveStatus::Failed;
            received.failure = SystemStatus::FromLastError();
        }
        return received;
    }
    received.status = ReceiveStatus::Frame;
    received.length = std::min(static_cast<std::size_t>(length), buffer.size());
    received.outgoing = sender.sll_pkttype == PACKET_OUTGOING;
    return received;
}

// A small buffer will do, since the system drops the rest of a frame that does not fit. A failure
// ends the loop as an empty queue does, and is not reported.
void PacketSocket::DiscardQueued() {
    std::array<std::uint8_t, 64> scratch{};
    while (Receive(scratch).status == ReceiveStatus::Frame) {
    }
}

}  // namespace platform

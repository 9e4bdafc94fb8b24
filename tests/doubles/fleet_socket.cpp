/*
 * Binds one UDP socket to every local address and sends answers through it in batches, each given
 * its own source address by an IP_PKTINFO control message. Send fills parallel arrays, one slot
 * per message, hands them to the kernel in one call and steps past a refused message so that the
 * rest still go.
 */
#include "tests/doubles/fleet_socket.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace doubles {
namespace {

// The most messages one sendmmsg call takes.
constexpr std::size_t kBatch = 1024;
// CMSG_SPACE counts the header and the trailing padding; the cmsg_len set in Send uses CMSG_LEN,
// which leaves that padding out.
constexpr std::size_t kControlSize = CMSG_SPACE(sizeof(in_pktinfo));

sockaddr_in MakeEndpoint(platform::Ipv4Value address, std::uint16_t port) {
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    endpoint.sin_addr.s_addr = htonl(address);
    return endpoint;
}

}  // namespace

FleetSocket::FleetSocket(std::uint16_t port) {
    // The chain stops at the first step that fails and leaves open_ false.
    open_ = socket_.IsOpen() && socket_.Bind(0, port) && socket_.SetBroadcast(true) &&
            socket_.ReportArrival();
}

std::uint16_t FleetSocket::Port() const {
    const auto local = socket_.LocalAddress();
    return local ? local->port : std::uint16_t{0};
}

std::size_t FleetSocket::Send(std::span<const Answer> answers) {
    // Sized once for the largest batch and not resized later, since the message headers hold
    // pointers into these arrays.
    std::vector<sockaddr_in> destinations(std::min(answers.size(), kBatch));
    std::vector<iovec> payloads(destinations.size());
    std::vector<std::array<std::uint8_t, kControlSize>> controls(destinations.size());
    std::vector<mmsghdr> messages(destinations.size());

    std::size_t refused = 0;
    for (std::size_t first = 0; first < answers.size();) {
        const std::size_t count = std::min(kBatch, answers.size() - first);
        for (std::size_t slot = 0; slot < count; ++slot) {
            const Answer& answer = answers[first + slot];
            destinations[slot] = MakeEndpoint(answer.destination, answer.port);
            // The cast only satisfies iovec, as sending does not write to the payload. The
            // caller's bytes must stay alive until Send returns.
            payloads[slot] = iovec{const_cast<std::uint8_t*>(answer.datagram.data()),
                                   answer.datagram.size()};
            messages[slot] = mmsghdr{};
            msghdr& message = messages[slot].msg_hdr;
            message.msg_name = &destinations[slot];
            message.msg_namelen = sizeof(sockaddr_in);
            message.msg_iov = &payloads[slot];
            message.msg_iovlen = 1;
            message.msg_control = controls[slot].data();
            message.msg_controllen = kControlSize;

            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = IPPROTO_IP;
            header->cmsg_type = IP_PKTINFO;
            header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
            in_pktinfo info{};
            info.ipi_ifindex = static_cast<int>(answer.interfaceIndex);
            info.ipi_spec_dst.s_addr = htonl(answer.source);  // the camera's own address
            std::memcpy(CMSG_DATA(header), &info, sizeof info);
        }
        const int sent = ::sendmmsg(socket_.Descriptor(), messages.data(),
                                    static_cast<unsigned>(count), 0);
        // sendmmsg stops at the first message the system refuses: count it and go on after it.
        const std::size_t done = sent < 0 ? 0 : static_cast<std::size_t>(sent);
        if (done < count) {
            ++refused;
        }
        // If the third of ten is refused, the call returns 2, and the next batch starts three
        // further on. After a full batch, done + 1 would overshoot, hence the min.
        first += std::min(count, done + 1);
    }
    return refused;
}

}  // namespace doubles

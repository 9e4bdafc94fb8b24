/*
 * Collects the headers of UDP datagrams seen on one interface and keeps those sent from one chosen
 * port. The constructor opens a packet socket and records its status; Take() then drains the
 * queued frames, parses each and returns the matches, or an empty list if opening failed.
 */
#include "platform/net/packet_socket.h"
#include "platform/net/udp_arrivals.h"

#include <array>

namespace platform {

namespace {
constexpr std::uint16_t kIpv4EtherType = 0x0800;
// Headers only: the IPv4 header at its longest and the UDP header.
constexpr std::size_t kHeadersRead = 68;
}  // namespace

struct UdpArrivalWatch::Socket {
    explicit Socket(InterfaceIndex index) : packets(index, kIpv4EtherType) {}
    PacketSocket packets;
};

// openStatus_ is read through socket_, so socket_ must be declared before it in the class.
UdpArrivalWatch::UdpArrivalWatch(InterfaceIndex index, std::uint16_t sourcePort)
    : index_(index), sourcePort_(sourcePort), socket_(std::make_unique<Socket>(index)),
      openStatus_(socket_->packets.OpenStatus()) {}

UdpArrivalWatch::~UdpArrivalWatch() = default;

std::vector<UdpArrival> UdpArrivalWatch::Take() {
    std::vector<UdpArrival> arrivals;
    if (!openStatus_) {
        return arrivals;
    }
    std::array<std::uint8_t, kHeadersRead> buffer{};
    for (;;) {
        const PacketSocket::Received received = socket_->packets.Receive(buffer);
        // An error ends the drain just as an empty queue does; arrivals already collected are
        // still returned.
        if (received.status != PacketSocket::ReceiveStatus::Frame) {
            return arrivals;
        }
        const auto arrival = received.outgoing
                                 ? std::nullopt
                                 : ReadUdpArrival(std::span(buffer).first(received.length));
        if (arrival && arrival->source.port == sourcePort_) {
            arrivals.push_back(*arrival);
        }
    }
}

}  // namespace platform

/*
 * Sends UDP datagrams straight to a given Ethernet address by building the whole IPv4 packet and
 * handing it to a packet socket. The constructor cannot report a failed open, so OpenFailure is to
 * be asked before Send.
 */
#include "hostnet/datagrams_by_mac.h"

#include "hostnet/udp_packet.h"

#include <cerrno>

namespace hostnet {

DatagramsByMac::DatagramsByMac(platform::InterfaceIndex interfaceIndex)
    : interfaceIndex_(interfaceIndex), socket_(interfaceIndex, kIpv4EtherType) {}

std::optional<LinkProbeFailure> DatagramsByMac::OpenFailure() const {
    if (!socket_.IsOpen()) {
        return LinkProbeFailure{interfaceIndex_, socket_.OpenStatus(), false, false};
    }
    if (!socket_.HasEthernetAddress()) {
        return LinkProbeFailure{interfaceIndex_, {}, true, false};
    }
    return std::nullopt;
}

platform::SystemStatus DatagramsByMac::Send(const platform::HardwareAddress& device,
                                            const platform::Ipv4Endpoint& source,
                                            const platform::Ipv4Endpoint& destination,
                                            std::span<const std::uint8_t> payload) {
    // The number advances even when the payload is refused, and wraps from 65535 to 0.
    const auto packet = UdpPacket(source, destination, nextIdentification_++, payload);
    if (!packet) {
        return platform::SystemStatus::Failure(EMSGSIZE);
    }
    return socket_.SendTo(device, *packet);
}

}  // namespace hostnet

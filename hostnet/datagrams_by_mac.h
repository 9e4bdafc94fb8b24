// UDP datagrams to one device on a link chosen by its Ethernet address, whatever else on the
// link answers for the same IPv4 address: the host's stack would let ARP pick one. Linux only;
// opening needs CAP_NET_RAW.
#pragma once

#include "hostnet/link_probe.h"
#include "platform/net/hardware_address.h"
#include "platform/net/packet_socket.h"

#include <cstdint>
#include <optional>
#include <span>

namespace hostnet {

class DatagramsByMac {
public:
    explicit DatagramsByMac(platform::InterfaceIndex interfaceIndex);

    // Why no frame can leave through the interface; none when one can.
    std::optional<LinkProbeFailure> OpenFailure() const;

    // One IPv4/UDP packet from `source` to `destination`, in a frame to `device`.
    platform::SystemStatus Send(const platform::HardwareAddress& device,
                                const platform::Ipv4Endpoint& source,
                                const platform::Ipv4Endpoint& destination,
                                std::span<const std::uint8_t> payload);

private:
    platform::InterfaceIndex interfaceIndex_;
    platform::PacketSocket socket_;
    std::uint16_t nextIdentification_ = 1;
};

}  // namespace hostnet

// An IPv4 packet carrying one UDP datagram, whole, for a link-layer socket that hands the link
// a packet the host's own stack did not build: how a command reaches one device by its
// Ethernet address while another device holds the same IPv4 address.
#pragma once

#include "platform/net/ip_udp_layout.h"
#include "platform/net/ipv4.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hostnet {

using platform::Ipv4Endpoint;

inline constexpr std::uint16_t kIpv4EtherType = 0x0800;

// The largest payload one unfragmented packet carries.
inline constexpr std::size_t kMostUdpPayload = 0xFFFF - platform::kIpv4HeaderSize - platform::kUdpHeaderSize;

// Pure: the packet from `source` to `destination` with both checksums; none for a payload
// that does not fit one packet.
std::optional<std::vector<std::uint8_t>> UdpPacket(const Ipv4Endpoint& source,
                                                   const Ipv4Endpoint& destination,
                                                   std::uint16_t identification,
                                                   std::span<const std::uint8_t> payload);

// Pure: the Internet checksum (one's complement of the one's-complement sum of 16-bit words)
// of `bytes` continued from `partialSum`; an odd last byte is padded with zero.
std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes, std::uint32_t partialSum = 0);

}  // namespace hostnet

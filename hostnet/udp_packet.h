// An IPv4 packet carrying one UDP datagram, whole, for a link-layer socket that hands the link
// a packet the host's own stack did not build: how a command reaches one device by its
// Ethernet address while another device holds the same IPv4 address.
#pragma once

#include "platform/net/ipv4.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hostnet {

using platform::Ipv4Endpoint;

// IPv4 header without options, then the UDP header.
inline constexpr std::size_t kIpv4HeaderSize = 20;
inline constexpr std::size_t kIpv4VersionOffset = 0;  // version and header length
inline constexpr std::size_t kIpv4TotalLengthOffset = 2;
inline constexpr std::size_t kIpv4IdentificationOffset = 4;
inline constexpr std::size_t kIpv4FragmentOffset = 6;
inline constexpr std::size_t kIpv4TimeToLiveOffset = 8;
inline constexpr std::size_t kIpv4ProtocolOffset = 9;
inline constexpr std::size_t kIpv4ChecksumOffset = 10;
inline constexpr std::size_t kIpv4SourceOffset = 12;
inline constexpr std::size_t kIpv4DestinationOffset = 16;
static_assert(kIpv4DestinationOffset + 4 == kIpv4HeaderSize);

inline constexpr std::size_t kUdpHeaderSize = 8;
inline constexpr std::size_t kUdpSourcePortOffset = 0;
inline constexpr std::size_t kUdpDestinationPortOffset = 2;
inline constexpr std::size_t kUdpLengthOffset = 4;
inline constexpr std::size_t kUdpChecksumOffset = 6;
static_assert(kUdpChecksumOffset + 2 == kUdpHeaderSize);

inline constexpr std::uint8_t kIpv4VersionAndHeaderLength = 0x45;
inline constexpr std::uint16_t kIpv4DontFragment = 0x4000;
inline constexpr std::uint8_t kIpv4TimeToLive = 64;
inline constexpr std::uint8_t kIpProtocolUdp = 17;
inline constexpr std::uint16_t kIpv4EtherType = 0x0800;

// The largest payload one unfragmented packet carries.
inline constexpr std::size_t kMostUdpPayload = 0xFFFF - kIpv4HeaderSize - kUdpHeaderSize;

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

// The IPv4 header without options and the UDP header: where each field lies, for the code that
// builds such a packet for a link-layer socket and the code that reads one off it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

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

}  // namespace platform

// The device's own view of the GVCP layout, written down apart from the client's constants so
// that a wrong offset in the client is not mirrored by the doubles that test it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace doubles::layout {

inline constexpr std::uint8_t kCommandKey = 0x42;
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kCommandCodeOffset = 2;
inline constexpr std::size_t kRequestIdOffset = 6;  // in a command
inline constexpr std::size_t kAckIdOffset = 6;      // in an acknowledge
inline constexpr std::uint16_t kDiscoveryCommandCode = 0x0002;
inline constexpr std::uint16_t kDiscoveryAckCode = 0x0003;
inline constexpr std::uint16_t kForceIpCommandCode = 0x0004;
inline constexpr std::uint16_t kForceIpAckCode = 0x0005;
inline constexpr std::uint16_t kDiscoveryPayloadLength = 248;
inline constexpr std::size_t kForceIpCommandSize = 64;
inline constexpr std::size_t kForceIpMacOffset = 10;
inline constexpr std::size_t kForceIpAddressOffset = 28;
inline constexpr std::size_t kForceIpMaskOffset = 44;
inline constexpr std::size_t kForceIpGatewayOffset = 60;

}  // namespace doubles::layout

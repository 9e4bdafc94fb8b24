#include "platform/net/udp_arrivals.h"

#include "platform/net/big_endian.h"

namespace platform {
namespace {

constexpr std::size_t kLeastIpHeader = 20;
constexpr std::size_t kUdpHeader = 8;
constexpr std::uint8_t kUdpProtocol = 17;
constexpr std::size_t kFlagsAndOffset = 6;
constexpr std::size_t kProtocolOffset = 9;
constexpr std::size_t kSourceOffset = 12;
constexpr std::size_t kDestinationOffset = 16;
constexpr std::uint16_t kFragmentOffsetMask = 0x1FFF;

}  // namespace

std::optional<UdpArrival> ReadUdpArrival(std::span<const std::uint8_t> packet) {
    if (packet.size() < kLeastIpHeader || (packet[0] >> 4) != 4) {
        return std::nullopt;
    }
    const std::size_t headerLength = std::size_t{packet[0] & 0x0Fu} * 4;
    if (headerLength < kLeastIpHeader || packet.size() < headerLength + kUdpHeader ||
        packet[kProtocolOffset] != kUdpProtocol ||
        (ReadU16(packet, kFlagsAndOffset) & kFragmentOffsetMask) != 0) {
        return std::nullopt;
    }
    return UdpArrival{
        {ReadU32(packet, kSourceOffset), ReadU16(packet, headerLength)},
        {ReadU32(packet, kDestinationOffset), ReadU16(packet, headerLength + 2)}};
}

}  // namespace platform

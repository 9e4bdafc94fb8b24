/*
 * Picks the two endpoints out of a raw IPv4 packet, checking lengths before each read.
 */
#include "platform/net/udp_arrivals.h"

#include "platform/net/big_endian.h"
#include "platform/net/ip_udp_layout.h"

namespace platform {
namespace {

constexpr std::uint16_t kFragmentOffsetMask = 0x1FFF;

}  // namespace

std::optional<UdpArrival> ReadUdpArrival(std::span<const std::uint8_t> packet) {
    if (packet.size() < kIpv4HeaderSize || (packet[0] >> 4) != 4) {
        return std::nullopt;
    }
    // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes.
    const std::size_t headerLength = std::size_t{packet[0] & 0x0Fu} * 4;
    // Options lengthen the header, so the UDP part is measured from its real end. A non-zero
    // fragment offset means no UDP header follows.
    if (headerLength < kIpv4HeaderSize || packet.size() < headerLength + kUdpHeaderSize ||
        packet[kIpv4ProtocolOffset] != kIpProtocolUdp ||
        (ReadU16(packet, kIpv4FragmentOffset) & kFragmentOffsetMask) != 0) {
        return std::nullopt;
    }
    return UdpArrival{
        {ReadU32(packet, kIpv4SourceOffset), ReadU16(packet, headerLength + kUdpSourcePortOffset)},
        {ReadU32(packet, kIpv4DestinationOffset), ReadU16(packet, headerLength + kUdpDestinationPortOffset)}};
}

}  // namespace platform

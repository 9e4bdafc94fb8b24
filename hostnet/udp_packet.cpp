/*
 * Builds a complete IPv4/UDP packet in one zero-filled buffer: the IP header with its checksum
 * first, then the UDP header and payload with theirs. Both checksums come from InternetChecksum,
 * which folds the plain word sum that SumOfWords gathers. Each is computed while its own field is
 * still zero, so the order of the writes matters.
 */
#include "hostnet/udp_packet.h"

#include "platform/net/big_endian.h"

#include <algorithm>

namespace hostnet {
namespace {

using platform::WriteU16;
using platform::WriteU32;

// Adds words without folding, so carries collect in the upper half. A packet of at most 65535
// bytes has no more than 32768 words, whose sum fits 32 bits.
std::uint32_t SumOfWords(std::span<const std::uint8_t> bytes, std::uint32_t sum) {
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        sum += platform::ReadU16(bytes, at);
    }
    if (bytes.size() % 2 != 0) {
        // The odd byte is the high half of its word: 0xAB counts as 0xAB00.
        sum += std::uint32_t{bytes.back()} << 8;
    }
    return sum;
}

}  // namespace

std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes, std::uint32_t partialSum) {
    std::uint32_t sum = SumOfWords(bytes, partialSum);
    // One fold can carry again, hence the loop: 0x2FFFE gives 0xFFFE + 2 = 0x10000, then 1, and
    // the result is 0xFFFE.
    while ((sum >> 16) != 0) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<std::uint16_t>(~sum);
}

std::optional<std::vector<std::uint8_t>> UdpPacket(const Ipv4Endpoint& source,
                                                   const Ipv4Endpoint& destination,
                                                   std::uint16_t identification,
                                                   std::span<const std::uint8_t> payload) {
    // Tested before the casts below: the limit leaves room for both headers within 0xFFFF, so
    // neither 16-bit length can be cut off.
    if (payload.size() > kMostUdpPayload) {
        return std::nullopt;
    }
    const auto udpLength = static_cast<std::uint16_t>(platform::kUdpHeaderSize + payload.size());
    std::vector<std::uint8_t> packet(platform::kIpv4HeaderSize + udpLength, 0);
    const std::span<std::uint8_t> header(packet.data(), platform::kIpv4HeaderSize);
    header[platform::kIpv4VersionOffset] = platform::kIpv4VersionAndHeaderLength;
    WriteU16(header, platform::kIpv4TotalLengthOffset, static_cast<std::uint16_t>(packet.size()));
    WriteU16(header, platform::kIpv4IdentificationOffset, identification);
    WriteU16(header, platform::kIpv4FragmentOffset, platform::kIpv4DontFragment);
    header[platform::kIpv4TimeToLiveOffset] = platform::kIpv4TimeToLive;
    header[platform::kIpv4ProtocolOffset] = platform::kIpProtocolUdp;
    WriteU32(header, platform::kIpv4SourceOffset, source.address);
    WriteU32(header, platform::kIpv4DestinationOffset, destination.address);
    // Has to follow the other header writes, since a field changed later would no longer match the
    // sum.
    WriteU16(header, platform::kIpv4ChecksumOffset, InternetChecksum(header));

    const std::span<std::uint8_t> udp(packet.data() + platform::kIpv4HeaderSize, udpLength);
    WriteU16(udp, platform::kUdpSourcePortOffset, source.port);
    WriteU16(udp, platform::kUdpDestinationPortOffset, destination.port);
    WriteU16(udp, platform::kUdpLengthOffset, udpLength);
    std::copy(payload.begin(), payload.end(), udp.begin() + platform::kUdpHeaderSize);
    // The UDP checksum also covers a pseudo-header: both addresses, the protocol and the length.
    const std::uint32_t pseudoHeader = (source.address >> 16) + (source.address & 0xFFFF) +
                                       (destination.address >> 16) +
                                       (destination.address & 0xFFFF) + platform::kIpProtocolUdp + udpLength;
    // Needs the ports, length and payload in place. The unfolded pseudo-header sum goes in as the
    // starting value.
    const std::uint16_t checksum = InternetChecksum(udp, pseudoHeader);
    // A computed 0 is sent as all ones: 0 says that no checksum was computed.
    WriteU16(udp, platform::kUdpChecksumOffset, checksum == 0 ? 0xFFFF : checksum);
    return packet;
}

}  // namespace hostnet

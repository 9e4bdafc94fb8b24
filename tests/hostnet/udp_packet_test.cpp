/*
 * Checks the Internet checksum by itself, then uses it to judge whole IPv4 and UDP packets. A
 * packet is built from two endpoints, an identification and a payload, and its fields are read
 * back at the platform's offsets. Both checksums are verified by summing over them in place, so
 * the first test underpins the second.
 */
#include "hostnet/udp_packet.h"

#include "platform/net/big_endian.h"

#include <gtest/gtest.h>

#include <vector>

namespace hostnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(InternetChecksum, MatchesTheWorkedExampleAndPadsAnOddByte) {
    // The sum 0x2DDF0 folds to 0xDDF2, whose complement is the checksum.
    EXPECT_EQ(InternetChecksum(Bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}), 0x220D);
    // The odd byte is the high half of a word padded with zero. The cast is needed because ~ works
    // on int and would give a negative number, not 0xEDFF.
    EXPECT_EQ(InternetChecksum(Bytes{0x12}), static_cast<std::uint16_t>(~0x1200));
}

TEST(UdpPacket, CarriesThePayloadBetweenTheEndpointsWithChecksumsThatVerify) {
    const Ipv4Endpoint host{0xC6336401, 50123};    // 198.51.100.1
    const Ipv4Endpoint camera{0xC633640A, 3956};   // 198.51.100.10
    const Bytes command{0x42, 0x01, 0x00, 0x80, 0x00, 0x04, 0x00, 0x07, 0x00, 0x00, 0x0A, 0x00, 0x99};
    const auto packet = UdpPacket(host, camera, 0x1234, command);
    ASSERT_TRUE(packet.has_value());
    ASSERT_EQ(packet->size(), platform::kIpv4HeaderSize + platform::kUdpHeaderSize + command.size());
    const std::span<const std::uint8_t> bytes(*packet);
    // Version 4 and a header of five 32-bit words: 20 bytes, without options.
    EXPECT_EQ(bytes[platform::kIpv4VersionOffset], 0x45);
    EXPECT_EQ(platform::ReadU16(bytes, platform::kIpv4TotalLengthOffset), packet->size());
    EXPECT_EQ(platform::ReadU16(bytes, platform::kIpv4IdentificationOffset), 0x1234);
    EXPECT_EQ(bytes[platform::kIpv4ProtocolOffset], platform::kIpProtocolUdp);
    EXPECT_EQ(platform::ReadU32(bytes, platform::kIpv4SourceOffset), host.address);
    EXPECT_EQ(platform::ReadU32(bytes, platform::kIpv4DestinationOffset), camera.address);
    // A header with its checksum in place sums to all ones.
    EXPECT_EQ(InternetChecksum(bytes.first(platform::kIpv4HeaderSize)), 0);

    const auto udp = bytes.subspan(platform::kIpv4HeaderSize);
    EXPECT_EQ(platform::ReadU16(udp, platform::kUdpSourcePortOffset), host.port);
    EXPECT_EQ(platform::ReadU16(udp, platform::kUdpDestinationPortOffset), camera.port);
    EXPECT_EQ(platform::ReadU16(udp, platform::kUdpLengthOffset), udp.size());
    EXPECT_EQ(Bytes(udp.begin() + platform::kUdpHeaderSize, udp.end()), command);
    // The UDP checksum also covers addresses, protocol and length, which are not in the UDP bytes,
    // so they go in as a starting sum. 32 bits hold the carries until they are folded.
    const std::uint32_t pseudoHeader = (host.address >> 16) + (host.address & 0xFFFF) +
                                       (camera.address >> 16) + (camera.address & 0xFFFF) +
                                       platform::kIpProtocolUdp + static_cast<std::uint32_t>(udp.size());
    EXPECT_EQ(InternetChecksum(udp, pseudoHeader), 0);
}

TEST(UdpPacket, RefusesAPayloadThatDoesNotFitOnePacket) {
    // One byte over the limit and exactly the limit, so an off-by-one either way fails.
    EXPECT_FALSE(UdpPacket({1, 1}, {2, 2}, 1, Bytes(kMostUdpPayload + 1, 0)).has_value());
    EXPECT_TRUE(UdpPacket({1, 1}, {2, 2}, 1, Bytes(kMostUdpPayload, 0)).has_value());
}

}  // namespace
}  // namespace hostnet

/*
 * Writes and reads ARP packets as raw bytes at fixed offsets, and judges what a received one says
 * about a candidate address. ArpProbe gives the bytes to broadcast; ParseArpPacket turns received
 * bytes into an ArpPacket, which ShowsAddressInUse then compares with the candidate and this
 * host's hardware address.
 */
#include "hostnet/arp_packet.h"

#include "platform/net/big_endian.h"

#include <algorithm>

namespace hostnet {
namespace {

using platform::ReadU16;
using platform::ReadU32;
using platform::WriteU16;
using platform::WriteU32;

// Does not check the length itself: ParseArpPacket has done so, and its furthest call ends at byte
// 24 of 28.
HardwareAddress ReadHardware(std::span<const std::uint8_t> bytes, std::size_t offset) {
    HardwareAddress address{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), address.size(),
                address.begin());
    return address;
}

}  // namespace

ArpPacketBytes ArpProbe(const HardwareAddress& ownHardware, Ipv4Value candidate) {
    ArpPacketBytes bytes{};
    WriteU16(bytes, kArpHardwareTypeOffset, kArpHardwareEthernet);
    WriteU16(bytes, kArpProtocolTypeOffset, kArpProtocolIpv4);
    bytes[kArpHardwareLengthOffset] = 6;
    bytes[kArpProtocolLengthOffset] = 4;
    WriteU16(bytes, kArpOperationOffset, kArpRequest);
    std::copy(ownHardware.begin(), ownHardware.end(), bytes.begin() + kArpSenderHardwareOffset);
    WriteU32(bytes, kArpSenderAddressOffset, 0);
    WriteU32(bytes, kArpTargetAddressOffset, candidate);  // target hardware stays zero
    return bytes;
}

std::optional<ArpPacket> ParseArpPacket(std::span<const std::uint8_t> bytes) {
    // The size test has to come first, as it keeps the reads after it inside the span. Longer
    // input passes because of link padding.
    if (bytes.size() < kArpPacketSize ||
        ReadU16(bytes, kArpHardwareTypeOffset) != kArpHardwareEthernet ||
        ReadU16(bytes, kArpProtocolTypeOffset) != kArpProtocolIpv4 ||
        bytes[kArpHardwareLengthOffset] != 6 || bytes[kArpProtocolLengthOffset] != 4) {
        return std::nullopt;
    }
    ArpPacket packet;
    packet.operation = ReadU16(bytes, kArpOperationOffset);
    if (packet.operation != kArpRequest && packet.operation != kArpReply) {
        return std::nullopt;
    }
    packet.senderHardware = ReadHardware(bytes, kArpSenderHardwareOffset);
    packet.senderAddress = ReadU32(bytes, kArpSenderAddressOffset);
    packet.targetHardware = ReadHardware(bytes, kArpTargetHardwareOffset);
    packet.targetAddress = ReadU32(bytes, kArpTargetAddressOffset);
    return packet;
}

bool ShowsAddressInUse(const ArpPacket& packet, Ipv4Value candidate,
                       const HardwareAddress& ownHardware) {
    if (candidate == 0) {  // every probe speaks from 0.0.0.0, and no device holds it
        return false;
    }
    if (packet.senderAddress == candidate) {
        return true;
    }
    // This host's own probe for the candidate has the same form, so only the sender hardware tells
    // a rival's probe from it.
    const bool isProbe = packet.operation == kArpRequest && packet.senderAddress == 0;
    return isProbe && packet.targetAddress == candidate && packet.senderHardware != ownHardware;
}

}  // namespace hostnet

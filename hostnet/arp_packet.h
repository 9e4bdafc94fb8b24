// ARP for IPv4 over Ethernet: the probe that asks whether anything on the link holds an address
// without claiming it, and the reading of what comes back.
#pragma once

#include "platform/net/hardware_address.h"
#include "platform/net/ipv4.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace hostnet {

using platform::HardwareAddress;
using platform::Ipv4Value;

inline constexpr std::uint16_t kArpEtherType = 0x0806;

// Layout after the link header: hardware type, protocol type, their lengths, operation, then
// sender and target hardware and protocol addresses.
inline constexpr std::size_t kArpPacketSize = 28;
inline constexpr std::size_t kArpHardwareTypeOffset = 0;
inline constexpr std::size_t kArpProtocolTypeOffset = 2;
inline constexpr std::size_t kArpHardwareLengthOffset = 4;
inline constexpr std::size_t kArpProtocolLengthOffset = 5;
inline constexpr std::size_t kArpOperationOffset = 6;
inline constexpr std::size_t kArpSenderHardwareOffset = 8;
inline constexpr std::size_t kArpSenderAddressOffset = 14;
inline constexpr std::size_t kArpTargetHardwareOffset = 18;
inline constexpr std::size_t kArpTargetAddressOffset = 24;
static_assert(kArpTargetAddressOffset + 4 == kArpPacketSize);

inline constexpr std::uint16_t kArpHardwareEthernet = 1;
inline constexpr std::uint16_t kArpProtocolIpv4 = 0x0800;
inline constexpr std::uint16_t kArpRequest = 1;
inline constexpr std::uint16_t kArpReply = 2;

using ArpPacketBytes = std::array<std::uint8_t, kArpPacketSize>;

struct ArpPacket {
    std::uint16_t operation = 0;
    HardwareAddress senderHardware{};
    Ipv4Value senderAddress = 0;
    HardwareAddress targetHardware{};
    Ipv4Value targetAddress = 0;
};

// A request for `candidate` whose sender address is 0.0.0.0, so that no neighbour learns a
// mapping from it.
ArpPacketBytes ArpProbe(const HardwareAddress& ownHardware, Ipv4Value candidate);

// An Ethernet/IPv4 request or reply; none for anything shorter or of another kind.
std::optional<ArpPacket> ParseArpPacket(std::span<const std::uint8_t> bytes);

// True when `packet`, seen on the link while `candidate` is probed, shows another device
// holding the address (it speaks from it) or about to take it (its own probe for it).
bool ShowsAddressInUse(const ArpPacket& packet, Ipv4Value candidate,
                       const HardwareAddress& ownHardware);

}  // namespace hostnet

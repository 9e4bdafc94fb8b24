// The device's bootstrap registers that address configuration and control use, and their bits.
#pragma once

#include "gvcp/ip_config.h"

#include <cstddef>
#include <cstdint>

namespace gvcp {

using RegisterAddress = std::uint32_t;

namespace bootstrap {

inline constexpr RegisterAddress kDeviceMacHigh = 0x0008;  // the MAC's first two bytes, low half
inline constexpr RegisterAddress kDeviceMacLow = 0x000C;   // its last four bytes
inline constexpr RegisterAddress kNetworkInterfaceCapability = 0x0010;
inline constexpr RegisterAddress kNetworkInterfaceConfiguration = 0x0014;
inline constexpr RegisterAddress kCurrentIpAddress = 0x0024;
inline constexpr RegisterAddress kCurrentSubnetMask = 0x0034;
inline constexpr RegisterAddress kCurrentDefaultGateway = 0x0044;
inline constexpr RegisterAddress kSerialNumber = 0x00D8;
inline constexpr RegisterAddress kUserDefinedName = 0x00E8;
inline constexpr RegisterAddress kPersistentIpAddress = 0x064C;
inline constexpr RegisterAddress kPersistentSubnetMask = 0x065C;
inline constexpr RegisterAddress kPersistentDefaultGateway = 0x066C;
inline constexpr RegisterAddress kLinkSpeed = 0x0670;
inline constexpr RegisterAddress kGvcpCapability = 0x0934;
inline constexpr RegisterAddress kHeartbeatTimeout = 0x0938;
// The longest a camera waits, in ms, before it answers a discovery (at random up to it, so that
// many cameras do not answer one broadcast at once); where the GVCP capability offers it.
inline constexpr RegisterAddress kDiscoveryAckDelay = 0x0950;
inline constexpr RegisterAddress kGvcpConfiguration = 0x0954;
inline constexpr RegisterAddress kControlChannelPrivilege = 0x0A00;
// The first stream channel: where its packets go, and their size.
inline constexpr RegisterAddress kStreamChannelPort = 0x0D00;
inline constexpr RegisterAddress kStreamChannelPacketSize = 0x0D04;
inline constexpr RegisterAddress kStreamChannelDestination = 0x0D18;

// Serial number and user-defined name: zero-padded text, no terminator when full.
inline constexpr std::size_t kSerialNumberSize = 16;
inline constexpr std::size_t kUserDefinedNameSize = 16;

// Network interface capability and configuration hold IpConfig bits.

// GVCP capability.
inline constexpr std::uint32_t kCapabilityUserDefinedName = 0x80000000;
inline constexpr std::uint32_t kCapabilitySerialNumber = 0x40000000;
inline constexpr std::uint32_t kCapabilityDiscoveryAckDelay = 0x01000000;
inline constexpr std::uint32_t kCapabilityPendingAck = 0x00000020;

// GVCP configuration: the camera may answer a slow command with PENDING_ACK first.
inline constexpr std::uint32_t kConfigurationPendingAck = 0x00000002;

// Control channel privilege: writing 0 gives control back.
inline constexpr std::uint32_t kPrivilegeControl = 0x2;
inline constexpr std::uint32_t kPrivilegeExclusive = 0x1;
inline constexpr std::uint32_t kPrivilegeReleased = 0x0;

// Stream channel port: the host's port in the low 16 bits.
inline constexpr std::uint32_t kStreamHostPortMask = 0x0000FFFF;
// Stream channel packet size: writing the fire bit sends one test packet of the size in the
// low 16 bits (IP and UDP headers counted), with do-not-fragment when that bit is set.
inline constexpr std::uint32_t kFireTestPacket = 0x80000000;
inline constexpr std::uint32_t kDoNotFragment = 0x40000000;
inline constexpr std::uint32_t kPacketSizeMask = 0x0000FFFF;

// What a device assumes when its heartbeat timeout register cannot be read.
inline constexpr std::uint32_t kDefaultHeartbeatTimeoutMs = 3000;

}  // namespace bootstrap
}  // namespace gvcp

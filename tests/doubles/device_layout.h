// The device's own view of the GVCP layout, written down apart from the client's constants so
// that a wrong offset in the client is not mirrored by the doubles that test it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace doubles::layout {

// DiscoveryRequestId in the fleet table turns down a datagram whose first byte is not this key,
// before it reads the command code.
inline constexpr std::uint8_t kCommandKey = 0x42;
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kCommandCodeOffset = 2;
// The id fills the last two header bytes, 6 and 7, in both directions, so a requester can match an
// acknowledge to its command by the echoed value.
inline constexpr std::size_t kRequestIdOffset = 6;  // in a command
inline constexpr std::size_t kAckIdOffset = 6;      // in an acknowledge
// Here and for static addresses the acknowledge code is the command code plus one: 0x0002 gives
// 0x0003, 0x0004 gives 0x0005.
inline constexpr std::uint16_t kDiscoveryCommandCode = 0x0002;
inline constexpr std::uint16_t kDiscoveryAckCode = 0x0003;
inline constexpr std::uint16_t kForceIpCommandCode = 0x0004;
inline constexpr std::uint16_t kForceIpAckCode = 0x0005;
// 248 is 0xF8, where the user name area below ends (0xE8 + 16), because the payload mirrors the
// bootstrap registers from address 0. With the header an acknowledge is 256 bytes.
inline constexpr std::uint16_t kDiscoveryPayloadLength = 248;
// The three IPv4 values lie 16 bytes apart, at 28, 44 and 60, and the last one ends the command:
// 60 + 4 = 64.
inline constexpr std::size_t kForceIpCommandSize = 64;
inline constexpr std::size_t kForceIpMacOffset = 10;
inline constexpr std::size_t kForceIpAddressOffset = 28;
inline constexpr std::size_t kForceIpMaskOffset = 44;
inline constexpr std::size_t kForceIpGatewayOffset = 60;

// Register and memory access: commands, acknowledges, statuses and the bootstrap registers.
inline constexpr std::size_t kLengthOffset = 4;
inline constexpr std::uint16_t kReadRegCommandCode = 0x0080;
inline constexpr std::uint16_t kWriteRegCommandCode = 0x0082;
inline constexpr std::uint16_t kReadMemCommandCode = 0x0084;
inline constexpr std::uint16_t kWriteMemCommandCode = 0x0086;
inline constexpr std::size_t kMemCountOffset = 14;  // read memory: after address and 2 reserved
inline constexpr std::size_t kMemDataOffset = 12;   // write memory: after the address
// Counts data bytes only; the longest write command is therefore 12 + 536 = 548 bytes.
inline constexpr std::size_t kMostMemBytes = 536;

// A status takes the first two bytes of an acknowledge, where a command has its key and flags. The
// error values here have the top bit set.
inline constexpr std::uint16_t kStatusSuccess = 0x0000;
inline constexpr std::uint16_t kStatusNotImplemented = 0x8001;
inline constexpr std::uint16_t kStatusInvalidParameter = 0x8002;
inline constexpr std::uint16_t kStatusInvalidAddress = 0x8003;
inline constexpr std::uint16_t kStatusWriteProtect = 0x8004;
inline constexpr std::uint16_t kStatusBadAlignment = 0x8005;
inline constexpr std::uint16_t kStatusAccessDenied = 0x8006;
inline constexpr std::uint16_t kStatusInvalidHeader = 0x800E;

inline constexpr std::uint32_t kVersionRegister = 0x0000;
inline constexpr std::uint32_t kDeviceModeRegister = 0x0004;
// The high register carries the first two MAC bytes in its low half and the low register the other
// four: 02:00:5E:10:20:30 reads as 0x00000200 and 0x5E102030.
inline constexpr std::uint32_t kMacHighRegister = 0x0008;
inline constexpr std::uint32_t kMacLowRegister = 0x000C;
inline constexpr std::uint32_t kIpCapabilityRegister = 0x0010;
inline constexpr std::uint32_t kIpConfigurationRegister = 0x0014;
inline constexpr std::uint32_t kCurrentIpRegister = 0x0024;
inline constexpr std::uint32_t kCurrentMaskRegister = 0x0034;
inline constexpr std::uint32_t kCurrentGatewayRegister = 0x0044;
// The first three text areas adjoin (0x48 + 32 = 0x68, 0x68 + 32 = 0x88), so a text written past
// its size would run into the next one.
inline constexpr std::uint32_t kManufacturerArea = 0x0048;  // 32 bytes
inline constexpr std::uint32_t kModelArea = 0x0068;         // 32 bytes
inline constexpr std::uint32_t kDeviceVersionArea = 0x0088; // 32 bytes
inline constexpr std::uint32_t kSerialNumberArea = 0x00D8;  // 16 bytes
inline constexpr std::uint32_t kUserNameArea = 0x00E8;      // 16 bytes
inline constexpr std::size_t kShortTextSize = 16;
inline constexpr std::size_t kLongTextSize = 32;
inline constexpr std::uint32_t kPersistentIpRegister = 0x064C;
inline constexpr std::uint32_t kPersistentMaskRegister = 0x065C;
inline constexpr std::uint32_t kPersistentGatewayRegister = 0x066C;
inline constexpr std::uint32_t kLinkSpeedRegister = 0x0670;
inline constexpr std::uint32_t kGvcpCapabilityRegister = 0x0934;
inline constexpr std::uint32_t kHeartbeatTimeoutRegister = 0x0938;
inline constexpr std::uint32_t kDiscoveryAckDelayRegister = 0x0950;
inline constexpr std::uint32_t kGvcpConfigurationRegister = 0x0954;
inline constexpr std::uint32_t kDiscoveryAckDelayCapabilityBit = 0x01000000;
inline constexpr std::uint32_t kPendingAckCapabilityBit = 0x00000020;
// This bit belongs to the configuration register and the capability bit above to the capability
// register; their positions differ, so one mask cannot serve for both.
inline constexpr std::uint32_t kPendingAckEnableBit = 0x00000002;
inline constexpr std::uint16_t kPendingAckCode = 0x0089;
inline constexpr std::uint32_t kPrivilegeRegister = 0x0A00;
// One past the last byte: the privilege register at 0x0A00 takes four bytes, so 0x0A03 is the last
// address inside.
inline constexpr std::uint32_t kBootstrapEnd = 0x0A04;  // the double's memory ends here
// The first stream channel, a register each (memory reads stop before them).
inline constexpr std::uint32_t kStreamPortRegister = 0x0D00;
inline constexpr std::uint32_t kStreamPacketSizeRegister = 0x0D04;
inline constexpr std::uint32_t kStreamDestinationRegister = 0x0D18;
inline constexpr std::uint32_t kFireTestPacketBit = 0x80000000;
inline constexpr std::uint32_t kDoNotFragmentBit = 0x40000000;

// Masks apply to the 32-bit value in host order. The GigE Vision text counts bits from the most
// significant end, so its bit 31 is 0x1 here and its bit 0 is 0x80000000.
inline constexpr std::uint32_t kIpPersistentBit = 0x1;
inline constexpr std::uint32_t kIpDhcpBit = 0x2;
inline constexpr std::uint32_t kIpLinkLocalBit = 0x4;
inline constexpr std::uint32_t kUserNameCapabilityBit = 0x80000000;
inline constexpr std::uint32_t kSerialNumberCapabilityBit = 0x40000000;
inline constexpr std::uint32_t kWriteMemCapabilityBit = 0x00000002;
inline constexpr std::uint32_t kControlBit = 0x2;
inline constexpr std::uint32_t kExclusiveBit = 0x1;

}  // namespace doubles::layout

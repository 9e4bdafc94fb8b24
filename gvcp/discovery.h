// Device discovery on the wire: the 8-byte command, and its acknowledge read into typed values.
#pragma once

#include "gvcp/addresses.h"
#include "gvcp/ip_config.h"
#include "gvcp/reply_rule.h"
#include "gvcp/wire.h"
#include "platform/net/ipv4.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace gvcp {

// Discovery-acknowledge fields, offsets from the first byte of the datagram.
inline constexpr std::size_t kAckSpecVersionMajorOffset = 8;
inline constexpr std::size_t kAckSpecVersionMinorOffset = 10;
inline constexpr std::size_t kAckDeviceModeOffset = 12;
inline constexpr std::size_t kAckMacOffset = 18;  // MAC high (2 bytes) then MAC low (4 bytes)
inline constexpr std::size_t kAckIpConfigOptionsOffset = 24;
inline constexpr std::size_t kAckIpConfigCurrentOffset = 28;
inline constexpr std::size_t kAckIpOffset = 44;
inline constexpr std::size_t kAckMaskOffset = 60;
inline constexpr std::size_t kAckGatewayOffset = 76;
inline constexpr std::size_t kAckManufacturerOffset = 80;
inline constexpr std::size_t kAckModelOffset = 112;
inline constexpr std::size_t kAckNameSize = 32;  // manufacturer and model
inline constexpr std::size_t kAckDeviceVersionOffset = 144;
inline constexpr std::size_t kAckDeviceVersionSize = 32;
inline constexpr std::size_t kAckManufacturerInfoOffset = 176;
inline constexpr std::size_t kAckManufacturerInfoSize = 48;
inline constexpr std::size_t kAckSerialNumberOffset = 224;
inline constexpr std::size_t kAckSerialNumberSize = 16;
inline constexpr std::size_t kAckUserDefinedNameOffset = 240;
inline constexpr std::size_t kAckUserDefinedNameSize = 16;
inline constexpr std::size_t kDiscoveryAckSize = 256;
// The fields up to the model name are what every user reads, so a shorter acknowledge is refused.
inline constexpr std::size_t kDiscoveryAckMinimumLength = kAckModelOffset + kAckNameSize;

static_assert(kAckUserDefinedNameOffset + kAckUserDefinedNameSize == kDiscoveryAckSize,
              "the last field ends the acknowledge");
static_assert(kDiscoveryAckSize <= kReplyBufferSize, "a whole acknowledge fits the reply buffer");

inline constexpr ReplyRule kDiscoveryReplyRule{MessageCode::DiscoveryAck, true,
                                               kDiscoveryAckMinimumLength};

// A text field holds the bytes up to its first zero, or all of them; they are 8-bit bytes as
// the camera sent them, unconverted.
struct DiscoveryAck {
    std::uint16_t specVersionMajor = 0;
    std::uint16_t specVersionMinor = 0;
    std::uint32_t deviceMode = 0;
    MacAddress mac;
    IpConfig ipConfigOptions;
    IpConfig ipConfigCurrent;
    platform::Ipv4Value ip = 0;
    platform::Ipv4Value mask = 0;
    platform::Ipv4Value gateway = 0;
    std::string manufacturer;
    std::string model;
    // Each of these only when the acknowledge reaches the end of its field.
    std::optional<std::string> deviceVersion;
    std::optional<std::string> manufacturerInfo;
    std::optional<std::string> serialNumber;
    std::optional<std::string> userDefinedName;

    friend bool operator==(const DiscoveryAck&, const DiscoveryAck&) = default;
};

std::array<std::uint8_t, kCommandHeaderSize> FrameDiscoveryCommand(std::uint16_t requestId);

// Pure: the fields of an acknowledge as it arrived; none when it is shorter than
// kDiscoveryAckMinimumLength. The header is not judged here (see the reply rule).
std::optional<DiscoveryAck> ParseDiscoveryAck(std::span<const std::uint8_t> datagram);

}  // namespace gvcp

/*
 * Builds the discovery command and turns a camera's acknowledge into typed values. The command is
 * a bare header with no payload, and parsing works by fixed offsets from the first byte of the
 * datagram. One length check up front covers the fields through the model name; the later texts
 * are checked one by one, so a shorter acknowledge still yields what it holds.
 */
#include "gvcp/discovery.h"

#include "gvcp/command_header.h"

#include <algorithm>

namespace gvcp {
namespace {

// The caller must have checked that offset + size lies inside the datagram, as subspan does not. A
// field without a zero byte gives all `size` characters.
std::string ReadText(std::span<const std::uint8_t> datagram, std::size_t offset, std::size_t size) {
    const auto field = datagram.subspan(offset, size);
    return std::string(field.begin(), std::find(field.begin(), field.end(), std::uint8_t{0}));
}

std::optional<std::string> ReadTextIfWhole(std::span<const std::uint8_t> datagram,
                                           std::size_t offset, std::size_t size) {
    if (datagram.size() < offset + size) {
        return std::nullopt;
    }
    return ReadText(datagram, offset, size);
}

}  // namespace

std::array<std::uint8_t, kCommandHeaderSize> FrameDiscoveryCommand(std::uint16_t requestId) {
    std::array<std::uint8_t, kCommandHeaderSize> command{};
    FillCommandHeader(command, MessageCode::DiscoveryCommand, 0, requestId);
    return command;
}

std::optional<DiscoveryAck> ParseDiscoveryAck(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < kDiscoveryAckMinimumLength) {
        return std::nullopt;
    }
    DiscoveryAck ack;
    ack.specVersionMajor = ReadU16(datagram, kAckSpecVersionMajorOffset);
    ack.specVersionMinor = ReadU16(datagram, kAckSpecVersionMinorOffset);
    ack.deviceMode = ReadU32(datagram, kAckDeviceModeOffset);
    MacAddress::Bytes mac{};
    std::copy_n(datagram.begin() + kAckMacOffset, mac.size(), mac.begin());
    ack.mac = MacAddress(mac);
    ack.ipConfigOptions = IpConfig{ReadU32(datagram, kAckIpConfigOptionsOffset)};
    ack.ipConfigCurrent = IpConfig{ReadU32(datagram, kAckIpConfigCurrentOffset)};
    ack.ip = ReadU32(datagram, kAckIpOffset);
    ack.mask = ReadU32(datagram, kAckMaskOffset);
    ack.gateway = ReadU32(datagram, kAckGatewayOffset);
    ack.manufacturer = ReadText(datagram, kAckManufacturerOffset, kAckNameSize);
    ack.model = ReadText(datagram, kAckModelOffset, kAckNameSize);
    // From here on the minimum of 144 bytes guarantees nothing. An acknowledge of 200 bytes has a
    // device version (ends at 176) but no manufacturer info (ends at 224), nor the fields after
    // it.
    ack.deviceVersion = ReadTextIfWhole(datagram, kAckDeviceVersionOffset, kAckDeviceVersionSize);
    ack.manufacturerInfo =
        ReadTextIfWhole(datagram, kAckManufacturerInfoOffset, kAckManufacturerInfoSize);
    ack.serialNumber = ReadTextIfWhole(datagram, kAckSerialNumberOffset, kAckSerialNumberSize);
    ack.userDefinedName =
        ReadTextIfWhole(datagram, kAckUserDefinedNameOffset, kAckUserDefinedNameSize);
    return ack;
}

}  // namespace gvcp

/*
 * Lays out the static-address command in a fixed-size array: the header, then the MAC address and
 * three IPv4 values at their offsets.
 */
#include "gvcp/static_address.h"

#include "gvcp/command_header.h"

#include <algorithm>

namespace gvcp {

StaticAddressCommand BuildStaticAddressCommand(std::uint16_t requestId, const MacAddress& mac,
                                               platform::Ipv4Value ip, platform::Ipv4Value mask,
                                               platform::Ipv4Value gateway) {
    // The braces zero the array, so the gaps between the fields, which nothing below writes, stay
    // 0.
    StaticAddressCommand command{};
    FillCommandHeader(command, MessageCode::StaticAddressCommand, kStaticAddressPayloadLength,
                      requestId);
    std::copy(mac.bytes().begin(), mac.bytes().end(), command.begin() + kStaticMacOffset);
    WriteU32(command, kStaticIpOffset, ip);
    WriteU32(command, kStaticMaskOffset, mask);
    WriteU32(command, kStaticGatewayOffset, gateway);
    return command;
}

}  // namespace gvcp

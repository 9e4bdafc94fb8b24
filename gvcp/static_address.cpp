#include "gvcp/static_address.h"

#include "gvcp/command_header.h"

#include <algorithm>

namespace gvcp {

StaticAddressCommand BuildStaticAddressCommand(std::uint16_t requestId, const MacAddress& mac,
                                               Ipv4Address ip, Ipv4Address mask,
                                               Ipv4Address gateway) {
    StaticAddressCommand command{};
    FillCommandHeader(command, MessageCode::StaticAddressCommand, kStaticAddressPayloadLength,
                      requestId);
    std::copy(mac.bytes().begin(), mac.bytes().end(), command.begin() + kStaticMacOffset);
    WriteU32(command, kStaticIpOffset, ip.value);
    WriteU32(command, kStaticMaskOffset, mask.value);
    WriteU32(command, kStaticGatewayOffset, gateway.value);
    return command;
}

}  // namespace gvcp

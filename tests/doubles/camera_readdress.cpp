/*
 * Decides, from its arguments alone, which configuration a camera takes from a command and whether
 * its answers then go out by broadcast.
 */
#include "tests/doubles/camera_readdress.h"

#include "gvcp/wire.h"
#include "tests/doubles/device_layout.h"

#include <algorithm>

namespace doubles {
std::optional<IpConfiguration> RequestedConfiguration(std::span<const std::uint8_t> command,
                                                      const std::array<std::uint8_t, 6>& mac) {
    using namespace layout;
    // The size is tested first, since the reads at fixed offsets would run past a shorter
    // datagram.
    if (command.size() < kForceIpCommandSize || command[0] != kCommandKey ||
        gvcp::ReadU16(command, kCommandCodeOffset) != kForceIpCommandCode ||
        !std::equal(mac.begin(), mac.end(), command.begin() + kForceIpMacOffset)) {
        return std::nullopt;
    }
    const IpConfiguration requested{gvcp::ReadU32(command, kForceIpAddressOffset),
                                    gvcp::ReadU32(command, kForceIpMaskOffset),
                                    gvcp::ReadU32(command, kForceIpGatewayOffset)};
    if (requested.ip == 0) {
        return std::nullopt;
    }
    return requested;
}

std::optional<unsigned> PrefixLengthOf(platform::Ipv4Value mask) {
    unsigned length = 0;
    while (length < 32 && (mask & (0x80000000u >> length)) != 0) {
        ++length;
    }
    // Shifting a 32-bit value by 32 is undefined, so length 0 is handled apart. The mask
    // 0xFF00FF00 counts 8, is rebuilt as 0xFF000000 and so refused.
    const platform::Ipv4Value rebuilt = length == 0 ? 0 : ~platform::Ipv4Value{0} << (32 - length);
    if (rebuilt != mask) {
        return std::nullopt;
    }
    return length;
}

bool AnswersByBroadcast(const IpConfiguration& own, platform::Ipv4Value requester) {
    return (own.ip & own.mask) != (requester & own.mask) || requester == own.ip;
}

}  // namespace doubles

#include "tests/doubles/camera_readdress.h"

#include "gvcp/wire.h"

#include <algorithm>

namespace doubles {
namespace {

// The device's own view of the command layout, apart from the client's constants.
constexpr std::size_t kCommandSize = 64;
constexpr std::uint16_t kForceIpCommandCode = 0x0004;
constexpr std::size_t kMacOffset = 10;
constexpr std::size_t kIpOffset = 28;
constexpr std::size_t kMaskOffset = 44;
constexpr std::size_t kGatewayOffset = 60;

}  // namespace

std::optional<IpConfiguration> RequestedConfiguration(std::span<const std::uint8_t> command,
                                                      const std::array<std::uint8_t, 6>& mac) {
    if (command.size() < kCommandSize || command[0] != 0x42 ||
        gvcp::ReadU16(command, 2) != kForceIpCommandCode ||
        !std::equal(mac.begin(), mac.end(), command.begin() + kMacOffset)) {
        return std::nullopt;
    }
    const IpConfiguration requested{gvcp::ReadU32(command, kIpOffset),
                                    gvcp::ReadU32(command, kMaskOffset),
                                    gvcp::ReadU32(command, kGatewayOffset)};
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
    const platform::Ipv4Value rebuilt = length == 0 ? 0 : ~platform::Ipv4Value{0} << (32 - length);
    if (rebuilt != mask) {
        return std::nullopt;
    }
    return length;
}

bool AnswersByBroadcast(const IpConfiguration& own, platform::Ipv4Value requester) {
    return (own.ip & own.mask) != (requester & own.mask);
}

}  // namespace doubles

// What a camera does with a static-address command beyond its acknowledge: the new
// configuration it takes, and where its answers go from the address it then has.
#pragma once

#include "platform/net/udp_socket.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace doubles {

struct IpConfiguration {
    platform::Ipv4Value ip = 0;
    platform::Ipv4Value mask = 0;
    platform::Ipv4Value gateway = 0;
    friend bool operator==(const IpConfiguration&, const IpConfiguration&) = default;
};

// Pure: the configuration a static-address command asks of the camera with `mac`; none for
// any other datagram or MAC, and none for the address 0.0.0.0, which changes nothing here.
std::optional<IpConfiguration> RequestedConfiguration(std::span<const std::uint8_t> command,
                                                      const std::array<std::uint8_t, 6>& mac);

// Pure: the prefix length of a contiguous mask; none for a mask with holes.
std::optional<unsigned> PrefixLengthOf(platform::Ipv4Value mask);

// Pure: a camera answers a requester inside its own subnet directly and any other by
// broadcast, since it has no route to it; so too a requester at the camera's own address,
// which its own stack would keep.
bool AnswersByBroadcast(const IpConfiguration& own, platform::Ipv4Value requester);

}  // namespace doubles

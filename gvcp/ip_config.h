// The ways a camera gets its address, as bits: what it offers and what it is set to use. The
// discovery acknowledge and the network interface registers carry them alike.
#pragma once

#include <cstdint>

namespace gvcp {

inline constexpr std::uint32_t kIpConfigPersistent = 0x1;
inline constexpr std::uint32_t kIpConfigDhcp = 0x2;
inline constexpr std::uint32_t kIpConfigLinkLocal = 0x4;  // always on in the configuration
inline constexpr std::uint32_t kIpConfigBits = kIpConfigPersistent | kIpConfigDhcp | kIpConfigLinkLocal;

struct IpConfig {
    std::uint32_t bits = 0;

    constexpr bool Persistent() const { return (bits & kIpConfigPersistent) != 0; }
    constexpr bool Dhcp() const { return (bits & kIpConfigDhcp) != 0; }
    constexpr bool LinkLocal() const { return (bits & kIpConfigLinkLocal) != 0; }
    friend constexpr bool operator==(IpConfig, IpConfig) = default;
};

}  // namespace gvcp

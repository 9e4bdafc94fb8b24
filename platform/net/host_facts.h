// What the host says about its network beyond addresses: each interface's link, the kernel's
// reverse-path filter, receive limits and drop counters, the route the kernel picks and the
// NIC's receive ring. Read only, never changed. On Linux everything but the ring comes from
// files under /sys and /proc, below a root that a test points at a folder of made-up files.
#pragma once

#include "platform/net/ipv4.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The settings that only the Linux kernel has; elsewhere their readers give nothing.
#if defined(_WIN32)
inline constexpr bool kKernelTunables = false;
#else
inline constexpr bool kKernelTunables = true;
#endif

struct LinkFacts {
    std::optional<bool> up;       // the system counts the link as up
    std::optional<bool> carrier;  // something is plugged in and linked
    std::optional<std::uint32_t> speedMbps;  // none where the driver does not say (virtual links)
    std::optional<std::uint32_t> mtu;
};

struct ReceiveRing {
    std::uint32_t current = 0;
    std::uint32_t most = 0;
};

// The sizes the kernel grants a socket's receive queue and keeps for packets not yet handled.
struct ReceiveLimits {
    std::optional<std::uint64_t> socketBufferMost;  // net.core.rmem_max, bytes
    std::optional<std::uint64_t> backlog;           // net.core.netdev_max_backlog, packets
};

class HostFacts {
public:
    // `root` is prepended to every path read; empty reads the system itself.
    explicit HostFacts(std::string root = {}) : root_(std::move(root)) {}

    // Every network interface's name, loopback included; Linux only.
    std::vector<std::string> InterfaceNames() const;
    // True for an interface backed by a device (not a bridge, veth or tunnel); Linux only.
    bool IsHardware(const std::string& name) const;
    LinkFacts Link(const std::string& name, InterfaceIndex index) const;
    // net.ipv4.conf.<scope>.rp_filter, scope "all" or an interface's name.
    std::optional<int> ReversePathFilter(const std::string& scope) const;
    ReceiveLimits Limits() const;
    // Packets the reverse-path filter has dropped since the start (IPReversePathFilter).
    std::optional<std::uint64_t> ReversePathDrops() const;
    // The interface the kernel's table sends a packet to `address` out of; none without a route.
    std::optional<InterfaceIndex> RouteTo(Ipv4Value address) const;
    // The addresses the host knows devices by: the gateways of its routes and its complete
    // neighbour entries. Linux only: elsewhere nothing, so that nothing is passed over for them.
    std::vector<Ipv4Value> AddressesInUse() const;
    // The NIC's receive ring against its most, asked of the driver; none where it cannot say.
    std::optional<ReceiveRing> Ring(const std::string& name) const;

private:
    std::optional<std::string> ReadText(const std::string& path) const;
    std::string root_;
};

}  // namespace platform

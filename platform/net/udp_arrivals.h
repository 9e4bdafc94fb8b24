// The UDP datagrams from one port that reach an interface, seen below the host's own filters:
// what arrived on the wire, whether or not a socket then got it. Watching needs CAP_NET_RAW and
// exists on Linux only; elsewhere the watch never opens.
#pragma once

#include "platform/net/ipv4.h"
#include "platform/net/system_status.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

#if defined(_WIN32)
inline constexpr bool kArrivalWatch = false;
#else
inline constexpr bool kArrivalWatch = true;
#endif

struct UdpArrival {
    Ipv4Endpoint source;
    Ipv4Endpoint destination;
    friend bool operator==(const UdpArrival&, const UdpArrival&) = default;
};

// Pure: the addresses and ports of an IPv4 packet carrying UDP, from its first byte on; none for
// another protocol, a later fragment or a header cut short.
std::optional<UdpArrival> ReadUdpArrival(std::span<const std::uint8_t> packet);

class UdpArrivalWatch {
public:
    // Watches interface `index` for UDP datagrams sent from `sourcePort`.
    UdpArrivalWatch(InterfaceIndex index, std::uint16_t sourcePort);
    ~UdpArrivalWatch();
    UdpArrivalWatch(const UdpArrivalWatch&) = delete;
    UdpArrivalWatch& operator=(const UdpArrivalWatch&) = delete;

    // EPERM without CAP_NET_RAW.
    SystemStatus OpenStatus() const { return openStatus_; }
    InterfaceIndex Interface() const { return index_; }
    // Every datagram from the port that arrived since the watch opened and was not taken yet.
    std::vector<UdpArrival> Take();

private:
    struct Socket;
    InterfaceIndex index_;
    std::uint16_t sourcePort_;
    std::unique_ptr<Socket> socket_;
    SystemStatus openStatus_;
};

}  // namespace platform

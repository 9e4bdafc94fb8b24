// The largest stream packet that reaches the host from one camera: under control, the camera's
// first stream channel is pointed at a socket of ours and fires test packets with
// do-not-fragment; a search between the least every IPv4 link carries and the NIC's MTU finds the
// largest that arrives. Every register changed is put back and control is given back.
#pragma once

#include "gvcp/register_client.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace operations {

// The least datagram every IPv4 link carries whole, headers counted.
inline constexpr std::uint32_t kLeastPacket = 576;
// IPv4 and UDP headers, which the packet size counts and the datagram does not hold.
inline constexpr std::uint32_t kIpUdpHeaders = 28;

// Pure: the largest size in [least, most] for which `arrives` holds, assuming it holds for
// every smaller size too; none when it fails for `least`. `most` is asked first, so a clean path
// costs one packet. Stops early, with what it has, when `stop` says so.
std::optional<std::uint32_t> SearchLargest(std::uint32_t least, std::uint32_t most,
                                           const std::function<bool(std::uint32_t)>& arrives,
                                           const std::function<bool()>& stop);

struct StreamProbeSettings {
    platform::Ipv4Value hostAddress = 0;  // where the camera sends: the interface it answered on
    std::uint32_t most = 9000;            // the NIC's MTU
    std::chrono::milliseconds wait{300};  // for each test packet
    int tries = 2;                        // packets fired per size before it counts as lost
};

struct StreamProbeResult {
    enum class Kind { Measured, HeldByAnother, Unreachable, NoStreamChannel, SocketFailed, Stopped };
    Kind kind = Kind::Unreachable;
    std::optional<std::uint32_t> largest;  // with Measured: none when nothing arrived
    bool restored = true;                  // every changed register was written back
    gvcp::CommandOutcome release{gvcp::CommandOutcome::Kind::Done, gvcp::Status::Success, {}};
};

StreamProbeResult ProbePacketSize(gvcp::RegisterClient& client, const StreamProbeSettings& settings,
                                  const std::function<bool()>& stop);

}  // namespace operations

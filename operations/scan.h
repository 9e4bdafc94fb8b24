// A scan: one discovery out of the host's interfaces (or to one address), and every camera that
// answers, merged and marked. What may leave the list incomplete comes back as values.
#pragma once

#include "gvcp/command_channel.h"
#include "operations/scan_results.h"
#include "platform/net/ipv4.h"
#include "platform/net/ipv4_interfaces.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace operations {

// The host's interfaces as a command that sends sees them, and the one the person named.
struct Host {
    std::vector<platform::Ipv4Interface> interfaces;
    std::optional<platform::Ipv4Interface> only;
};

// Whether a broadcast out of the host's interfaces can leave: always through the one named,
// otherwise when any interface can carry it.
bool CanBroadcast(const Host& host);

// A copy of a broadcast that did not leave through one interface while others did.
struct CopyNotSent {
    platform::InterfaceIndex interfaceIndex = 0;
    platform::SystemStatus status;
};
std::vector<CopyNotSent> CopiesNotSent(const gvcp::SendResult& sent);

// The settings of one command: the environment's channel with its reply window and stop, and the
// one interface a broadcast leaves by when the person named one.
gvcp::ChannelSettings ChannelFor(const gvcp::ChannelSettings& channel,
                                 std::chrono::milliseconds wait,
                                 const std::optional<platform::Ipv4Interface>& only,
                                 const std::function<bool()>& stopRequested);

// What became of a discovery, its cameras aside.
struct DiscoveryOutcome {
    enum class NotSent {
        No,
        NoBroadcastInterface,  // a broadcast out of every interface, and none can carry it
        SendFailed,            // the system refused the send, see sendStatus
    };
    NotSent notSent = NotSent::No;
    platform::SystemStatus sendStatus;
    // A broadcast out of every interface: those down or without a carrier were passed over.
    bool broadcastToAll = false;
    std::vector<CopyNotSent> copiesNotSent;
    std::uint32_t droppedBySystem = 0;  // datagrams lost to a full receive queue of...
    int receiveBufferBytes = 0;         // ...this size
    platform::SystemStatus receiveStatus;  // a failure that ended the wait early
    bool stopped = false;                  // a stop asked for ended the wait early
};

// The cameras kept compact, for a list of thousands written out one camera at a time.
struct ListedDiscovery : DiscoveryOutcome {
    CameraList cameras;
};

// The cameras each in full.
struct Discovery : DiscoveryOutcome {
    std::vector<ScannedCamera> cameras;
};

// One discovery, broadcast out of the host's interfaces (or the one named) or sent to
// `unicast`, and every camera that answers within the channel's reply window or until its stop
// says so. A broadcast out of every interface goes nowhere when none can carry it: sent all the
// same, it would leave the way routing picks, into a tunnel or nowhere.
ListedDiscovery DiscoverListed(const gvcp::ChannelSettings& channel, const Host& host,
                               std::optional<platform::Ipv4Value> unicast);
// The same discovery with every camera's entry made.
Discovery Discover(const gvcp::ChannelSettings& channel, const Host& host,
                   std::optional<platform::Ipv4Value> unicast);

}  // namespace operations

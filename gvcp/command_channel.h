// The one path by which the tool speaks GVCP: request ids, the send and the bounded wait for
// acknowledges.
#pragma once

#include "gvcp/reply_rule.h"
#include "gvcp/request_counter.h"
#include "gvcp/wire.h"
#include "platform/net/broadcast_interfaces.h"
#include "platform/net/datagram_batch.h"
#include "platform/net/system_status.h"
#include "platform/net/udp_socket.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace gvcp {

using BroadcastInterfaceSource = std::function<std::vector<platform::InterfaceIndex>()>;

// Where commands go and how long a reply is waited for. The product uses the defaults;
// tests aim the channel at a device double on loopback and shorten the wait.
struct ChannelSettings {
    std::uint16_t destinationPort = kGvcpPort;
    platform::Ipv4Value broadcastAddress = platform::kLimitedBroadcast;
    std::chrono::milliseconds replyWindow{4000};
    // Asked at every broadcast to the limited broadcast address; an empty list or no source
    // sends one datagram the way routing picks.
    BroadcastInterfaceSource broadcastInterfaces = platform::QueryBroadcastInterfaces;
    // Asked again and again while replies are awaited; true ends the wait at once (Ctrl+C).
    std::function<bool()> stopRequested = nullptr;
    // Set, by whoever notes the stop, once stopRequested says true: the wait then sleeps until a
    // reply, its window's end or this handle, rather than waking to ask stopRequested every
    // 50 ms, which costs a scan a few milliseconds of CPU on a virtual machine. Without
    // stopRequested it is not watched.
    platform::UdpSocket::Handle stopWake = platform::UdpSocket::kNoHandle;
};

// What became of one send.
struct SendResult {
    struct FailedCopy {
        platform::InterfaceIndex interfaceIndex = 0;
        platform::SystemStatus status;
    };
    platform::SystemStatus status;        // a failure: not one copy of the command went out
    std::vector<FailedCopy> failedCopies;  // broadcast copies that did not leave while others did
};

// An acceptable acknowledge as it arrived.
struct Reply {
    std::vector<std::uint8_t> datagram;  // from its first byte on, at most kReplyBufferSize bytes
    platform::Ipv4Value sender = 0;
    std::uint16_t senderPort = 0;
    platform::Arrival arrival;  // the host interface it came in on
};

struct Replies {
    std::vector<Reply> replies;                // in the order they arrived
    std::uint32_t droppedBySystem = 0;         // datagrams lost to a full receive queue
    platform::SystemStatus receiveStatus;      // a receive failure that ended the wait early
    bool stopped = false;                      // the wait ended early because a stop was asked
};

enum class ReplyExpected { Yes, No };
enum class Collect { First, All };

// Handed each acceptable acknowledge where it lies in the receive buffer: the bytes are valid
// only while the call runs.
using ReplyVisitor = std::function<void(const platform::ReceivedDatagram&)>;

class CommandChannel {
public:
    explicit CommandChannel(ChannelSettings settings = {});

    // 1..65535, then 1 again; never 0. A taken id is never given back.
    std::uint16_t TakeRequestId() { return requestIds_.Take(); }

    // Sends the datagram from a fresh socket bound to no address and records its local address.
    // A broadcast to the limited broadcast address leaves once through every broadcast
    // interface, since routing alone would pick one NIC and miss cameras on the others. When a
    // reply is expected, the socket stays open so that the wait receives on it; otherwise it
    // closes at once. A previous command's socket closes here.
    SendResult SendCommand(std::span<const std::uint8_t> datagram, bool broadcast,
                           platform::Ipv4Value unicastAddress,
                           ReplyExpected replyExpected = ReplyExpected::Yes);

    // Waits on the socket of the last send for datagrams that `rule` accepts as acknowledges of
    // that command: until the first (Collect::First) or until the reply window has passed
    // (Collect::All). The send's socket closes when the wait ends.
    Replies WaitForReplies(const ReplyRule& rule, Collect collect);
    // The same wait, handing each acknowledge to `take` as it is read instead of keeping a copy,
    // so that what thousands of answers cost is up to the caller; the replies come back empty.
    Replies WaitForReplies(const ReplyRule& rule, Collect collect, const ReplyVisitor& take);

    // The first acceptable acknowledge: on a reply, `buffer` holds the datagram from its first
    // byte on (at most 256 bytes); the rest is left as the caller prepared it.
    bool WaitForReply(ReplyBuffer& buffer, const ReplyRule& rule);

    // The receive queue the system granted to the last command's socket, in bytes.
    int ReceiveBufferBytes() const { return receiveBufferBytes_; }
    bool HasOpenCommand() const { return commandSocket_.has_value(); }

    // The dialog zeroes the recorded port before its first discovery.
    void ResetLocalPort() { localEndpoint_.port = 0; }
    const platform::Ipv4Endpoint& LocalEndpoint() const { return localEndpoint_; }

private:
    SendResult Broadcast(platform::UdpSocket& socket, std::span<const std::uint8_t> datagram) const;

    ChannelSettings settings_;
    platform::Ipv4Endpoint localEndpoint_;
    RequestCounter requestIds_;
    std::optional<platform::UdpSocket> commandSocket_;
    SentCommand lastSent_;
    int receiveBufferBytes_ = 0;
};

}  // namespace gvcp

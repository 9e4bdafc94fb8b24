// The one path by which the tool speaks GVCP: request ids, the command header, the send and
// the bounded wait for the acknowledge.
#pragma once

#include "gvcp/reply_rule.h"
#include "gvcp/wire.h"
#include "platform/net/broadcast_interfaces.h"
#include "platform/net/udp_socket.h"

#include <netinet/in.h>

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
    platform::Ipv4Value broadcastAddress = kLimitedBroadcast;
    std::chrono::milliseconds replyWindow{4000};
    // Asked at every broadcast to the limited broadcast address; an empty list or no source
    // sends one datagram the way routing picks.
    BroadcastInterfaceSource broadcastInterfaces = platform::QueryBroadcastInterfaces;
};

class CommandChannel {
public:
    explicit CommandChannel(ChannelSettings settings = {});

    // 1..65535, then 1 again; never 0. A taken id is never given back.
    std::uint16_t TakeRequestId();

    // Fills bytes 0..7 of `command` (at least 8 bytes) and takes one request id.
    void WriteCommandHeader(std::span<std::uint8_t> command, std::uint16_t commandCode,
                            std::uint16_t length);

    // Sends the datagram from a fresh socket bound to no address, records its local address,
    // and keeps the socket open so that the reply wait receives on it. A broadcast to the
    // limited broadcast address leaves once through every broadcast interface, since routing
    // alone would pick one NIC and miss cameras on the others. A previous command's socket
    // closes here.
    void SendCommand(std::span<const std::uint8_t> datagram, bool broadcast,
                     platform::Ipv4Value unicastAddress);

    // Waits on the socket of the last send for the first datagram that `rule` accepts as the
    // acknowledge of that command, until the reply window has passed. On a reply, `buffer`
    // holds the datagram from its first byte on (at most 256 bytes); the rest is left as the
    // caller prepared it. The send's socket closes when the wait ends.
    bool WaitForReply(ReplyBuffer& buffer, const ReplyRule& rule);

    // The dialog zeroes the recorded port before its first discovery.
    void ResetLocalPort() { localEndpoint_.sin_port = 0; }
    const sockaddr_in& LocalEndpoint() const { return localEndpoint_; }

private:
    void Broadcast(platform::UdpSocket& socket, std::span<const std::uint8_t> datagram) const;

    ChannelSettings settings_;
    sockaddr_in localEndpoint_{};
    std::int32_t requestCounter_ = 1;
    std::optional<platform::UdpSocket> commandSocket_;
    SentCommand lastSent_;
};

}  // namespace gvcp

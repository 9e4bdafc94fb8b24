#include "gvcp/command_channel.h"

#include "gvcp/command_header.h"

#include <algorithm>
#include <utility>

namespace gvcp {

CommandChannel::CommandChannel(ChannelSettings settings) : settings_(std::move(settings)) {}

std::uint16_t CommandChannel::TakeRequestId() {
    const auto requestId = static_cast<std::uint16_t>(requestCounter_);
    ++requestCounter_;
    if (requestCounter_ > 0xFFFF) {
        requestCounter_ = 1;
    }
    return requestId;
}

void CommandChannel::WriteCommandHeader(std::span<std::uint8_t> command,
                                        std::uint16_t commandCode, std::uint16_t length) {
    FillCommandHeader(command, commandCode, length, TakeRequestId());
}

void CommandChannel::SendCommand(std::span<const std::uint8_t> datagram, bool broadcast,
                                 platform::Ipv4Value unicastAddress) {
    commandSocket_.reset();

    platform::UdpSocket socket;
    socket.SetBroadcast(broadcast);
    if (broadcast) {
        Broadcast(socket, datagram);
    } else {
        socket.SendTo(datagram, unicastAddress, settings_.destinationPort);
    }
    socket.SetNonBlocking();
    // A socket that never got a port leaves the record as it was.
    if (const auto local = socket.LocalAddress(); local && local->sin_port != 0) {
        localEndpoint_ = *local;
    }

    // The acknowledge is matched against the id that actually went out.
    lastSent_.requestId =
        datagram.size() >= kCommandHeaderSize ? ReadU16(datagram, kRequestIdOffset) : 0;
    lastSent_.unicastTarget =
        broadcast ? std::nullopt : std::optional<platform::Ipv4Value>(unicastAddress);
    commandSocket_ = std::move(socket);
}

void CommandChannel::Broadcast(platform::UdpSocket& socket,
                               std::span<const std::uint8_t> datagram) const {
    // Only the limited broadcast is spread over the interfaces; any other address, such as a
    // test's loopback device, is sent to as it is.
    std::vector<platform::InterfaceIndex> interfaces;
    if (settings_.broadcastAddress == kLimitedBroadcast && settings_.broadcastInterfaces) {
        interfaces = settings_.broadcastInterfaces();
    }
    if (interfaces.empty()) {
        socket.SendTo(datagram, settings_.broadcastAddress, settings_.destinationPort);
        return;
    }
    for (const platform::InterfaceIndex interfaceIndex : interfaces) {
        socket.SendToVia(datagram, settings_.broadcastAddress, settings_.destinationPort,
                         interfaceIndex);
    }
}

bool CommandChannel::WaitForReply(ReplyBuffer& buffer, const ReplyRule& rule) {
    if (!commandSocket_) {
        return false;
    }
    platform::UdpSocket& socket = *commandSocket_;
    const auto deadline = std::chrono::steady_clock::now() + settings_.replyWindow;

    // One receive per wake-up, so that a stream of refused datagrams cannot outlast the window.
    bool replied = false;
    ReplyBuffer received{};
    while (!replied && socket.WaitReadable(deadline)) {
        const auto result = socket.ReceiveFrom(received);
        if (result.status == platform::UdpSocket::ReceiveStatus::Failed) {
            break;
        }
        if (result.status == platform::UdpSocket::ReceiveStatus::NothingQueued) {
            continue;
        }
        const std::span<const std::uint8_t> datagram(received.data(), result.length);
        if (IsAcceptableReply(datagram, result.sender, lastSent_, rule)) {
            std::copy(datagram.begin(), datagram.end(), buffer.begin());
            replied = true;
        }
    }
    commandSocket_.reset();
    return replied;
}

}  // namespace gvcp

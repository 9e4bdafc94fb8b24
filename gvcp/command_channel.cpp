#include "gvcp/command_channel.h"

#include "gvcp/command_header.h"

#include <algorithm>
#include <utility>

namespace gvcp {

CommandChannel::CommandChannel(ChannelSettings settings) : settings_(settings) {}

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
    const platform::Ipv4Value destination = broadcast ? settings_.broadcastAddress : unicastAddress;
    socket.SendTo(datagram, destination, settings_.destinationPort);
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

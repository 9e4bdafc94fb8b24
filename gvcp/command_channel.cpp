#include "gvcp/command_channel.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace gvcp {
namespace {

// Room for the acknowledges of thousands of cameras answering one broadcast at once; the system
// grants less to a process that may not exceed its limit.
constexpr int kReceiveBufferTarget = 64 * 1024 * 1024;
// Datagrams taken from the socket in one call.
constexpr std::size_t kBatchSize = 64;
// How often a wait that can be stopped, and has no handle that a stop sets, looks whether it is
// asked to.
constexpr std::chrono::milliseconds kStopCheckInterval{50};
// A wait for every acknowledge lets them gather this long each time it has taken in what was
// queued, when the queue holds far more than arrives meanwhile (a gigabit link carries about
// 400 acknowledges a millisecond, under 10 MiB of queue in the pause): thousands of cameras then
// cost a few wake-ups, not one for every few datagrams, and a wake-up is dear on a virtual
// machine.
constexpr std::chrono::milliseconds kGatherPause{5};
constexpr int kGatheringQueueBytes = 32 * 1024 * 1024;

}  // namespace

CommandChannel::CommandChannel(ChannelSettings settings) : settings_(std::move(settings)) {}

SendResult CommandChannel::SendCommand(std::span<const std::uint8_t> datagram, bool broadcast,
                                       platform::Ipv4Value unicastAddress,
                                       ReplyExpected replyExpected) {
    commandSocket_.reset();

    platform::UdpSocket socket;
    if (!socket.IsOpen()) {
        return SendResult{socket.OpenStatus(), {}};
    }
    // Set before the send, so that no acknowledge arrives at a small queue.
    receiveBufferBytes_ = socket.EnlargeReceiveBuffer(kReceiveBufferTarget);
    socket.ReportArrival();

    SendResult result;
    if (const platform::SystemStatus permitted = socket.SetBroadcast(broadcast); !permitted) {
        result.status = permitted;
    } else if (broadcast) {
        result = Broadcast(socket, datagram);
    } else {
        result.status = socket.SendTo(datagram, unicastAddress, settings_.destinationPort);
    }
    socket.SetNonBlocking();
    // A socket that never got a port leaves the record as it was.
    if (const auto local = socket.LocalAddress(); local && local->port != 0) {
        localEndpoint_ = *local;
    }

    // The acknowledge is matched against the id that actually went out.
    lastSent_.requestId =
        datagram.size() >= kCommandHeaderSize ? ReadU16(datagram, kRequestIdOffset) : 0;
    lastSent_.unicastTarget =
        broadcast ? std::nullopt : std::optional<platform::Ipv4Value>(unicastAddress);
    if (replyExpected == ReplyExpected::Yes) {
        commandSocket_ = std::move(socket);
    }
    return result;
}

SendResult CommandChannel::Broadcast(platform::UdpSocket& socket,
                                     std::span<const std::uint8_t> datagram) const {
    // Only the limited broadcast is spread over the interfaces; any other address, such as a
    // test's loopback device, is sent to as it is.
    std::vector<platform::InterfaceIndex> interfaces;
    if (settings_.broadcastAddress == platform::kLimitedBroadcast &&
        settings_.broadcastInterfaces) {
        interfaces = settings_.broadcastInterfaces();
    }
    if (interfaces.empty()) {
        return SendResult{
            socket.SendTo(datagram, settings_.broadcastAddress, settings_.destinationPort), {}};
    }
    SendResult result;
    for (const platform::InterfaceIndex interfaceIndex : interfaces) {
        if (platform::SystemStatus sent = socket.SendToVia(
                datagram, settings_.broadcastAddress, settings_.destinationPort, interfaceIndex);
            !sent) {
            result.failedCopies.push_back(SendResult::FailedCopy{interfaceIndex, sent});
        }
    }
    if (result.failedCopies.size() == interfaces.size()) {
        result.status = result.failedCopies.back().status;
        result.failedCopies.clear();
    }
    return result;
}

Replies CommandChannel::WaitForReplies(const ReplyRule& rule, Collect collect) {
    std::vector<Reply> replies;
    Replies collected =
        WaitForReplies(rule, collect, [&replies](const platform::ReceivedDatagram& datagram) {
            replies.push_back(
                Reply{std::vector<std::uint8_t>(datagram.bytes.begin(), datagram.bytes.end()),
                      datagram.sender, datagram.senderPort, datagram.arrival});
        });
    collected.replies = std::move(replies);
    return collected;
}

Replies CommandChannel::WaitForReplies(const ReplyRule& rule, Collect collect,
                                       const ReplyVisitor& take) {
    Replies collected;
    if (!commandSocket_) {
        return collected;
    }
    platform::UdpSocket& socket = *commandSocket_;
    const auto deadline = std::chrono::steady_clock::now() + settings_.replyWindow;

    // One batch per wake-up, and the deadline is looked at before each: a stream of refused
    // datagrams cannot outlast the window.
    platform::DatagramBatch batch(kBatchSize, kReplyBufferSize);
    const bool gather = collect == Collect::All && receiveBufferBytes_ >= kGatheringQueueBytes;
    const platform::UdpSocket::Handle stopWake =
        settings_.stopRequested ? settings_.stopWake : platform::UdpSocket::kNoHandle;
    bool emptied = false;
    bool done = false;
    while (!done) {
        // Asked to stop, the wait still takes what has already arrived, within its window.
        collected.stopped = settings_.stopRequested && settings_.stopRequested();
        if (collected.stopped && std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        if (!collected.stopped) {
            // Not in the window's last moment, so that what arrives then is taken in as it comes.
            if (gather && emptied && std::chrono::steady_clock::now() + kGatherPause < deadline) {
                std::this_thread::sleep_for(kGatherPause);
            }
            emptied = false;
            const auto wake =
                settings_.stopRequested && stopWake == platform::UdpSocket::kNoHandle
                    ? std::min(deadline, std::chrono::steady_clock::now() + kStopCheckInterval)
                    : deadline;
            if (!socket.WaitReadable(wake, stopWake)) {
                // Before its wake-up time the wait only ends on a failure, which ends it all.
                if (wake == deadline || std::chrono::steady_clock::now() < wake) {
                    break;
                }
                continue;
            }
        }
        const auto status = socket.ReceiveBatch(batch, &collected.receiveStatus);
        if (status != platform::UdpSocket::ReceiveStatus::Datagram) {
            if (status == platform::UdpSocket::ReceiveStatus::NothingQueued && !collected.stopped) {
                continue;
            }
            break;
        }
        // A batch that is not full took in everything queued.
        emptied = batch.Size() < batch.Capacity();
        for (const platform::ReceivedDatagram& datagram : batch) {
            if (!IsAcceptableReply(datagram.bytes, datagram.sender, lastSent_, rule)) {
                continue;
            }
            take(datagram);
            if (collect == Collect::First) {
                done = true;
                break;
            }
        }
    }
    collected.droppedBySystem = socket.DroppedDatagrams();
    commandSocket_.reset();
    return collected;
}

bool CommandChannel::WaitForReply(ReplyBuffer& buffer, const ReplyRule& rule) {
    const Replies collected = WaitForReplies(rule, Collect::First);
    if (collected.replies.empty()) {
        return false;
    }
    const std::vector<std::uint8_t>& datagram = collected.replies.front().datagram;
    std::copy(datagram.begin(), datagram.end(), buffer.begin());
    return true;
}

}  // namespace gvcp

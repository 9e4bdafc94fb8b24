/*
 * Runs one command at a time against a camera over UDP, sending it again until a matching
 * acknowledge arrives, the tries run out or a stop is asked for. Each public command hands Run a
 * function that frames it; Run takes the lock and a request id, and Exchange sends and waits. The
 * free functions work out how long a try lasts and which datagrams count, without touching the
 * socket. A slow answer met in one exchange widens the first window of later ones. The reads then
 * parse the acknowledge that Exchange left behind.
 */
#include "gvcp/register_client.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gvcp {
namespace {

using Kind = CommandOutcome::Kind;

// More than any acknowledge of a command this client frames, so none is cut short.
constexpr std::size_t kAckBufferSize = 1024;

CommandOutcome Outcome(Kind kind) { return CommandOutcome{kind, Status::Success, {}}; }

// How often a wait looks whether a stop was asked for.
constexpr std::chrono::milliseconds kStopLook{20};
// A camera slower than this is as good as silent: no first window grows past it.
constexpr std::chrono::milliseconds kLongestPacedWindow{5000};
// A camera that announces more and more delays cannot hold one command for ever.
constexpr int kMostPendingAcks = 8;
constexpr std::size_t kPendingTimeOffset = 10;  // after two reserved bytes
// 8 header bytes, 2 reserved and 2 of time.
constexpr std::size_t kPendingAckSize = 12;

}  // namespace

// The status is not looked at, so a refusal matches too and ends the exchange.
bool IsAnswerTo(const RegisterRequest& request, std::span<const std::uint8_t> datagram,
                platform::Ipv4Value sender, std::uint16_t senderPort, platform::Ipv4Value camera,
                std::uint16_t port) {
    const auto header = ParseAckHeader(datagram);
    return header && sender == camera && senderPort == port &&
           header->answerCode == request.ackCode && header->ackId == request.requestId;
}

// With 250 and 1000 ms, attempts 0 to 3 get 250, 500, 1000 and 1000. The loop stops once the
// window reaches `longest`, so a large attempt number cannot overflow it; the last doubling may
// overshoot, which the min cuts back.
std::chrono::milliseconds TryWindow(std::chrono::milliseconds first,
                                    std::chrono::milliseconds longest, int attempt) {
    std::chrono::milliseconds window = first;
    for (int resend = 0; resend < attempt && window < longest; ++resend) {
        window *= 2;
    }
    return std::max(first, std::min(window, longest));
}

// With first 250 and most 5000: slowest 0 or 100 gives 250, 800 gives 1600, 4000 gives 5000.
std::chrono::milliseconds PacedTryWindow(std::chrono::milliseconds first,
                                         std::chrono::milliseconds slowest,
                                         std::chrono::milliseconds most) {
    return std::max(first, std::min(2 * slowest, most));
}

std::optional<std::chrono::milliseconds> AnnouncedDelay(const RegisterRequest& request,
                                                        std::span<const std::uint8_t> datagram,
                                                        platform::Ipv4Value sender,
                                                        std::uint16_t senderPort,
                                                        platform::Ipv4Value camera,
                                                        std::uint16_t port) {
    const auto header = ParseAckHeader(datagram);
    // Both the bytes received and the length field must cover the time: at least 12 bytes, and a
    // length of at least 4 after the header.
    if (!header || sender != camera || senderPort != port || header->answerCode != MessageCode::PendingAck ||
        header->ackId != request.requestId || header->status != Status::Success ||
        datagram.size() < kPendingAckSize || header->length < kPendingAckSize - kAckHeaderSize) {
        return std::nullopt;
    }
    return std::chrono::milliseconds{ReadU16(datagram, kPendingTimeOffset)};
}

// The empty sender makes Exchange use the socket's own send.
RegisterClient::RegisterClient(RegisterClientSettings settings)
    : RegisterClient(std::move(settings), {}) {}

RegisterClient::RegisterClient(RegisterClientSettings settings, CommandSender send)
    : settings_(std::move(settings)), send_(std::move(send)) {
    // Port 0 lets the system pick a free port, to which the acknowledges return. A socket that did
    // not open is not bound, so the status kept is the first failure's.
    openStatus_ = socket_.OpenStatus() ? socket_.Bind(0, 0) : socket_.OpenStatus();
}

CommandResult<std::uint32_t> RegisterClient::ReadRegister(RegisterAddress address) {
    Datagram ack;
    CommandResult<std::uint32_t> result{
        Run([address](std::uint16_t id) { return FrameReadRegister(id, address); }, ack)};
    if (result.Done()) {
        const auto value = ParseReadRegisterValue(ack);
        // Done so far means only that a successful acknowledge matched; one too short to hold the
        // value turns the outcome into MalformedAnswer.
        result.outcome.kind = value ? Kind::Done : Kind::MalformedAnswer;
        result.value = value.value_or(0);
    }
    return result;
}

CommandOutcome RegisterClient::WriteRegister(RegisterAddress address, std::uint32_t value) {
    Datagram ack;
    return Run([&](std::uint16_t id) { return FrameWriteRegister(id, address, value); }, ack);
}

CommandResult<Datagram> RegisterClient::ReadMemory(RegisterAddress address, std::size_t count) {
    Datagram ack;
    CommandResult<Datagram> result{
        Run([&](std::uint16_t id) { return FrameReadMemory(id, address, count); }, ack)};
    if (result.Done()) {
        auto data = ParseReadMemoryData(ack, address, count);
        result.outcome.kind = data ? Kind::Done : Kind::MalformedAnswer;
        result.value = std::move(data).value_or(Datagram{});
    }
    return result;
}

CommandOutcome RegisterClient::WriteMemory(RegisterAddress address,
                                           std::span<const std::uint8_t> data) {
    Datagram ack;
    return Run([&](std::uint16_t id) { return FrameWriteMemory(id, address, data); }, ack);
}

// Taking the lock waits for a running exchange to end, so the stop rules never change in the
// middle of one. Call it from outside an exchange: the mutex is not recursive.
void RegisterClient::WindDown(std::chrono::steady_clock::time_point deadline) {
    const std::lock_guard lock(exchange_);
    windDownDeadline_ = deadline;
    windingDown_ = true;
}

// Without a stop callback this is always false; after WindDown the callback is no longer asked.
bool RegisterClient::Stopping() const {
    return !windingDown_ && settings_.stopRequested && settings_.stopRequested();
}

std::chrono::steady_clock::time_point RegisterClient::WaitLimit(
    std::chrono::steady_clock::time_point deadline) const {
    if (windingDown_) {
        return std::min(deadline, windDownDeadline_);
    }
    // The short slice exists only to ask the callback again, so without one the wait runs to the
    // try's deadline.
    return settings_.stopRequested
               ? std::min(deadline, std::chrono::steady_clock::now() + kStopLook)
               : deadline;
}

// The lock covers both the id and the exchange, so two threads never read each other's
// acknowledges from the shared socket. An id is used up even when framing fails.
CommandOutcome RegisterClient::Run(const Framer& frame, Datagram& ack) {
    const std::lock_guard lock(exchange_);
    const auto request = frame(requestIds_.Take());
    return request ? Exchange(*request, ack) : Outcome(Kind::NotFramed);
}

CommandOutcome RegisterClient::Exchange(const RegisterRequest& request, Datagram& ack) {
    if (!openStatus_) {
        return CommandOutcome{Kind::SendFailed, Status::Success, openStatus_};
    }
    using Clock = std::chrono::steady_clock;
    std::array<std::uint8_t, kAckBufferSize> buffer{};
    int pending = 0;
    const auto first = PacedTryWindow(settings_.tryWindow, slowestAnswer_, kLongestPacedWindow);
    // A paced first window may exceed the configured longest: with first at 1600 and longest at
    // 1000, every try waits 1600 ms.
    const auto longest = std::max(settings_.longestTryWindow, first);
    const auto firstSent = Clock::now();
    for (int attempt = 0; attempt < settings_.tries; ++attempt) {
        if (Stopping()) {
            // Once a copy has left, the command may have taken effect, so a stop is then reported
            // as NoAnswer, not Stopped.
            return Outcome(attempt == 0 ? Kind::Stopped : Kind::NoAnswer);
        }
        // The first copy of a command that puts the camera back always leaves; its resends
        // only while the wind-down lasts.
        if (attempt > 0 && windingDown_ && Clock::now() >= windDownDeadline_) {
            break;
        }
        // The same request id every time: an acknowledge of any earlier try answers this one.
        const auto sent = send_
                              ? send_(socket_, request.datagram)
                              : socket_.SendTo(request.datagram, settings_.camera, settings_.port);
        if (!sent) {
            // After a copy has left, the camera may have acted on it whatever the resend meets.
            return CommandOutcome{attempt == 0 ? Kind::SendFailed : Kind::ResendFailed,
                                  Status::Success, sent};
        }
        // Counted from after the send, so time spent sending does not shorten the window.
        auto deadline = Clock::now() + TryWindow(first, longest, attempt);
        for (;;) {
            if (!socket_.WaitReadable(WaitLimit(deadline))) {
                if (Stopping()) {
                    return Outcome(Kind::NoAnswer);
                }
                // A wait may end merely because its 20 ms slice did. The limit is worked out
                // afresh here: while slices are in use it lies ahead of now until the try's
                // deadline has passed, so only a real expiry leads to the next resend.
                if (Clock::now() >= WaitLimit(deadline)) {
                    break;
                }
                continue;
            }
            const auto received = socket_.ReceiveFrom(buffer);
            // A failed receive gives up this try, not the command: the next try, if one is left,
            // sends again.
            if (received.status == platform::UdpSocket::ReceiveStatus::Failed) {
                break;
            }
            if (received.status != platform::UdpSocket::ReceiveStatus::Datagram) {
                continue;
            }
            // Only the received length is viewed, since the buffer still holds bytes of earlier
            // datagrams beyond it.
            const std::span<const std::uint8_t> datagram(buffer.data(), received.length);
            // The count runs over all tries of the command. From the ninth announcement on, the
            // deadline stays put and the datagram falls through to IsAnswerTo, which drops it for
            // its answer code. An announced 2000 ms with a 250 ms window waits until 2250 ms after
            // arrival, and the max keeps a short announcement from cutting the try.
            if (const auto delay = AnnouncedDelay(request, datagram, received.sender,
                                                  received.senderPort, settings_.camera,
                                                  settings_.port);
                delay && ++pending <= kMostPendingAcks) {
                // The camera is working on it: wait as long as it says, and a window more for
                // the acknowledge's way back, instead of sending again.
                deadline = std::max(deadline, Clock::now() + *delay + settings_.tryWindow);
                continue;
            }
            if (!IsAnswerTo(request, datagram, received.sender, received.senderPort,
                            settings_.camera, settings_.port)) {
                continue;  // late duplicates of earlier commands and strangers' datagrams
            }
            ack.assign(datagram.begin(), datagram.end());
            if (attempt > 0) {
                // Timed from the first copy, because the shared id cannot tell which copy was
                // answered. An answer 800 ms after it makes later commands start with a 1600 ms
                // window; the value only grows.
                slowestAnswer_ = std::max(slowestAnswer_,
                                          std::chrono::duration_cast<std::chrono::milliseconds>(
                                              Clock::now() - firstSent));
            }
            // IsAnswerTo has already parsed this header, so the optional holds a value.
            const Status status = ParseAckHeader(datagram)->status;
            return status == Status::Success ? Outcome(Kind::Done)
                                             : CommandOutcome{Kind::Refused, status, {}};
        }
    }
    return Outcome(Kind::NoAnswer);
}

}  // namespace gvcp

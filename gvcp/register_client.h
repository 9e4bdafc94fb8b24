// Register and memory access to one camera by unicast: each command is sent again with the same
// request id when no acknowledge comes within its window, which grows after each resend so that
// a slow camera, answering every copy in turn, is not left behind; once a camera has answered
// only after a resend, later commands wait twice that long before their first resend; a
// PENDING_ACK from the camera stretches the wait by the time it announces. An acknowledge counts only when its id, its
// answer code and its sender match. Safe to use from two threads (the control heartbeat and the
// work): one exchange runs at a time.
#pragma once

#include "gvcp/register_access.h"
#include "gvcp/request_counter.h"
#include "gvcp/status.h"
#include "gvcp/wire.h"
#include "platform/net/system_status.h"
#include "platform/net/udp_socket.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

namespace gvcp {

// Sends one command on behalf of the client's socket, by another way than the socket's own
// send; the acknowledge still comes back to that socket.
using CommandSender = std::function<platform::SystemStatus(
    platform::UdpSocket& replySocket, std::span<const std::uint8_t> command)>;

struct RegisterClientSettings {
    platform::Ipv4Value camera = 0;
    std::uint16_t port = kGvcpPort;
    std::chrono::milliseconds tryWindow{250};  // the first send's; doubled after each resend
    int tries = 4;  // the first send and its resends
    std::chrono::milliseconds longestTryWindow{1000};
    // True (Ctrl+C): nothing more is sent, nor sent again, and a wait ends, until WindDown.
    std::function<bool()> stopRequested{};
};

struct CommandOutcome {
    enum class Kind {
        Done,
        Refused,          // the camera answered with a status other than success
        NoAnswer,         // sent, and no acknowledge after the last try: it may have taken effect
        SendFailed,       // the system refused the first send: nothing left; see system
        ResendFailed,     // a copy left, no acknowledge came, and the system refused a resend
                          // (see system): it may have taken effect
        MalformedAnswer,  // a matching, successful acknowledge too short for what it must hold
        NotFramed,        // an unaligned address or a bad length: nothing was sent
        Stopped,          // a stop was asked for before the first send: nothing was sent
    };
    Kind kind = Kind::NoAnswer;
    Status status = Status::Success;  // the camera's, with Refused
    platform::SystemStatus system;    // the system's refusal, with SendFailed and ResendFailed

    bool Done() const { return kind == Kind::Done; }
    bool SystemRefused() const { return kind == Kind::SendFailed || kind == Kind::ResendFailed; }
};

template <typename Value>
struct CommandResult {
    CommandOutcome outcome;
    Value value{};  // meaningful when the outcome is Done
    bool Done() const { return outcome.Done(); }
};

// Pure: true when `datagram`, received from `sender`:`senderPort`, is the acknowledge of
// `request` sent to `camera`:`port`.
bool IsAnswerTo(const RegisterRequest& request, std::span<const std::uint8_t> datagram,
                platform::Ipv4Value sender, std::uint16_t senderPort, platform::Ipv4Value camera,
                std::uint16_t port);

// Pure: the window of try `attempt` (0 for the first send): `first`, doubled after each resend,
// at most `longest` (and never less than `first`).
std::chrono::milliseconds TryWindow(std::chrono::milliseconds first,
                                    std::chrono::milliseconds longest, int attempt);

// Pure: the first try's window for a camera whose slowest answer so far came `slowest` after
// its command's first copy: `first`, or twice that answer's time where it is longer, at most
// `most`. A camera that works through its commands one at a time answers every copy it is
// sent, so copies sent sooner than it answers only queue up ahead of the next command.
std::chrono::milliseconds PacedTryWindow(std::chrono::milliseconds first,
                                         std::chrono::milliseconds slowest,
                                         std::chrono::milliseconds most);

// Pure: the time to completion a PENDING_ACK for `request` announces; none for any other datagram
// or sender, or one too short to hold it.
std::optional<std::chrono::milliseconds> AnnouncedDelay(const RegisterRequest& request,
                                                        std::span<const std::uint8_t> datagram,
                                                        platform::Ipv4Value sender,
                                                        std::uint16_t senderPort,
                                                        platform::Ipv4Value camera,
                                                        std::uint16_t port);

class RegisterClient {
public:
    explicit RegisterClient(RegisterClientSettings settings);
    // Each command leaves through `send` instead of going to camera:port from the socket.
    RegisterClient(RegisterClientSettings settings, CommandSender send);

    // Why the client's socket could not be opened or bound; success when it can send.
    platform::SystemStatus OpenStatus() const { return openStatus_; }
    platform::Ipv4Value Camera() const { return settings_.camera; }

    CommandResult<std::uint32_t> ReadRegister(RegisterAddress address);
    CommandOutcome WriteRegister(RegisterAddress address, std::uint32_t value);
    CommandResult<Datagram> ReadMemory(RegisterAddress address, std::size_t count);
    CommandOutcome WriteMemory(RegisterAddress address, std::span<const std::uint8_t> data);

    // After a stop: the commands that put the camera back may still go, but none is sent again,
    // nor waited for, past `deadline`; the stop request no longer holds them back.
    void WindDown(std::chrono::steady_clock::time_point deadline);

private:
    using Framer = std::function<std::optional<RegisterRequest>(std::uint16_t requestId)>;
    // Takes a request id and runs the command `frame` makes with it, one exchange at a time.
    CommandOutcome Run(const Framer& frame, Datagram& ack);
    // Sends `request` up to `tries` times; on Done or Refused, `ack` holds the acknowledge.
    CommandOutcome Exchange(const RegisterRequest& request, Datagram& ack);
    bool Stopping() const;
    // Until when one wait on the socket may last: the try's deadline, the wind-down's, and a
    // short slice while a stop may yet be asked for.
    std::chrono::steady_clock::time_point WaitLimit(std::chrono::steady_clock::time_point deadline) const;

    RegisterClientSettings settings_;
    CommandSender send_;
    std::mutex exchange_;
    // The longest a command's acknowledge took that came only after a resend; guarded by exchange_.
    std::chrono::milliseconds slowestAnswer_{0};
    std::atomic<bool> windingDown_{false};
    std::chrono::steady_clock::time_point windDownDeadline_{};  // guarded by exchange_
    RequestCounter requestIds_;
    platform::UdpSocket socket_;
    platform::SystemStatus openStatus_;
};

}  // namespace gvcp

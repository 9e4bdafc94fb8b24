#include "gvcp/control_session.h"

#include <algorithm>

namespace gvcp {
namespace {

using Kind = TakeControlOutcome::Kind;

// A heartbeat every quarter of the timeout leaves room for a beat's own resends.
constexpr int kBeatsPerTimeout = 4;
constexpr std::chrono::milliseconds kShortestInterval{5};

}  // namespace

ControlSession::ControlSession(RegisterClient& client) : client_(client) {
    const auto timeout = client_.ReadRegister(bootstrap::kHeartbeatTimeout);
    if (timeout.outcome.kind == CommandOutcome::Kind::NoAnswer || timeout.outcome.SystemRefused()) {
        taken_ = {timeout.outcome.kind == CommandOutcome::Kind::NoAnswer ? Kind::Unreachable
                                                                         : Kind::Failed,
                  timeout.outcome};
        return;
    }
    // A camera that does not say keeps the default.
    if (timeout.Done() && timeout.value != 0) {
        heartbeatTimeout_ = std::chrono::milliseconds{timeout.value};
    }
    heartbeatInterval_ = std::max(heartbeatTimeout_ / kBeatsPerTimeout, kShortestInterval);

    const CommandOutcome take =
        client_.WriteRegister(bootstrap::kControlChannelPrivilege, bootstrap::kPrivilegeControl);
    if (take.Done()) {
        taken_ = {Kind::Held, take};
        heartbeat_ = std::thread([this] { Beat(); });
        return;
    }
    // A take whose copy left may have given control without a word of it.
    if (take.kind == CommandOutcome::Kind::NoAnswer ||
        take.kind == CommandOutcome::Kind::ResendFailed) {
        taken_ = {Unanswered(), take};
        return;
    }
    if (take.kind == CommandOutcome::Kind::Stopped) {
        taken_ = {Kind::Failed, take};
        return;
    }
    const bool another =
        take.kind == CommandOutcome::Kind::Refused && take.status == Status::AccessDenied;
    taken_ = {another ? Kind::HeldByAnother : Kind::Failed, take};
}

// Some cameras answer a write they refuse with silence instead of a status, and some have just
// gone silent: the privilege register, readable without control, tells which.
TakeControlOutcome::Kind ControlSession::Unanswered() {
    const auto privilege = client_.ReadRegister(bootstrap::kControlChannelPrivilege);
    if (privilege.outcome.kind == CommandOutcome::Kind::NoAnswer) {
        return Kind::Unreachable;
    }
    // Stopped while the write was under way: it may have taken, so control counts as held
    // (without a heartbeat) and is given back.
    if (privilege.outcome.kind == CommandOutcome::Kind::Stopped) {
        return Kind::Held;
    }
    const std::uint32_t held = bootstrap::kPrivilegeControl | bootstrap::kPrivilegeExclusive;
    const bool another = (privilege.Done() && (privilege.value & held) != 0) ||
                         (privilege.outcome.kind == CommandOutcome::Kind::Refused &&
                          privilege.outcome.status == Status::AccessDenied);
    return another ? Kind::HeldByAnother : Kind::Failed;
}

ControlSession::~ControlSession() { Release(); }

void ControlSession::Quiet() {
    {
        const std::lock_guard lock(wake_);
        stopping_ = true;
    }
    wakeUp_.notify_all();
    if (heartbeat_.joinable()) {
        heartbeat_.join();
    }
}

CommandOutcome ControlSession::Release() {
    if (!Held()) {
        return CommandOutcome{CommandOutcome::Kind::Done, Status::Success, {}};
    }
    released_ = true;
    Quiet();
    return client_.WriteRegister(bootstrap::kControlChannelPrivilege,
                                 bootstrap::kPrivilegeReleased);
}

void ControlSession::Beat() {
    std::unique_lock lock(wake_);
    while (!wakeUp_.wait_for(lock, heartbeatInterval_, [this] { return stopping_; })) {
        lock.unlock();
        const auto privilege = client_.ReadRegister(bootstrap::kControlChannelPrivilege);
        const std::uint32_t held = bootstrap::kPrivilegeControl | bootstrap::kPrivilegeExclusive;
        // A beat held back by a stop says nothing about control.
        if (privilege.outcome.kind != CommandOutcome::Kind::Stopped &&
            (!privilege.Done() || (privilege.value & held) == 0)) {
            lost_ = true;
        }
        lock.lock();
    }
}

}  // namespace gvcp

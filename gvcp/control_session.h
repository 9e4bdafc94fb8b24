// Control of one camera for the length of a piece of work: taken on construction, kept alive by
// a heartbeat on its own thread, and given back on every way out (Release, or the destructor).
#pragma once

#include "gvcp/register_client.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace gvcp {

struct TakeControlOutcome {
    enum class Kind {
        Held,
        HeldByAnother,  // refused with ACCESS_DENIED, or unanswered while the privilege
                        // register reads control held
        Unreachable,    // the camera answered nothing at all, or went silent at the privilege
        Failed,         // see command
    };
    Kind kind = Kind::Unreachable;
    CommandOutcome command;  // of the read or write that decided
};

class ControlSession {
public:
    // Reads the camera's heartbeat timeout, then asks for control. Nothing is written to a
    // camera that another application controls.
    explicit ControlSession(RegisterClient& client);
    ~ControlSession();
    ControlSession(const ControlSession&) = delete;
    ControlSession& operator=(const ControlSession&) = delete;

    const TakeControlOutcome& Taken() const { return taken_; }
    bool Held() const { return taken_.kind == TakeControlOutcome::Kind::Held && !released_; }
    std::chrono::milliseconds HeartbeatTimeout() const { return heartbeatTimeout_; }
    std::chrono::milliseconds HeartbeatInterval() const { return heartbeatInterval_; }

    // True once a heartbeat went unanswered or showed the privilege gone: writes may now be
    // refused, and the work should stop.
    bool Lost() const { return lost_.load(); }

    // Stops the heartbeat, so that after a stop only the work's own commands go out; control
    // stays held until Release.
    void Quiet();

    // Stops the heartbeat and gives control back; the outcome of that write. Later calls, and
    // a session that never held control, change nothing and report Done.
    CommandOutcome Release();

private:
    TakeControlOutcome::Kind Unanswered();
    void Beat();

    RegisterClient& client_;
    TakeControlOutcome taken_;
    std::chrono::milliseconds heartbeatTimeout_{bootstrap::kDefaultHeartbeatTimeoutMs};
    std::chrono::milliseconds heartbeatInterval_{};
    bool released_ = false;
    std::atomic<bool> lost_{false};
    // A plain condition variable and flag, not a stop token: MinGW's C++ library can lose the
    // wake-up that ends a stop callback, and joining the heartbeat then hangs for ever.
    std::mutex wake_;
    std::condition_variable wakeUp_;
    bool stopping_ = false;  // guarded by wake_
    std::thread heartbeat_;  // joined by Quiet or Release, which the destructor calls
};

}  // namespace gvcp

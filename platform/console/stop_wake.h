// A handle that a wait for a socket watches beside it, so that a request to stop ends the wait at
// once instead of at the wait's next look. Set from a signal handler (POSIX) or the console's
// own thread (Windows); once set it stays set until it closes, since a stop is never taken back.
#pragma once

#include <cstdint>

namespace platform {

class StopWake {
public:
#if defined(_WIN32)
    using Handle = std::uintptr_t;  // a Winsock SOCKET, which WSAPoll watches beside others
    static constexpr Handle kNoHandle = ~Handle{0};
#else
    using Handle = int;  // the read end of a pipe
    static constexpr Handle kNoHandle = -1;
#endif

    StopWake();
    ~StopWake();
    StopWake(const StopWake&) = delete;
    StopWake& operator=(const StopWake&) = delete;

    // kNoHandle when the system gave none; the waits then ask at intervals as before.
    Handle WaitHandle() const { return readEnd_; }
    // Async-signal-safe on POSIX; never blocks, however often it is called.
    void Set() const;

private:
    Handle readEnd_ = kNoHandle;
#if defined(_WIN32)
    std::uint16_t port_ = 0;  // the loopback port the handle's own socket is bound to
#else
    int writeEnd_ = -1;
#endif
};

}  // namespace platform

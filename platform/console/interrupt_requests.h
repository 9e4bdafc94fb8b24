// Ctrl+C (and a polite kill, or the terminal closing) while a command works on a camera: the handler only notes the
// request, and the work stops at its next step, giving control of the camera back before the
// program ends.
#pragma once

#include "platform/console/stop_wake.h"

namespace platform {

class InterruptRequests {
public:
    // Notes Ctrl+C, a polite kill and a closed terminal (SIGINT, SIGTERM and SIGHUP; on
    // Windows the console's Ctrl+C, Ctrl+Break and close events) from now on, instead of ending
    // the process at once.
    InterruptRequests();
    // The signals' earlier handling comes back.
    ~InterruptRequests();
    InterruptRequests(const InterruptRequests&) = delete;
    InterruptRequests& operator=(const InterruptRequests&) = delete;

    // Set at each request, after it is noted: a wait that watches it sees the request at once.
    StopWake::Handle WakeHandle() const { return wake_.WaitHandle(); }

    static bool Requested();
    // A second request: the person will not wait for the work to be put back.
    static bool RequestedAgain();

private:
    StopWake wake_;
};

}  // namespace platform

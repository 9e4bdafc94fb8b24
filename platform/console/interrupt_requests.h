// Ctrl+C (and a polite kill) while a command works on a camera: the handler only notes the
// request, and the work stops at its next step, giving control of the camera back before the
// program ends.
#pragma once

namespace platform {

class InterruptRequests {
public:
    // Notes Ctrl+C and a polite kill (SIGINT and SIGTERM; on Windows the console's Ctrl+C,
    // Ctrl+Break and close events) from now on, instead of ending the process at once.
    InterruptRequests();
    // The signals' earlier handling comes back.
    ~InterruptRequests();
    InterruptRequests(const InterruptRequests&) = delete;
    InterruptRequests& operator=(const InterruptRequests&) = delete;

    static bool Requested();
    // A second request: the person will not wait for the work to be put back.
    static bool RequestedAgain();
};

}  // namespace platform

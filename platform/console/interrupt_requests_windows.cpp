#include "platform/console/interrupt_requests.h"

#include <windows.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<int> requested{0};
// The wake of the handling in force.
std::atomic<const StopWake*> wake{nullptr};

// Runs on a thread of the console's own; the work notices the request at its next step.
BOOL WINAPI NoteRequest(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            requested.fetch_add(1);
            if (const StopWake* noted = wake.load()) {
                noted->Set();
            }
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

InterruptRequests::InterruptRequests() {
    wake.store(&wake_);
    ::SetConsoleCtrlHandler(NoteRequest, TRUE);
}

InterruptRequests::~InterruptRequests() {
    ::SetConsoleCtrlHandler(NoteRequest, FALSE);
    wake.store(nullptr);
}

bool InterruptRequests::Requested() { return requested.load() > 0; }

bool InterruptRequests::RequestedAgain() { return requested.load() > 1; }

}  // namespace platform

#include "platform/console/interrupt_requests.h"

#include <windows.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<int> requested{0};

// Runs on a thread of the console's own; the work notices the request at its next step.
BOOL WINAPI NoteRequest(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            requested.fetch_add(1);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

InterruptRequests::InterruptRequests() { ::SetConsoleCtrlHandler(NoteRequest, TRUE); }

InterruptRequests::~InterruptRequests() { ::SetConsoleCtrlHandler(NoteRequest, FALSE); }

bool InterruptRequests::Requested() { return requested.load() > 0; }

bool InterruptRequests::RequestedAgain() { return requested.load() > 1; }

}  // namespace platform

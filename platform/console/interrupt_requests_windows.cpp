#include "platform/console/interrupt_requests.h"

#include <windows.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<int> requested{0};
// The wake of the handling in force.
std::atomic<const StopWake*> wake{nullptr};
// Set once the handling ends, that is once the work has put back what it wrote.
std::atomic<HANDLE> workEnded{nullptr};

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
            // The system ends the process as soon as the handler of a closed console returns
            // (or when its own time runs out): the work is given the time to put back what it
            // wrote and to give control back.
            if (event == CTRL_CLOSE_EVENT) {
                if (const HANDLE ended = workEnded.load()) {
                    ::WaitForSingleObject(ended, INFINITE);
                }
            }
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

InterruptRequests::InterruptRequests() {
    wake.store(&wake_);
    workEnded.store(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ::SetConsoleCtrlHandler(NoteRequest, TRUE);
}

InterruptRequests::~InterruptRequests() {
    ::SetConsoleCtrlHandler(NoteRequest, FALSE);
    wake.store(nullptr);
    if (const HANDLE ended = workEnded.exchange(nullptr)) {
        ::SetEvent(ended);
        ::CloseHandle(ended);
    }
}

bool InterruptRequests::Requested() { return requested.load() > 0; }

bool InterruptRequests::RequestedAgain() { return requested.load() > 1; }

}  // namespace platform

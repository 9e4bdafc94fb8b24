#include "platform/console/interrupt_requests.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted in a signal handler");

// The wake of the handling in force; the handler only reads it.
std::atomic<const StopWake*> wake{nullptr};
static_assert(std::atomic<const StopWake*>::is_always_lock_free, "read in a signal handler");

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};
struct sigaction previousHangUp {};

void NoteRequest(int) {
    requested.fetch_add(1);
    if (const StopWake* noted = wake.load()) {
        noted->Set();
    }
}

}  // namespace

InterruptRequests::InterruptRequests() {
    wake.store(&wake_);
    struct sigaction noting {};
    noting.sa_handler = NoteRequest;
    sigemptyset(&noting.sa_mask);
    ::sigaction(SIGINT, &noting, &previousInterrupt);
    ::sigaction(SIGTERM, &noting, &previousTerminate);
    // A closed terminal stops the work as a polite kill does: what was written is put back.
    ::sigaction(SIGHUP, &noting, &previousHangUp);
}

InterruptRequests::~InterruptRequests() {
    ::sigaction(SIGINT, &previousInterrupt, nullptr);
    ::sigaction(SIGTERM, &previousTerminate, nullptr);
    ::sigaction(SIGHUP, &previousHangUp, nullptr);
    wake.store(nullptr);
}

bool InterruptRequests::Requested() { return requested.load() > 0; }

bool InterruptRequests::RequestedAgain() { return requested.load() > 1; }

}  // namespace platform

#include "platform/console/interrupt_requests.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

void NoteRequest(int) { requested.store(true); }

}  // namespace

InterruptRequests::InterruptRequests() {
    struct sigaction noting {};
    noting.sa_handler = NoteRequest;
    sigemptyset(&noting.sa_mask);
    ::sigaction(SIGINT, &noting, &previousInterrupt);
    ::sigaction(SIGTERM, &noting, &previousTerminate);
}

InterruptRequests::~InterruptRequests() {
    ::sigaction(SIGINT, &previousInterrupt, nullptr);
    ::sigaction(SIGTERM, &previousTerminate, nullptr);
}

bool InterruptRequests::Requested() { return requested.load(); }

}  // namespace platform

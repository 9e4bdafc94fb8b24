#include "platform/console/interrupt_requests.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted in a signal handler");

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

void NoteRequest(int) { requested.fetch_add(1); }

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

bool InterruptRequests::Requested() { return requested.load() > 0; }

bool InterruptRequests::RequestedAgain() { return requested.load() > 1; }

}  // namespace platform

// How an operation reaches one camera's registers and how a change under control may be
// stopped, as the front end shapes them.
#pragma once

#include "gvcp/camera_settings.h"
#include "gvcp/register_client.h"
#include "operations/progress.h"
#include "platform/net/ipv4.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace operations {

struct RegisterSettings {
    std::uint16_t port = gvcp::kGvcpPort;
    // Each register command waits this long for its first acknowledge, twice as long after each
    // resend up to the longest window, and is sent this many times.
    std::chrono::milliseconds tryWindow{250};
    std::chrono::milliseconds longestTryWindow{1000};
    int tries = 4;
};

// A register client for the camera at `camera`, stopped as `steering` says.
inline gvcp::RegisterClientSettings RegisterClientFor(platform::Ipv4Value camera,
                                                      const RegisterSettings& registers,
                                                      const Steering& steering) {
    return gvcp::RegisterClientSettings{camera,          registers.port,
                                        registers.tryWindow, registers.tries,
                                        registers.longestTryWindow, steering.stopRequested};
}

// How a change to a camera may be stopped; `noticed` is told when it is.
inline gvcp::Stops StopsFor(const Steering& steering, std::function<void()> noticed = {}) {
    return gvcp::Stops{steering.stopRequested, steering.abandonRequested, steering.windDown,
                       std::move(noticed)};
}

}  // namespace operations

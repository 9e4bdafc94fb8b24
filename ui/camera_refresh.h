// One refresh of the camera list: the host's interfaces read, one discovery out of every one
// that can carry it, and what the window says of it on its status line.
#pragma once

#include "operations/scan.h"
#include "platform/net/ipv4_interfaces.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

struct RefreshOutcome {
    platform::SystemStatus interfacesStatus;  // a failure: nothing was sent
    std::vector<platform::Ipv4Interface> interfaces;
    operations::Discovery discovery;
};

// Blocks for the reply window at most, or until `stopRequested` says so.
RefreshOutcome Refresh(const gvcp::ChannelSettings& channel,
                       const std::function<platform::Ipv4InterfaceQuery()>& queryInterfaces,
                       std::chrono::milliseconds wait, const std::function<bool()>& stopRequested);

// Pure: how long a refresh sent at `now` listens: `wait`, and, after a discovery sent at
// `earlier` that stopped listening at its first answer (the main dialog's Scan), until `wait`
// past that discovery's own window: a camera that answers one discovery at a time is still
// answering that one, and answers the refresh only after it. Never less than `ackDelay`, the
// longest a camera known here waits before it answers a discovery, and a moment for the way.
std::chrono::milliseconds RefreshWait(std::chrono::milliseconds wait,
                                      std::chrono::steady_clock::time_point now,
                                      std::optional<std::chrono::steady_clock::time_point> earlier,
                                      std::chrono::milliseconds ackDelay);

// Pure: what may leave the list incomplete, one warning each, as the status line says it.
std::vector<std::string> RefreshWarnings(const RefreshOutcome& outcome);

// Pure: the status line: how many cameras are listed and shown, how many are marked, and what
// may leave the list incomplete.
std::string RefreshStatus(const RefreshOutcome& outcome, std::size_t listed, std::size_t shown,
                          std::size_t marked);

}  // namespace ui

// The work of Set static address and of a CSV import: static-address commands by MAC, run off the
// window's thread, and what they did in the window's words.
#pragma once

#include "gvcp/command_channel.h"
#include "operations/addressing.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/camera_action.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace ui {

// One camera's outcome as one line: "line 3: 02:00:5E:10:00:01: ...".
std::string SetOutcomeWords(const operations::SetOutcome& outcome, std::chrono::milliseconds wait);

// Gives each camera its address by MAC, a few at once, each acknowledge awaited for the
// channel's reply window (every one of them, so that two devices answering to one MAC show).
// The broadcast leaves through `nic` when one is given, else through every interface. A stop
// asked for leaves the cameras not yet sent to as they are.
ActionWork AddressWork(const gvcp::ChannelSettings& channel,
                       const std::vector<platform::Ipv4Interface>& host,
                       std::optional<platform::Ipv4Interface> nic,
                       std::vector<operations::PlannedCamera> cameras, std::size_t parallelSets);

}  // namespace ui

// The work of Set static address and of a CSV import: the checks before sending, static-address
// commands by MAC, one discovery after that looks for every camera at its new address, run off
// the window's thread, and what they found in the window's words.
#pragma once

#include "gvcp/command_channel.h"
#include "operations/address_check.h"
#include "operations/addressing.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/address_suggestion.h"
#include "ui/camera_action.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

struct AddressWorkSettings {
    gvcp::ChannelSettings channel;  // its reply window: how long each acknowledge is awaited
    std::vector<platform::Ipv4Interface> host;
    // Every broadcast leaves through it when one is given, else through every interface.
    std::optional<platform::Ipv4Interface> nic;
    std::size_t parallelSets = 1;
    std::chrono::milliseconds scanWait{1000};  // of the discoveries before and after
    OpenLinkProbes openLinkProbes;
};

// One discovery, then ARP probes of the new addresses where the program may send them, until
// `stopRequested` says so.
operations::CheckBeforeSending CheckAddressesFirst(const AddressWorkSettings& settings,
                                                   const std::vector<operations::PlannedCamera>& cameras,
                                                   const std::function<bool()>& stopRequested);

// Gives each camera its address by MAC, a few at once, each acknowledge awaited for the
// channel's reply window (every one of them, so that two devices answering to one MAC show),
// then looks for all of them with one discovery: "done" only for a camera seen at its new
// address with its new mask, alone there. Unless `checkedBefore` (the caller made and showed
// the checks before sending), the work makes them first and sends nothing when they refuse a
// camera or cannot be made. A stop asked for leaves the cameras not yet sent to as they are.
ActionWork AddressWork(AddressWorkSettings settings, std::vector<operations::PlannedCamera> cameras,
                       bool checkedBefore);

}  // namespace ui

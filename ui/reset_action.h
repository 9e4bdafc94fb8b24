// Reset on the selected cameras: each is sent the static address 0.0.0.0 by its MAC, which makes
// it restart its own IP configuration, once the operator has confirmed the list.
#pragma once

#include "gvcp/command_channel.h"
#include "operations/scan_results.h"
#include "platform/dialog/dialog.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/camera_action.h"

#include <functional>
#include <optional>
#include <vector>

namespace ui {

std::optional<ActionWork> PrepareReset(
    CDialog& owner, const std::vector<operations::ScannedCamera>& selected,
    const gvcp::ChannelSettings& channel,
    const std::function<platform::Ipv4InterfaceQuery()>& queryInterfaces);

// The work alone, for the cameras given, once each by MAC.
ActionWork ResetWork(std::vector<operations::ScannedCamera> cameras, gvcp::ChannelSettings channel,
                     std::function<platform::Ipv4InterfaceQuery()> queryInterfaces);

}  // namespace ui

// Storing DHCP or link-local only in the selected cameras, from their next start on: each camera
// found by its MAC and proved by its MAC registers, taken under control, written, read back and
// given back, with what was written put back when the change does not complete.
#pragma once

#include "gvcp/camera_settings.h"
#include "gvcp/command_channel.h"
#include "operations/camera_access.h"
#include "operations/scan_results.h"
#include "platform/dialog/dialog.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/camera_action.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

// Where the work reaches the cameras.
struct CameraReachPieces {
    gvcp::ChannelSettings channel;
    std::function<platform::Ipv4InterfaceQuery()> queryInterfaces;
    operations::RegisterSettings registers;
    std::chrono::milliseconds scanWait{1000};  // of the discovery that finds each camera
};

// `mode` is Dhcp or LinkLocalOnly.
std::optional<ActionWork> PrepareStoreIpMode(CDialog& owner,
                                             const std::vector<operations::ScannedCamera>& selected,
                                             gvcp::IpMode mode, const CameraReachPieces& reach);

// The work alone, for the cameras given, once each by MAC.
ActionWork StoreIpModeWork(std::vector<operations::ScannedCamera> cameras, gvcp::IpMode mode,
                           CameraReachPieces reach);

}  // namespace ui

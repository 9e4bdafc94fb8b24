// Store persistent address and Set name, on the one camera selected: the dialog, then the work
// that stores the value in the camera under control.
#pragma once

#include "gvcp/command_channel.h"
#include "operations/camera_access.h"
#include "operations/scan_results.h"
#include "platform/dialog/dialog.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/camera_action.h"

#include <optional>
#include <vector>

namespace ui {

// The dialog over `owner`, opened on the camera's current address; the work, or none when the
// operator cancels or the selection does not fit, which a message box then says.
std::optional<ActionWork> PrepareStorePersistent(CDialog& owner,
                                                 const std::vector<operations::ScannedCamera>& selected,
                                                 const std::vector<platform::Ipv4Interface>& host,
                                                 const gvcp::ChannelSettings& channel,
                                                 const operations::RegisterSettings& registers);

// The dialog over `owner`, opened on the camera's current name.
std::optional<ActionWork> PrepareSetName(CDialog& owner,
                                         const std::vector<operations::ScannedCamera>& selected,
                                         const std::vector<platform::Ipv4Interface>& host,
                                         const gvcp::ChannelSettings& channel,
                                         const operations::RegisterSettings& registers);

}  // namespace ui

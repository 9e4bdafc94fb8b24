// Set static address, on the one camera selected: the dialog with an address offered, then the
// static-address command by the camera's MAC out of the interface it answered on, checked
// before and after as every address the window gives.
#pragma once

#include "operations/scan_results.h"
#include "platform/dialog/dialog.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/address_work.h"
#include "ui/camera_action.h"

#include <optional>
#include <vector>

namespace ui {

// The host's interface a camera answered on first, as the host lists it; none when it is gone.
std::optional<platform::Ipv4Interface> InterfaceOf(const operations::ScannedCamera& camera,
                                                   const std::vector<platform::Ipv4Interface>& host);

// "Camera 02:00:5E:10:00:01 on eth0, now 192.0.2.77"
std::string CameraLine(const operations::ScannedCamera& camera, const std::string& interfaceName);

// The dialog over `owner`, with the next free address of that NIC's subnet offered (probed on
// the link where the settings' probes may), refusing an address a `listed` camera holds; the
// work, which checks the address again before sending, or none when the operator cancels or
// the selection does not fit, which a message box then says. The broadcasts leave through the
// interface the camera answered on, whatever `settings` names.
std::optional<ActionWork> PrepareSetAddress(CDialog& owner,
                                            const std::vector<operations::ScannedCamera>& selected,
                                            const std::vector<operations::ScannedCamera>& listed,
                                            AddressWorkSettings settings);

}  // namespace ui

// The work of Store persistent address and Set name: the camera found by its MAC out of the
// interface it answered on, proved by its MAC registers, the setting stored under control and read
// back, and what it put back when that did not complete, in the window's words.
#pragma once

#include "gvcp/addresses.h"
#include "gvcp/camera_settings.h"
#include "gvcp/command_channel.h"
#include "operations/addressing.h"
#include "operations/camera_access.h"
#include "operations/camera_reach.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/camera_action.h"

#include <string>
#include <vector>

namespace ui {

// Why the camera could not be reached, as the end of "MAC: not stored: ...".
std::string ReachRefusalWords(const operations::Reached& reached);
// Why a setting did not complete, and what the camera holds of it now.
std::string UnfinishedWords(const gvcp::SettingOutcome& outcome);

// Where the camera is looked for and how its registers are asked: the channel's reply window is
// the wait of the search.
struct CameraRegisters {
    gvcp::ChannelSettings channel;
    operations::RegisterSettings registers;
    std::vector<platform::Ipv4Interface> host;
    platform::Ipv4Interface nic;  // the interface it answered on
    gvcp::MacAddress mac;
};

ActionWork StorePersistentWork(CameraRegisters camera, operations::Addressing addressing);
ActionWork StoreNameWork(CameraRegisters camera, std::string name);

}  // namespace ui

// What each command found or did, before it is written as text or as JSON: both are made from
// the same values.
#pragma once

#include "operations/adopt.h"
#include "operations/camera_reach.h"
#include "operations/adopt_plan.h"
#include "operations/in_use_check.h"
#include "operations/scan_results.h"
#include "cli/validation.h"
#include "gvcp/camera_settings.h"
#include "gvcp/status.h"
#include "platform/net/ipv4_interfaces.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cli {

struct InterfacesResult {
    std::vector<platform::Ipv4Interface> interfaces;
};

struct ScanResult {
    std::vector<operations::ScannedCamera> cameras;
    std::chrono::milliseconds wait{0};
    std::vector<std::string> warnings;  // what may make the list incomplete
};

struct SetResult {
    std::vector<operations::SetOutcome> cameras;  // in the order given
    bool batch = false;
    bool interrupted = false;  // Ctrl+C stopped the batch before some cameras
    std::chrono::milliseconds wait{0};
    std::vector<std::string> warnings;
};

struct InfoResult {
    operations::CameraAt camera;
    gvcp::CameraInfo info;
};

struct ConfigResult {
    operations::CameraAt camera;
    gvcp::IpConfigurationRequest request;
    std::optional<operations::SetOutcome> setFirst;  // the static address given before, with --set-first
    gvcp::SettingOutcome outcome;
};

struct NameResult {
    operations::CameraAt camera;
    std::string name;
    gvcp::SettingOutcome outcome;
};


struct ResetResult {
    gvcp::MacAddress mac;
    std::vector<std::string> warnings;
};

}  // namespace cli

// What each command found or did, before it is written as text or as JSON: both are made from
// the same values.
#pragma once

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

// The camera a register command works on: its address, and its MAC when a discovery found it.
struct CameraAt {
    platform::Ipv4Value ip = 0;
    std::optional<gvcp::MacAddress> mac;
};

struct InfoResult {
    CameraAt camera;
    gvcp::CameraInfo info;
};

struct ConfigResult {
    CameraAt camera;
    gvcp::IpConfigurationRequest request;
    std::optional<operations::SetOutcome> setFirst;  // the static address given before, with --set-first
    gvcp::SettingOutcome outcome;
};

struct NameResult {
    CameraAt camera;
    std::string name;
    gvcp::SettingOutcome outcome;
};

struct AdoptOutcome {
    enum class Kind {
        Adopted,       // the scan after shows it at its new address
        Refused,
        NoAnswer,
        NotSeen,       // acknowledged, but the scan after does not show it at its new address
        NotSent,
        LeftAlone,     // in use, or no sure answer whether it is: nothing was sent to it
        Acknowledged,  // acknowledged; a stop was asked for before the scan that checks it
        Stopped,       // a stop was asked for before its command was sent
    };
    Kind kind = Kind::NoAnswer;
    gvcp::Status status = gvcp::Status::Success;  // with Refused
    std::string failure;                          // with NotSent: the system's reason
    // With --persistent, for a camera seen at its new address: storing it as the persistent one.
    std::optional<gvcp::SettingOutcome> persistent;
};

struct AdoptResult {
    operations::AdoptPlan plan;
    bool persistent = false;  // new addresses are to be stored in the cameras too
    bool dryRun = false;
    bool probed = false;                     // false: skipped, as asked with --no-probe
    std::set<platform::Ipv4Value> answered;  // addresses the probe found held on a link
    std::vector<operations::InUseCheck> inUse;           // one per adoption, asked before anything moved
    std::vector<AdoptOutcome> outcomes;      // one per adoption; none in a dry run
    bool stopped = false;                    // a stop was asked for: the rest was not done
    std::chrono::milliseconds setWait{0};
    std::vector<std::string> warnings;
};

struct ResetResult {
    gvcp::MacAddress mac;
    std::vector<std::string> warnings;
};

}  // namespace cli

// The network check: every check it can make on the host, a discovery watched below the host's
// filters, and checks of each camera found, as typed findings. It only reads and asks; nothing
// of the host is changed. A camera is written to only by the packet-size test, under control,
// and every register it changed is put back.
#pragma once

#include "gvcp/addresses.h"
#include "gvcp/command_channel.h"
#include "operations/camera_reach.h"
#include "operations/doctor_findings.h"
#include "platform/net/host_facts.h"
#include "platform/net/ipv4_interfaces.h"

#include <chrono>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace operations {

// The steps a front end may show progress for.
enum class DoctorStep { Host, Discovery, Camera, StreamTest };

class DoctorProgress {
public:
    virtual ~DoctorProgress() = default;
    // `camera` with Camera and StreamTest.
    virtual void Step(DoctorStep step, const std::optional<CameraRef>& camera) = 0;
};

struct DoctorRequest {
    std::vector<platform::Ipv4Interface> interfaces;  // the host's, as read
    std::optional<platform::Ipv4Interface> only;      // the one interface asked about
    std::optional<CameraTarget> camera;               // the one camera asked about
    bool streamTest = true;
};

struct DoctorSettings {
    gvcp::ChannelSettings channel;           // where the discovery goes
    std::chrono::milliseconds discoveryWait{1000};
    std::chrono::milliseconds registerTryWindow{250};
    int registerTries = 4;
    std::chrono::milliseconds testPacketWait{300};
    std::function<bool()> stopRequested;     // asked between steps
    DoctorProgress* progress = nullptr;
};

DoctorReport RunDoctor(const DoctorRequest& request, const DoctorSettings& settings,
                       const platform::HostFacts& facts);

}  // namespace operations

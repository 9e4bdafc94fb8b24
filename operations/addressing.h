// Giving cameras their addresses by MAC with the static-address command: one camera, or many
// on a few sockets at once, each outcome as the camera's acknowledge says it.
#pragma once

#include "gvcp/addresses.h"
#include "gvcp/command_channel.h"
#include "gvcp/status.h"
#include "operations/progress.h"
#include "operations/scan.h"
#include "platform/net/ipv4.h"
#include "platform/net/ipv4_interfaces.h"

#include <cstddef>
#include <string>
#include <vector>

namespace operations {

// An IPv4 configuration a camera can hold.
struct Addressing {
    platform::Ipv4Value ip = 0;
    platform::Ipv4Value mask = 0;
    platform::Ipv4Value gateway = 0;  // 0.0.0.0: none
};

// What a camera is to be given.
struct Assignment {
    gvcp::MacAddress mac;
    platform::Ipv4Value ip = 0;
    platform::Ipv4Value mask = 0;
    platform::Ipv4Value gateway = 0;  // 0.0.0.0: none
};

struct PlannedCamera {
    std::size_t line = 0;  // in the batch file; 0 on the command line
    Assignment assignment;
};

// Where one acknowledge of a static-address command came from.
struct AckSource {
    platform::InterfaceIndex interfaceIndex = 0;
    std::string interfaceName;  // empty when the host lists no interface of that index
    platform::Ipv4Value sender = 0;

    friend bool operator==(const AckSource&, const AckSource&) = default;
};

struct SetOutcome {
    enum class Kind { Done, Refused, NoAnswer, NotSent };
    std::size_t line = 0;  // in the batch file; 0 on the command line
    Assignment assignment;
    Kind kind = Kind::NoAnswer;  // from the first acknowledge
    gvcp::Status status = gvcp::Status::Success;  // with Refused
    // With NotSent: the system refused the send, or (waitFailed) the wait for the answer...
    platform::SystemStatus failure;
    bool waitFailed = false;
    bool stopped = false;  // ...or a stop asked for came first
    // Each interface and sender an acknowledge came from, when every one was awaited. The
    // acknowledge carries no MAC, so two of them mean two devices may answer to this MAC.
    std::vector<AckSource> acknowledgedBy;

    bool MayShareMac() const { return acknowledgedBy.size() > 1; }
};

// A copy of one camera's command that did not leave through an interface.
struct CommandCopyNotSent {
    gvcp::MacAddress mac;
    CopyNotSent copy;
};

// One camera's static-address command and its acknowledge, on the channel given: the first
// acknowledge, or with Collect::All every one within the reply window, so that two devices
// answering to one MAC show.
SetOutcome AddressOne(gvcp::CommandChannel& channel, const PlannedCamera& camera,
                      std::vector<CommandCopyNotSent>& notSent,
                      const std::vector<platform::Ipv4Interface>& host,
                      gvcp::Collect collect = gvcp::Collect::First);

// Each camera in turn on a few workers, each with a socket of its own: a camera's answer goes
// to the port its command came from, so no answer reaches another camera's wait. Outcomes in
// the order given; `progress` hears of each camera as its outcome is known. Once the settings'
// stop is asked for, no further command is sent.
std::vector<SetOutcome> AddressAll(const std::vector<PlannedCamera>& cameras,
                                   const gvcp::ChannelSettings& settings, std::size_t workers,
                                   std::vector<CommandCopyNotSent>& notSent,
                                   const std::vector<platform::Ipv4Interface>& host,
                                   gvcp::Collect collect = gvcp::Collect::First,
                                   Progress* progress = nullptr);

}  // namespace operations

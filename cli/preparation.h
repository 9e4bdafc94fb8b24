// What every command that sends reads first: its reply window, the host's interfaces and the one
// named; and how the environment shapes the operations it runs.
#pragma once

#include "cli/environment.h"
#include "cli/exit_status.h"
#include "cli/operation_words.h"
#include "cli/reporter.h"
#include "gvcp/command_channel.h"
#include "operations/camera_access.h"
#include "operations/progress.h"
#include "operations/scan.h"

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cli {

inline constexpr std::chrono::milliseconds kScanWait{1000};
inline constexpr std::chrono::milliseconds kSetWait{4000};

// The settings of one command: its reply window, and the one interface a broadcast leaves by
// when the person named one.
gvcp::ChannelSettings SettingsFor(const Environment& environment, std::chrono::milliseconds wait,
                                  const std::optional<platform::Ipv4Interface>& only);

// The host's interfaces, and the one named, checked; a refusal is reported and its status
// returned.
std::variant<operations::Host, ExitStatus> ReadHost(
    const Environment& environment, const std::optional<std::string>& interfaceName,
    Reporter& reporter);

// Why a broadcast out of every interface cannot leave the host, and what to do; empty when an
// interface can carry it, or when the person named one.
std::vector<std::string> CannotBroadcast(const operations::Host& host);

std::variant<std::chrono::milliseconds, ExitStatus> ReadWait(
    const std::optional<std::string>& text, std::chrono::milliseconds otherwise,
    Reporter& reporter);

// What every command that sends reads first, in this order: its reply window (`waitText`
// checked, or `otherwise`) and the host. A refusal is reported and its status returned.
struct Preparation {
    std::chrono::milliseconds wait;
    operations::Host host;
};
std::variant<Preparation, ExitStatus> PrepareToSend(const Environment& environment,
                                                    const std::optional<std::string>& waitText,
                                                    std::chrono::milliseconds otherwise,
                                                    const std::optional<std::string>& interfaceName,
                                                    Reporter& reporter);

// One discovery, broadcast out of the host's interfaces (or the one named) or to `unicast`,
// and every camera that answers within `wait`, or until the environment's stop says so. A
// broadcast out of every interface warns of each one passed over for being down or without a
// carrier, and goes nowhere when none can carry it.
Discovery Discover(const Environment& environment, const operations::Host& host,
                   std::chrono::milliseconds wait, std::optional<platform::Ipv4Value> unicast);

// The same discovery with its cameras kept compact, for a list written out one camera at a
// time: the result's cameras stay empty.
struct ListedDiscovery {
    Discovery discovery;
    operations::CameraList cameras;
};
ListedDiscovery DiscoverListed(const Environment& environment, const operations::Host& host,
                               std::chrono::milliseconds wait,
                               std::optional<platform::Ipv4Value> unicast);

// How the environment shapes register commands, and steers an operation.
operations::RegisterSettings RegistersOf(const Environment& environment);
operations::Steering SteeringOf(const Environment& environment);

}  // namespace cli

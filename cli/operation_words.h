// The words for what the shared operations hand back as values: the copies of a command that
// did not leave, why a command went out to no camera, and where its answers came from.
#pragma once

#include "cli/reporter.h"
#include "cli/results.h"
#include "gvcp/camera_settings.h"
#include "operations/addressing.h"
#include "operations/scan.h"
#include "platform/net/ipv4_interfaces.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// "the system dropped N datagrams for a full receive queue ...".
std::string DroppedWarning(std::uint32_t dropped, int queueBytes);

// The name of the host's interface `index`, or "#index".
std::string InterfaceName(platform::InterfaceIndex index,
                          const std::vector<platform::Ipv4Interface>& host);

// "WHAT did not leave through eth1: ...", one line each.
std::vector<std::string> CopyWarnings(const std::vector<operations::CopyNotSent>& notSent,
                                      const std::string& what,
                                      const std::vector<platform::Ipv4Interface>& host);
std::vector<std::string> CommandWarnings(const std::vector<operations::CommandCopyNotSent>& notSent,
                                         const std::vector<platform::Ipv4Interface>& host);
// Why a static-address command went out to no camera, or was not answered for a failed wait.
std::string NotSentText(const operations::SetOutcome& outcome);
// The interface an acknowledge came in on: its name, or "#index".
std::string AckSourceName(const operations::AckSource& source);


struct Discovery {
    ScanResult result;
    // Why nothing went out (the result is then empty): no interface can broadcast, or the
    // system refused the send. One line each.
    std::vector<std::string> notSent;
    platform::SystemStatus receiveStatus;  // a failure that ended the wait early
    bool stopped = false;                  // a stop asked for ended the wait early
};

// A discovery's values in words: why it did not go out, and what may make its list incomplete.
// The result's cameras are left to the caller.
Discovery Worded(const operations::DiscoveryOutcome& found, const operations::Host& host,
                 std::chrono::milliseconds wait);

// The exit status a change to a camera ends with.
ExitStatus ExitStatusOf(const gvcp::SettingOutcome& outcome);

// A camera still held after the work is freed by its own heartbeat timeout; says so.
void WarnIfNotReleased(const gvcp::SettingOutcome& outcome, Reporter& reporter);

}  // namespace cli

// The verdict of the Windows firewall's settings for this program's UDP: the answers to a
// discovery (from port 3956, some from addresses the discovery was not sent to) and a stream
// (from any port, to a port this host never sent from). A stateful filter lets neither in unless
// a rule does.
#pragma once

#include "operations/doctor_findings.h"
#include "platform/net/firewall_policy.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace operations {

// True when a rule's port list ("*", "3956", "5000-5010,3956") takes in `port`; with no port,
// when it takes in every port. Named ports (RPC, mDNS...) take in none of ours.
bool PortsCover(std::string_view list, std::optional<std::uint16_t> port);

// One finding per profile in force; one skipped finding, with the reason, when the settings
// could not be read.
std::vector<Finding> CheckFirewall(const platform::FirewallReading& reading);

}  // namespace operations

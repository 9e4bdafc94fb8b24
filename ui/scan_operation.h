// The dialog's Scan: one discovery through the channel, to the unicast target when the operator
// ticked "using Unicast" and gave one, else broadcast; the first acknowledge is shown.
#pragma once

#include "gvcp/command_channel.h"

#include <string>

namespace ui {

struct Destination {
    bool broadcast = true;
    platform::Ipv4Value unicastAddress = 0;
};
// Unicast only when the flag is set and the target is not 0.
Destination ChooseDiscoveryDestination(bool unicastFlag, platform::Ipv4Value unicastTarget);

struct DiscoveryOutcome {
    bool replied = false;
    std::string report;   // empty without a reply
    std::string macText;  // empty without a reply: the field keeps what it held
    platform::Ipv4Value arrivedAt = 0;  // the host address the reply came in at; 0: not known
};

// One discovery through the channel: frame, send, wait, read.
DiscoveryOutcome RunDiscovery(gvcp::CommandChannel& channel, bool unicastFlag,
                              platform::Ipv4Value unicastTarget);

}  // namespace ui

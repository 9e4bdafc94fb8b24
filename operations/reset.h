// Reset: the static address 0.0.0.0 sent to a camera by its MAC, which makes it restart its own
// IP configuration. The camera drops its address, so no answer is awaited.
#pragma once

#include "gvcp/addresses.h"
#include "gvcp/command_channel.h"
#include "operations/scan.h"

#include <vector>

namespace operations {

struct ResetSent {
    platform::SystemStatus status;  // a failure: not one copy left
    std::vector<CopyNotSent> copiesNotSent;
};

// Broadcast on the channel as its settings say: out of every interface, or the one named.
ResetSent SendReset(gvcp::CommandChannel& channel, const gvcp::MacAddress& mac);

}  // namespace operations

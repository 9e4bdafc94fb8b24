// What the window that lists every camera reaches outside itself. The product takes the
// defaults; tests aim the channel at camera doubles on loopback and hand in the host's
// interfaces and short durations.
#pragma once

#include "gvcp/command_channel.h"
#include "operations/adopt_probing.h"
#include "platform/net/ipv4_interfaces.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

struct CameraWindowEnvironment {
    gvcp::ChannelSettings channel;
    std::function<platform::Ipv4InterfaceQuery()> queryInterfaces = platform::QueryIpv4Interfaces;
    // Each register command waits this long for its first acknowledge, twice as long after
    // each resend up to the longest window, and is sent this many times.
    std::chrono::milliseconds registerTryWindow{250};
    std::chrono::milliseconds registerLongestTryWindow{1000};
    int registerTries = 4;
    // How long a camera given a new address is looked for there.
    std::chrono::milliseconds setWait{4000};
    // Cameras of a batch addressed at once, each on its own socket.
    std::size_t parallelSets = 8;
    // What an action asks the links with before it gives out an address.
    std::function<operations::LinkProbeOpening(const std::vector<platform::InterfaceIndex>&,
                                               const std::function<bool()>& stopRequested)>
        openLinkProbes = operations::OpenArpProbes;
    // How adopt reaches a camera by its MAC where another device holds its address.
    std::function<operations::PathByMac(const operations::DeviceOnLink&)> openPathByMac =
        operations::OpenPathByMac;
    // How long an action's work may take to put back what it wrote and give control back,
    // once stopped.
    std::chrono::milliseconds windDown{2000};
    // How long a refresh listens for answers, and how often the automatic refresh runs.
    std::chrono::milliseconds refreshWait{1000};
    // When a discovery that stopped listening at its first answer was last sent (the main
    // dialog's Scan), if ever; a refresh soon after it listens longer.
    std::function<std::optional<std::chrono::steady_clock::time_point>()> earlierDiscovery;
    std::chrono::milliseconds autoRefreshPeriod{5000};
};

}  // namespace ui

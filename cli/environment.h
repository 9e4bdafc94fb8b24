// Where the commands meet the world: the network, the host's interfaces, the file system and the
// person's requests to stop, each a seam a test can aim at doubles on loopback.
#pragma once

#include "gvcp/command_channel.h"
#include "operations/adopt.h"
#include "operations/adopt_probing.h"
#include "operations/progress.h"
#include "platform/net/ipv4_interfaces.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct FileText {
    std::optional<std::string> text;  // absent when the file cannot be read
    std::string failure;              // then the system's reason
};

struct Environment {
    // Where commands go; each command sets its own reply window and interfaces.
    gvcp::ChannelSettings channel;
    std::function<platform::Ipv4InterfaceQuery()> queryInterfaces = platform::QueryIpv4Interfaces;
    std::function<FileText(const std::string& path)> readFile;  // empty: the file system
    // How long the discoveries before and after giving cameras their addresses wait for answers.
    std::chrono::milliseconds checkScanWait{1000};
    // Cameras of a batch addressed at once, each on its own socket.
    std::size_t parallelSets = 8;
    // Each register command waits this long for its first acknowledge, twice as long after
    // each resend up to the longest window, and is sent this many times.
    std::chrono::milliseconds registerTryWindow{250};
    std::chrono::milliseconds registerLongestTryWindow{1000};
    int registerTries = 4;
    // Asked before each step of a command that may change a camera: true stops the work, which
    // puts back what it wrote and gives control back within `windDown`.
    std::function<bool()> stopRequested;
    // Asked once stopped: true (Ctrl+C again) leaves what was written, and only gives control
    // back.
    std::function<bool()> abandonRequested;
    std::chrono::milliseconds windDown{2000};
    // Whether standard error is a terminal, where a long command shows its progress; empty:
    // it is not.
    std::function<bool()> errIsTerminal;
    // Told of each step of a long command; set by Run when its progress is shown.
    operations::Progress* progress = nullptr;
    // What adopt asks the links with before it gives out an address.
    std::function<operations::LinkProbeOpening(const std::vector<platform::InterfaceIndex>&,
                                   const std::function<bool()>& stopRequested)>
        openLinkProbes = operations::OpenArpProbes;
    // The addresses the host knows devices by, which adopt never plans.
    std::function<std::vector<platform::Ipv4Value>()> addressesKnownToHost =
        operations::AddressesKnownToHost;
    // How adopt reaches a camera by its MAC where another device holds its address.
    std::function<operations::PathByMac(const operations::DeviceOnLink&)> openPathByMac =
        operations::OpenPathByMac;
    // Where doctor reads the host's settings: empty for the system's own /sys and /proc.
    std::string hostRoot;
};

}  // namespace cli

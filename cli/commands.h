// Runs a request against the network and the host, through seams a test can aim at doubles on
// loopback, and writes the result as text or JSON.
#pragma once

#include "operations/adopt_probing.h"
#include "cli/exit_status.h"
#include "cli/request.h"
#include "operations/progress.h"
#include "gvcp/command_channel.h"
#include "platform/net/ipv4_interfaces.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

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
    // How adopt reaches a camera by its MAC where another device holds its address.
    std::function<operations::PathByMac(const operations::DeviceOnLink&)> openPathByMac = operations::OpenPathByMac;
    // Where doctor reads the host's settings: empty for the system's own /sys and /proc.
    std::string hostRoot;
};

ExitStatus Run(const Request& request, const Environment& environment, std::ostream& out,
               std::ostream& err);

// True for the commands that may take more than a second, and show their progress on a
// terminal: set --from, adopt and config.
bool ShowsProgress(const Request& request);

// True for the commands that take control of a camera and must give it back when asked to
// stop.
bool TakesControl(const Request& request);

// True for the commands that, asked to stop, send nothing more and say what they did before
// they end; the others may simply end.
bool StopsWhenAsked(const Request& request);

}  // namespace cli

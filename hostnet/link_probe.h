// What asking a link about addresses gives, on any system: the settings of a probe, what it
// found, and why a link could not be asked.
#pragma once

#include "platform/net/ipv4.h"
#include "platform/net/system_status.h"

#include <chrono>
#include <functional>
#include <set>

namespace hostnet {

using platform::Ipv4Value;

struct ProbeSettings {
    int probesPerAddress = 3;               // spread evenly over the window, the first at once
    std::chrono::milliseconds window{1000};  // from the first probe to the end of listening
    // Asked before each probe and while listening; true ends the probe at once (Ctrl+C).
    std::function<bool()> stopRequested = nullptr;
};

struct ProbeResult {
    std::set<Ipv4Value> inUse;      // the candidates something answered for or claimed
    platform::SystemStatus status;  // a send or receive that failed; the probe stopped there
    bool stopped = false;           // a stop was asked: what was found so far
};

struct LinkProbeFailure {
    platform::InterfaceIndex interfaceIndex = 0;
    platform::SystemStatus status;  // why the link could not be asked; Ok when...
    bool notEthernet = false;       // ...the interface has no Ethernet address
    bool unsupported = false;       // ...this system gives the tool no way to ask
};

}  // namespace hostnet

// The Windows firewall's settings that decide whether UDP reaches this program: the profiles in
// force, and in each whether the firewall is on, blocks everything or lets inbound traffic in by
// default; and the inbound rules. Read only, never changed. Linux has no such reader: its
// firewall is judged by watching what reaches an interface (udp_arrivals.h).
#pragma once

#include "platform/net/system_status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

#if defined(_WIN32)
inline constexpr bool kFirewallPolicy = true;
#else
inline constexpr bool kFirewallPolicy = false;
#endif

// The firewall keeps one set of settings per kind of network; an interface is in one of them.
enum class FirewallProfile : std::uint32_t { Domain = 1, Private = 2, Public = 4 };

struct FirewallProfileState {
    FirewallProfile profile = FirewallProfile::Public;
    bool enabled = true;
    bool blockAllInbound = false;          // even what a rule allows is kept out
    bool inboundAllowedByDefault = false;  // what no rule names is let in
    // The unicast answers to a broadcast are not let in during the firewall's short window for
    // them.
    bool unicastResponsesBlocked = false;
    friend bool operator==(const FirewallProfileState&, const FirewallProfileState&) = default;
};

inline constexpr std::int32_t kFirewallAnyProtocol = 256;
inline constexpr std::int32_t kFirewallUdp = 17;

struct FirewallRule {
    std::string name;
    bool enabled = true;
    bool allow = true;           // false: a block rule, which wins over any allow rule
    std::int32_t protocol = kFirewallAnyProtocol;
    std::uint32_t profiles = 0;  // FirewallProfile bits
    std::string application;     // a program's full path; empty for every program
    std::string service;         // a service the rule is limited to; empty for none
    std::string localPorts;      // "*" (or empty) for any, else numbers and ranges: "3956,5000-5010"
    std::string remotePorts;
    std::string remoteAddresses;  // "*" (or empty) for any
};

struct FirewallReading {
    SystemStatus status;   // a failure: the settings could not be read, with the system's reason
    std::string program;   // this program's path, to hold against the rules' programs
    std::vector<FirewallProfileState> profiles;  // the profiles in force
    std::vector<FirewallRule> rules;             // every inbound rule
};

// Windows only (kFirewallPolicy): asks the firewall's policy object.
FirewallReading ReadFirewallPolicy();

}  // namespace platform

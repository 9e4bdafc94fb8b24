// Pure readings of the kernel's text tables in /proc/net, so they run on made-up text.
#pragma once

#include "platform/net/ipv4.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A counter of /proc/net/netstat or /proc/net/snmp: a header line "Group: Name Name ..." and a
// values line "Group: 1 2 ..." for each group.
std::optional<std::uint64_t> NetstatCounter(std::string_view text, std::string_view group,
                                            std::string_view name);

struct RouteEntry {
    std::string interfaceName;
    Ipv4Value destination = 0;
    Ipv4Value mask = 0;
    std::uint32_t metric = 0;
    Ipv4Value gateway = 0;  // 0.0.0.0: the destination is on the link
};

// The usable routes of /proc/net/route (up, addresses in the table's own byte order turned to
// ours); lines that do not read are left out.
std::vector<RouteEntry> RouteTable(std::string_view text);

// The route the kernel's main table picks for `address`: the longest prefix, then the lowest
// metric.
std::optional<RouteEntry> PickRoute(const std::vector<RouteEntry>& table, Ipv4Value address);

// The addresses of /proc/net/arp whose entries are complete: a device on a link answered for
// each. Lines that do not read are left out.
std::vector<Ipv4Value> CompleteNeighbours(std::string_view text);

// A number alone on its line, as sysfs and /proc/sys files hold it.
std::optional<std::int64_t> FileNumber(std::string_view text);

}  // namespace platform

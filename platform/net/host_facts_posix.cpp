/*
 * Answers questions about the host's network by reading small text files under /sys and /proc and
 * handing their text to the parsers of proc_net_text. Each call reads afresh and keeps nothing but
 * the root path. What cannot be read, or lies outside its range, becomes an empty optional or is
 * left out, so a caller can tell "not known" from zero. The receive ring is the exception: it is
 * asked through an ioctl, and the root has no effect on it.
 */
#include "platform/net/host_facts.h"

#include "platform/net/proc_net_text.h"
#include "platform/net/socket_fd.h"

#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Interface names come from the system or the person; one that could leave its folder is refused.
bool SafeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Refuses what 32 bits cannot hold, where a bare cast would wrap: -1 would become 4294967295. That
// number itself still passes, so a caller to whom it means "unknown" must test for it.
std::optional<std::uint32_t> Unsigned(std::optional<std::int64_t> number) {
    if (!number || *number < 0 || *number > 0xFFFFFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*number);
}

}  // namespace

std::optional<std::string> HostFacts::ReadText(const std::string& path) const {
    // Plain concatenation: `path` has to begin with a slash.
    std::ifstream file(root_ + path);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        return std::nullopt;
    }
    return text.str();
}

std::vector<std::string> HostFacts::InterfaceNames() const {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty list and no
    // exception. Directory order is unspecified, hence the sort below.
    for (const auto& entry :
         std::filesystem::directory_iterator(root_ + "/sys/class/net", error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool HostFacts::IsHardware(const std::string& name) const {
    std::error_code error;
    return SafeName(name) &&
           std::filesystem::exists(root_ + "/sys/class/net/" + name + "/device", error);
}

LinkFacts HostFacts::Link(const std::string& name, InterfaceIndex) const {
    LinkFacts facts;
    if (!SafeName(name)) {
        return facts;
    }
    const std::string folder = "/sys/class/net/" + name + "/";
    if (const auto state = ReadText(folder + "operstate")) {
        // "unknown" is what drivers without link reporting (loopback, tunnels) say when up.
        const std::string word = state->substr(0, state->find('\n'));
        // Any other word, "unknown" among them, leaves `up` empty rather than false.
        if (word == "up" || word == "down" || word == "lowerlayerdown" || word == "dormant") {
            facts.up = word == "up";
        }
    }
    // The kernel refuses to read carrier and speed of a link that is down.
    if (const auto carrier = ReadText(folder + "carrier")) {
        if (const auto value = FileNumber(*carrier)) {
            facts.carrier = *value == 1;
        }
    } else if (facts.up == false) {
        facts.carrier = false;
    }
    if (const auto speed = ReadText(folder + "speed")) {
        // -1, or a huge unsigned number, where the driver does not know it.
        const auto value = Unsigned(FileNumber(*speed));
        // Unsigned has already turned -1 into none; 4294967295 gets through it and is stopped
        // here, as is 0.
        if (value && *value > 0 && *value < 0xFFFFFFFF) {
            facts.speedMbps = *value;
        }
    }
    if (const auto mtu = ReadText(folder + "mtu")) {
        facts.mtu = Unsigned(FileNumber(*mtu));
    }
    return facts;
}

std::optional<int> HostFacts::ReversePathFilter(const std::string& scope) const {
    if (!SafeName(scope)) {
        return std::nullopt;
    }
    const auto text = ReadText("/proc/sys/net/ipv4/conf/" + scope + "/rp_filter");
    const auto value = text ? FileNumber(*text) : std::nullopt;
    // The kernel defines 0 (off), 1 (strict) and 2 (loose).
    if (!value || *value < 0 || *value > 2) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

ReceiveLimits HostFacts::Limits() const {
    const auto number = [this](const std::string& path) -> std::optional<std::uint64_t> {
        const auto text = ReadText(path);
        const auto value = text ? FileNumber(*text) : std::nullopt;
        // A negative number would turn into a huge limit in the cast below.
        if (!value || *value < 0) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(*value);
    };
    return ReceiveLimits{number("/proc/sys/net/core/rmem_max"),
                         number("/proc/sys/net/core/netdev_max_backlog")};
}

std::optional<std::uint64_t> HostFacts::ReversePathDrops() const {
    const auto text = ReadText("/proc/net/netstat");
    return text ? NetstatCounter(*text, "TcpExt", "IPReversePathFilter") : std::nullopt;
}

// Gateways come first, then neighbours. A gateway that is also a neighbour appears twice, and a
// file that cannot be read just adds nothing.
std::vector<Ipv4Value> HostFacts::AddressesInUse() const {
    std::vector<Ipv4Value> addresses;
    if (const auto routes = ReadText("/proc/net/route")) {
        for (const RouteEntry& route : RouteTable(*routes)) {
            // A gateway of 0 marks a directly connected network, which names no device.
            if (route.gateway != 0) {
                addresses.push_back(route.gateway);
            }
        }
    }
    if (const auto neighbours = ReadText("/proc/net/arp")) {
        const std::vector<Ipv4Value> complete = CompleteNeighbours(*neighbours);
        addresses.insert(addresses.end(), complete.begin(), complete.end());
    }
    return addresses;
}

std::optional<InterfaceIndex> HostFacts::RouteTo(Ipv4Value address) const {
    const auto text = ReadText("/proc/net/route");
    if (!text) {
        return std::nullopt;
    }
    const auto route = PickRoute(RouteTable(*text), address);
    // The name comes out of a file's text and goes into a path below, so it is checked like one
    // from a caller.
    if (!route || !SafeName(route->interfaceName)) {
        return std::nullopt;
    }
    // The index is read below the same root as the routes, so that made-up routes go with made-up
    // interfaces.
    const auto index = ReadText("/sys/class/net/" + route->interfaceName + "/ifindex");
    const auto value = index ? Unsigned(FileNumber(*index)) : std::nullopt;
    if (!value || *value == 0) {
        return std::nullopt;
    }
    return InterfaceIndex{*value};
}

std::optional<ReceiveRing> HostFacts::Ring(const std::string& name) const {
    // IFNAMSIZ counts the terminator. A shorter name leaves at least one zero byte in the zeroed
    // request after the memcpy, which copies no terminator.
    if (!SafeName(name) || name.size() >= IFNAMSIZ) {
        return std::nullopt;
    }
    // The socket carries no traffic; the ioctl only needs a descriptor to go through.
    const SocketFd probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!probe.IsOpen()) {
        return std::nullopt;
    }
    ethtool_ringparam ring{};
    ring.cmd = ETHTOOL_GRINGPARAM;
    ifreq request{};
    std::memcpy(request.ifr_name, name.data(), name.size());
    request.ifr_data = reinterpret_cast<char*>(&ring);
    // The driver's answer lands in `ring` through ifr_data. A maximum of 0 tells nothing about the
    // ring and counts as no answer.
    if (::ioctl(probe.Get(), SIOCETHTOOL, &request) != 0 || ring.rx_max_pending == 0) {
        return std::nullopt;
    }
    return ReceiveRing{ring.rx_pending, ring.rx_max_pending};
}

}  // namespace platform

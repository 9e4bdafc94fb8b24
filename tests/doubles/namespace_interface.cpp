/*
 * Finds the one interface a double may use by walking the system's interface list, and runs `ip`
 * as a child process, waiting for its exit. The walk gathers IPv4 addresses under one name and
 * gives up at the first address outside the test network or the first entry with a second name.
 * The two functions share no state, so after `ip` has changed something the interface has to be
 * read again.
 */
#include "tests/doubles/namespace_interface.h"

#include "platform/net/ipv4.h"
#include "platform/net/interface_list.h"
#include "tests/doubles/test_network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace doubles {

std::optional<NamespaceInterface> ReadNamespaceInterface(const char* program) {
    const platform::InterfaceList list = platform::QueryInterfaceList();
    if (!list) {
        return std::nullopt;
    }
    std::optional<NamespaceInterface> found;
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const auto* mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask);
        const platform::Ipv4Value ip = ntohl(address->sin_addr.s_addr);
        if (!IsTestNetworkAddress(ip)) {
            std::fprintf(stderr, "%s: %s has %s, outside the test network\n", program,
                         entry->ifa_name, platform::FormatDottedIpv4(ip).c_str());
            return std::nullopt;
        }
        if (found && found->name != entry->ifa_name) {
            std::fprintf(stderr, "%s: more than one interface\n", program);
            return std::nullopt;
        }
        // An interface with several addresses has an entry for each: the first creates the record,
        // the rest only append.
        if (!found) {
            found = NamespaceInterface{entry->ifa_name, ::if_nametoindex(entry->ifa_name), {}};
        }
        found->addresses.push_back(
            InterfaceAddress{ip, mask != nullptr ? ntohl(mask->sin_addr.s_addr) : 0});
    }
    return found;
}

bool RunIp(std::vector<std::string> arguments) {
    // By convention argv[0] is the program's name. It goes in before the pointers are taken, since
    // inserting can move the strings.
    arguments.insert(arguments.begin(), "ip");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "ip", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    // A child ended by a signal counts as a failure, like a non-zero exit status.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace doubles

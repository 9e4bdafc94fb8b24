// vantrel-fake-camera MAC MANUFACTURER MODEL
//
// A GVCP camera for a test network: run it inside a network namespace that has one interface
// with an address from the documentation ranges. It answers discovery and static-address
// commands on UDP 3956 from that interface's address, really re-addresses the interface when
// a static-address command for its MAC arrives, and broadcasts its acknowledge when the
// requester lies outside its subnet. It prints "ready" once it listens.
#include "gvcp/wire.h"
#include "hostnet/address_defaults.h"
#include "platform/net/interface_list.h"
#include "platform/net/udp_socket.h"
#include "tests/doubles/camera_readdress.h"
#include "tests/doubles/device_answers.h"
#include "tests/doubles/test_network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using doubles::IpConfiguration;

// Bounds on a run, so a forgotten camera stops by itself.
constexpr auto kLongestRun = std::chrono::minutes{30};
constexpr int kMostAnswers = 100'000;

struct Interface {
    std::string name;
    unsigned index = 0;
    IpConfiguration configuration;
};

std::optional<std::array<std::uint8_t, 6>> ParseMac(const std::string& text) {
    std::array<std::uint8_t, 6> mac{};
    if (text.size() != 12 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    for (std::size_t pair = 0; pair < mac.size(); ++pair) {
        mac[pair] = static_cast<std::uint8_t>(std::stoul(text.substr(2 * pair, 2), nullptr, 16));
    }
    return mac;
}

// The namespace's one broadcast interface with its first IPv4 address. Refused when there is
// not exactly one, or when any address of the namespace lies outside the test ranges: this
// program broadcasts and must never run on a real network.
std::optional<Interface> ReadOwnInterface() {
    const platform::InterfaceList list = platform::QueryInterfaceList();
    if (!list) {
        return std::nullopt;
    }
    std::optional<Interface> found;
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const auto* mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask);
        const platform::Ipv4Value ip = ntohl(address->sin_addr.s_addr);
        if (!doubles::IsTestNetworkAddress(ip)) {
            std::fprintf(stderr, "vantrel-fake-camera: %s has %s, outside the test network\n",
                         entry->ifa_name, hostnet::FormatDottedAddress(ip).c_str());
            return std::nullopt;
        }
        if (found && found->name != entry->ifa_name) {
            std::fprintf(stderr, "vantrel-fake-camera: more than one interface\n");
            return std::nullopt;
        }
        if (!found) {
            found = Interface{entry->ifa_name, ::if_nametoindex(entry->ifa_name),
                              IpConfiguration{ip, mask ? ntohl(mask->sin_addr.s_addr) : 0, 0}};
        }
    }
    return found;
}

bool RunIp(std::vector<std::string> arguments) {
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
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives the interface the requested address and mask; the gateway is only remembered, since
// it may well be the camera's own address.
bool Readdress(Interface& own, const IpConfiguration& requested) {
    const auto prefix = doubles::PrefixLengthOf(requested.mask);
    if (!prefix || !doubles::IsTestNetworkAddress(requested.ip)) {
        return false;
    }
    const std::string address = hostnet::FormatDottedAddress(requested.ip) + "/" + std::to_string(*prefix);
    if (!RunIp({"-4", "addr", "flush", "dev", own.name}) ||
        !RunIp({"addr", "add", address, "broadcast", "+", "dev", own.name})) {
        return false;
    }
    const auto now = ReadOwnInterface();
    if (!now || now->configuration.ip != requested.ip) {
        return false;
    }
    own = *now;
    own.configuration.gateway = requested.gateway;
    return true;
}

int Serve(platform::UdpSocket& socket, Interface& own, doubles::DeviceIdentity identity) {
    const auto end = std::chrono::steady_clock::now() + kLongestRun;
    std::array<std::uint8_t, 2048> buffer{};
    for (int answered = 0; answered < kMostAnswers && socket.WaitReadable(end);) {
        const auto received = socket.ReceiveFrom(buffer);
        if (received.status != platform::UdpSocket::ReceiveStatus::Datagram) {
            continue;
        }
        const std::span<const std::uint8_t> command(buffer.data(), received.length);
        if (const auto requested = doubles::RequestedConfiguration(command, identity.mac)) {
            if (!Readdress(own, *requested)) {
                std::fprintf(stderr, "vantrel-fake-camera: cannot take %s\n",
                             hostnet::FormatDottedAddress(requested->ip).c_str());
                continue;
            }
            std::printf("readdressed %s\n", hostnet::FormatDottedAddress(own.configuration.ip).c_str());
            std::fflush(stdout);
        }
        identity.ip = own.configuration.ip;
        identity.mask = own.configuration.mask;
        identity.gateway = own.configuration.gateway;

        const bool broadcast = doubles::AnswersByBroadcast(own.configuration, received.sender);
        for (const doubles::Answer& answer :
             doubles::AnswersTo(command, identity, {doubles::PlannedAnswer{}})) {
            if (broadcast) {
                socket.SendToVia(answer.datagram, gvcp::kLimitedBroadcast, received.senderPort,
                                 own.index);
            } else {
                socket.SendTo(answer.datagram, received.sender, received.senderPort);
            }
            ++answered;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vantrel-fake-camera MAC MANUFACTURER MODEL\n");
        return 2;
    }
    const auto mac = ParseMac(argv[1]);
    if (!mac) {
        std::fprintf(stderr, "vantrel-fake-camera: MAC must be twelve hexadecimal digits\n");
        return 2;
    }
    if (!doubles::InNamedNetworkNamespace()) {
        std::fprintf(stderr, "vantrel-fake-camera: runs only inside a namespace made with "
                             "'ip netns add'\n");
        return 2;
    }
    auto own = ReadOwnInterface();
    if (!own || own->index == 0) {
        std::fprintf(stderr, "vantrel-fake-camera: needs one interface in the test network\n");
        return 2;
    }

    platform::UdpSocket socket;
    if (!socket.Bind(0, gvcp::kGvcpPort) || !socket.SetBroadcast(true)) {
        std::fprintf(stderr, "vantrel-fake-camera: cannot listen on UDP %u\n",
                     unsigned{gvcp::kGvcpPort});
        return 1;
    }
    doubles::DeviceIdentity identity;
    identity.mac = *mac;
    identity.manufacturer = argv[2];
    identity.model = argv[3];
    std::printf("ready %s\n", hostnet::FormatDottedAddress(own->configuration.ip).c_str());
    std::fflush(stdout);
    return Serve(socket, *own, identity);
}

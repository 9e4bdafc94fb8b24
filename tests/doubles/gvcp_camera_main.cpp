// vantrel-fake-camera MAC MANUFACTURER MODEL
//
// A GVCP camera for a test network: run it inside a network namespace that has one interface
// with an address from the documentation ranges. It answers discovery and static-address
// commands on UDP 3956 from that interface's address, really re-addresses the interface when
// a static-address command for its MAC arrives, and broadcasts its acknowledge when the
// requester lies outside its subnet. It prints "ready" once it listens.
#include "gvcp/wire.h"
#include "hostnet/address_defaults.h"
#include "platform/net/udp_socket.h"
#include "tests/doubles/camera_readdress.h"
#include "tests/doubles/device_answers.h"
#include "tests/doubles/mac_text.h"
#include "tests/doubles/namespace_interface.h"
#include "tests/doubles/test_network.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The namespace's interface with its first IPv4 address.
std::optional<Interface> ReadOwnInterface() {
    const auto own = doubles::ReadNamespaceInterface("vantrel-fake-camera");
    if (!own) {
        return std::nullopt;
    }
    const doubles::InterfaceAddress& first = own->addresses.front();
    return Interface{own->name, own->index, IpConfiguration{first.ip, first.mask, 0}};
}

// Gives the interface the requested address and mask; the gateway is only remembered, since
// it may well be the camera's own address.
bool Readdress(Interface& own, const IpConfiguration& requested) {
    const auto prefix = doubles::PrefixLengthOf(requested.mask);
    if (!prefix || !doubles::IsTestNetworkAddress(requested.ip)) {
        return false;
    }
    const std::string address = hostnet::FormatDottedAddress(requested.ip) + "/" + std::to_string(*prefix);
    if (!doubles::RunIp({"-4", "addr", "flush", "dev", own.name}) ||
        !doubles::RunIp({"addr", "add", address, "broadcast", "+", "dev", own.name})) {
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
    const auto mac = doubles::ParseMac(argv[1]);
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

// vantrel-fake-fleet FIRST_MAC MANUFACTURER MODEL
//
// Many GVCP cameras in one process, for a test network: one camera for each IPv4 address of
// the namespace's one interface, in the order the system lists them, with MACs counted up
// from FIRST_MAC. One socket on UDP 3956 takes every command together with the address it was
// sent to; every camera that hears it answers from its own address, all in one batch. A
// static-address command for a camera's MAC moves that camera, and only it, to the new
// address on the interface. It prints "camera MAC ADDRESS SERIAL" for each camera, then
// "ready N".
#include "gvcp/wire.h"
#include "platform/net/ipv4.h"
#include "tests/doubles/camera_readdress.h"
#include "tests/doubles/device_answers.h"
#include "tests/doubles/fleet_socket.h"
#include "tests/doubles/fleet_table.h"
#include "tests/doubles/mac_text.h"
#include "tests/doubles/namespace_interface.h"
#include "tests/doubles/test_network.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using doubles::FleetSocket;
using doubles::FleetTable;
using doubles::IpConfiguration;

constexpr const char* kProgram = "vantrel-fake-fleet";
// Bounds on a run, so a forgotten fleet stops by itself.
constexpr auto kLongestRun = std::chrono::minutes{30};
constexpr int kMostCommands = 100'000;
constexpr std::size_t kCommandsAtOnce = 16;
constexpr std::size_t kLongestCommand = 2048;  // longer ones are cut, and no command is

std::string WithPrefix(const IpConfiguration& configuration, unsigned prefix) {
    return platform::FormatDottedIpv4(configuration.ip) + "/" + std::to_string(prefix);
}

// Puts the new address on the interface, and takes the old one off unless another camera
// still holds it. The gateway is only remembered.
bool MoveOnInterface(const doubles::NamespaceInterface& own, FleetTable& table,
                     const doubles::FleetReaddress& readdress) {
    const auto prefix = doubles::PrefixLengthOf(readdress.requested.mask);
    if (!prefix || !doubles::IsTestNetworkAddress(readdress.requested.ip)) {
        return false;
    }
    const IpConfiguration old = table.ConfigurationOf(readdress.camera);
    if (!table.Holds(readdress.requested.ip) &&
        !doubles::RunIp({"addr", "add", WithPrefix(readdress.requested, *prefix), "broadcast",
                         "+", "dev", own.name})) {
        return false;
    }
    table.Readdress(readdress.camera, readdress.requested);
    if (!table.Holds(old.ip)) {
        doubles::RunIp({"addr", "del", WithPrefix(old, doubles::PrefixLengthOf(old.mask).value_or(32)),
                        "dev", own.name});
    }
    return true;
}

// Where a camera's answer goes: to the requester inside its subnet, by broadcast out of the
// interface to one outside it.
FleetSocket::Answer AnswerFrom(const IpConfiguration& camera, const doubles::NamespaceInterface& own,
                               const platform::ReceivedDatagram& command,
                               std::span<const std::uint8_t> datagram) {
    if (doubles::AnswersByBroadcast(camera, command.sender)) {
        return {datagram, camera.ip, platform::kLimitedBroadcast, command.senderPort, own.index};
    }
    return {datagram, camera.ip, command.sender, command.senderPort, 0};
}

void AnswerDiscovery(FleetSocket& socket, FleetTable& table, const doubles::NamespaceInterface& own,
                     const platform::ReceivedDatagram& command, std::uint16_t requestId) {
    std::vector<FleetSocket::Answer> answers;
    for (const std::size_t camera : table.Hearing(command.arrival.destination)) {
        answers.push_back(AnswerFrom(table.ConfigurationOf(camera), own, command,
                                     table.DiscoveryAck(camera, requestId)));
    }
    if (const std::size_t refused = socket.Send(answers); refused > 0) {
        std::fprintf(stderr, "%s: %zu of %zu acknowledges not sent\n", kProgram, refused,
                     answers.size());
    }
}

void AnswerStaticAddress(FleetSocket& socket, FleetTable& table,
                         const doubles::NamespaceInterface& own,
                         const platform::ReceivedDatagram& command) {
    const auto readdress = table.StaticAddressFor(command.bytes, command.arrival.destination);
    if (!readdress) {
        return;
    }
    if (!MoveOnInterface(own, table, *readdress)) {
        std::fprintf(stderr, "%s: cannot take %s\n", kProgram,
                     platform::FormatDottedIpv4(readdress->requested.ip).c_str());
        return;
    }
    const doubles::DeviceIdentity& camera = table.Camera(readdress->camera);
    std::printf("readdressed %s %s\n", doubles::FormatMac(camera.mac).c_str(),
                platform::FormatDottedIpv4(camera.ip).c_str());
    std::fflush(stdout);
    for (const doubles::Answer& answer :
         doubles::AnswersTo(command.bytes, camera, {doubles::PlannedAnswer{}})) {
        const FleetSocket::Answer sent =
            AnswerFrom(table.ConfigurationOf(readdress->camera), own, command, answer.datagram);
        socket.Send({&sent, 1});
    }
}

int Serve(FleetSocket& socket, FleetTable& table, const doubles::NamespaceInterface& own) {
    const auto end = std::chrono::steady_clock::now() + kLongestRun;
    platform::DatagramBatch commands(kCommandsAtOnce, kLongestCommand);
    for (int handled = 0; handled < kMostCommands && socket.WaitReadable(end);) {
        if (socket.Receive(commands) != platform::UdpSocket::ReceiveStatus::Datagram) {
            continue;
        }
        for (const platform::ReceivedDatagram& command : commands) {
            ++handled;
            if (const auto requestId = doubles::DiscoveryRequestId(command.bytes)) {
                AnswerDiscovery(socket, table, own, command, *requestId);
            } else {
                AnswerStaticAddress(socket, table, own, command);
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FIRST_MAC MANUFACTURER MODEL\n", kProgram);
        return 2;
    }
    const auto firstMac = doubles::ParseMac(argv[1]);
    if (!firstMac) {
        std::fprintf(stderr, "%s: FIRST_MAC must be twelve hexadecimal digits\n", kProgram);
        return 2;
    }
    if (!doubles::InNamedNetworkNamespace()) {
        std::fprintf(stderr, "%s: runs only inside a namespace made with 'ip netns add'\n",
                     kProgram);
        return 2;
    }
    const auto own = doubles::ReadNamespaceInterface(kProgram);
    if (!own || own->index == 0) {
        std::fprintf(stderr, "%s: needs one interface in the test network\n", kProgram);
        return 2;
    }

    FleetSocket socket(gvcp::kGvcpPort);
    if (!socket.IsOpen()) {
        std::fprintf(stderr, "%s: cannot listen on UDP %u\n", kProgram, unsigned{gvcp::kGvcpPort});
        return 1;
    }
    std::vector<IpConfiguration> addresses;
    for (const doubles::InterfaceAddress& address : own->addresses) {
        addresses.push_back(IpConfiguration{address.ip, address.mask, 0});
    }
    FleetTable table(addresses, *firstMac, argv[2], argv[3]);
    for (std::size_t camera = 0; camera < table.Size(); ++camera) {
        const doubles::DeviceIdentity& identity = table.Camera(camera);
        std::printf("camera %s %s %s\n", doubles::FormatMac(identity.mac).c_str(),
                    platform::FormatDottedIpv4(identity.ip).c_str(), identity.serialNumber.c_str());
    }
    std::printf("ready %zu\n", table.Size());
    std::fflush(stdout);
    return Serve(socket, table, *own);
}

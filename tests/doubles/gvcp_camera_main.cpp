// vantrel-fake-camera MAC MANUFACTURER MODEL [OPTION...]
//
// A GVCP camera for a test network: run it inside a network namespace that has one interface
// with an address from the documentation ranges. It answers discovery and static-address
// commands on UDP 3956 from that interface's address, really re-addresses the interface when
// a static-address command for its MAC arrives, and broadcasts its acknowledge when the
// requester lies outside its subnet. It also answers register and memory commands from its
// register map, and fires a stream-channel test packet of the size asked, IP and UDP headers
// counted, with do-not-fragment when asked, whenever the packet-size register's fire bit is
// written. It prints "ready" once it listens, and a line whenever control changes hands.
//
// Options:
//   --state FILE             keep the stored configuration in FILE across runs; a run whose
//                            stored configuration asks for the persistent address starts on it
//   --without FEATURE        persistent-ip, dhcp, user-name, serial-number or write-memory
//   --capability-reads-zero  the network capability register reads 0
//   --silent-refusals        a refused write gets no acknowledge
//   --heartbeat-timeout MS   the heartbeat timeout it starts with (3000)
//   --lose-register-acks N   the first N register acknowledges are not sent
//   --register-ack-delay MS  each register acknowledge waits MS before it is sent
//   --late MS                every answer (discovery, static address, register) waits MS
//                            before it is sent, one command at a time, as a camera whose
//                            processor takes that long over each command
//   --discovery-ack-delay MS its GVCP capability offers the discovery acknowledge delay
//                            register, which reads MS, and it waits the whole MS before it
//                            answers a discovery (a real camera waits up to it, at random)
//   --held-by-another BITS   another application holds control (2) or exclusive control (3)
//                            from the start and never lets go
//   --serial TEXT            the serial number it reports (SN-0001), so that two cameras given
//                            one MAC can still be told apart
//   --slow-writes MS         each write of a stored setting is acknowledged MS later, announced
//                            at once with a PENDING_ACK where the controller enabled it
//   --pending-ack            offers PENDING_ACK in its GVCP capability
//   --register-mac MAC       its MAC registers name MAC, as when ARP leads to another device
//   --hold-after-write REG FILE
//                            the acknowledge of the first write to register REG (hexadecimal)
//                            waits until FILE exists
//   --silent-after-writes N  after N acknowledged writes it answers no register command again
//   --keeps-address          acknowledges a static-address command but keeps its address
//   --moves-to IP            acknowledges a static-address command but takes IP, with the mask
//                            asked for, instead of the address asked for
//   --silent-moves           takes the address a static-address command asks for without
//                            acknowledging it
//   --miss-discoveries N     the first N discoveries get no answer, as from a camera that was
//                            still starting
//
// It also prints a line for each discovery it answers, so that a test knows one arrived, and
// "write REG VALUE" and "read REG" (hexadecimal) for every register command it receives.
#include "gvcp/wire.h"
#include "platform/net/ipv4.h"
#include "platform/net/udp_socket.h"
#include "tests/doubles/camera_readdress.h"
#include "tests/doubles/device_answers.h"
#include "tests/doubles/device_layout.h"
#include "tests/doubles/mac_text.h"
#include "tests/doubles/namespace_interface.h"
#include "tests/doubles/register_map.h"
#include "tests/doubles/stored_configuration.h"
#include "tests/doubles/test_network.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using doubles::IpConfiguration;

// Bounds on a run, so a forgotten camera stops by itself.
constexpr auto kLongestRun = std::chrono::minutes{30};
constexpr int kMostAnswers = 100'000;
constexpr std::chrono::milliseconds kLongestAckDelay{10'000};

struct Options {
    std::string stateFile;
    doubles::RegisterFeatures features;
    int registerAcksToLose = 0;
    std::chrono::milliseconds registerAckDelay{0};
    std::chrono::milliseconds late{0};
    std::optional<std::string> serialNumber;
    std::chrono::milliseconds slowWrites{0};
    std::optional<std::uint32_t> holdAfterWrite;
    std::string holdFile;
    std::optional<unsigned long> silentAfterWrites;
    bool keepsAddress = false;
    std::optional<platform::Ipv4Value> movesTo;
    bool silentMoves = false;
    unsigned long discoveriesToMiss = 0;
};

std::optional<std::uint32_t> ParseHex(const std::string& text) {
    const std::string digits = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 8 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

std::optional<unsigned long> ParseCount(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoul(text);
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int index = 4; index < argc; ++index) {
        const std::string option = argv[index];
        if (option == "--capability-reads-zero") {
            options.features.capabilityReadsZero = true;
            continue;
        }
        if (option == "--silent-refusals") {
            options.features.silentRefusals = true;
            continue;
        }
        if (option == "--pending-ack") {
            options.features.pendingAck = true;
            continue;
        }
        if (option == "--keeps-address") {
            options.keepsAddress = true;
            continue;
        }
        if (option == "--silent-moves") {
            options.silentMoves = true;
            continue;
        }
        if (option == "--hold-after-write" && index + 2 < argc) {
            options.holdAfterWrite = ParseHex(argv[++index]);
            options.holdFile = argv[++index];
            if (!options.holdAfterWrite) {
                return std::nullopt;
            }
            continue;
        }
        if (index + 1 >= argc) {
            return std::nullopt;
        }
        const std::string value = argv[++index];
        const auto count = ParseCount(value);
        if (option == "--state") {
            options.stateFile = value;
        } else if (option == "--serial" && value.size() <= 16) {
            options.serialNumber = value;
        } else if (option == "--without" && value == "persistent-ip") {
            options.features.ipCapability &= ~0x1u;
        } else if (option == "--without" && value == "dhcp") {
            options.features.ipCapability &= ~0x2u;
        } else if (option == "--without" && value == "user-name") {
            options.features.userDefinedName = false;
        } else if (option == "--without" && value == "serial-number") {
            options.features.serialNumber = false;
        } else if (option == "--without" && value == "write-memory") {
            options.features.writeMemory = false;
        } else if (option == "--heartbeat-timeout" && count) {
            options.features.heartbeatTimeoutMs = static_cast<std::uint32_t>(*count);
        } else if (option == "--lose-register-acks" && count) {
            options.registerAcksToLose = static_cast<int>(*count);
        } else if (option == "--held-by-another" && (value == "2" || value == "3")) {
            options.features.heldByAnother = static_cast<std::uint32_t>(*count);
        } else if (option == "--register-ack-delay" && count &&
                   std::chrono::milliseconds{*count} <= kLongestAckDelay) {
            options.registerAckDelay = std::chrono::milliseconds{*count};
        } else if (option == "--late" && count &&
                   std::chrono::milliseconds{*count} <= kLongestAckDelay) {
            options.late = std::chrono::milliseconds{*count};
        } else if (option == "--discovery-ack-delay" && count &&
                   std::chrono::milliseconds{*count} <= kLongestAckDelay) {
            options.features.discoveryAckDelayMs = static_cast<std::uint32_t>(*count);
        } else if (option == "--slow-writes" && count &&
                   std::chrono::milliseconds{*count} <= kLongestAckDelay) {
            options.slowWrites = std::chrono::milliseconds{*count};
        } else if (option == "--silent-after-writes" && count) {
            options.silentAfterWrites = count;
        } else if (option == "--miss-discoveries" && count) {
            options.discoveriesToMiss = *count;
        } else if (option == "--moves-to" && platform::ParseDottedIpv4(value)) {
            options.movesTo = platform::ParseDottedIpv4(value);
        } else if (option == "--register-mac" && doubles::ParseMac(value)) {
            options.features.registerMac = *doubles::ParseMac(value);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

std::optional<doubles::StoredConfiguration> LoadStored(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        return doubles::StoredConfiguration{};  // a first run: as from the factory
    }
    std::ostringstream text;
    text << in.rdbuf();
    return doubles::ParseStoredConfiguration(text.str());
}

void SaveStored(const std::string& file, const doubles::StoredConfiguration& stored) {
    if (!file.empty()) {
        std::ofstream(file, std::ios::trunc) << doubles::FormatStoredConfiguration(stored);
    }
}

std::string EndpointText(const std::optional<doubles::Endpoint>& endpoint) {
    return endpoint ? platform::FormatDottedIpv4(endpoint->address) + ":" +
                          std::to_string(endpoint->port)
                    : std::string("nobody");
}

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
    const std::string address = platform::FormatDottedIpv4(requested.ip) + "/" + std::to_string(*prefix);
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

// IPv4 and UDP headers, which a test packet's size counts.
constexpr std::size_t kIpUdpHeaders = 28;

// Sends a test packet with or without do-not-fragment; a packet larger than the interface's MTU
// with it is refused by the system and never leaves, as on a camera.
void FireTestPacket(platform::UdpSocket& stream, const doubles::TestPacket& packet) {
    if (packet.size <= kIpUdpHeaders || packet.destination.address == 0 ||
        packet.destination.port == 0) {
        return;
    }
    const int discovery = packet.doNotFragment ? IP_PMTUDISC_PROBE : IP_PMTUDISC_DONT;
    ::setsockopt(stream.Descriptor(), IPPROTO_IP, IP_MTU_DISCOVER, &discovery, sizeof discovery);
    const std::vector<std::uint8_t> payload(packet.size - kIpUdpHeaders, 0);
    stream.SendTo(payload, packet.destination.address, packet.destination.port);
}

void Send(platform::UdpSocket& socket, const Interface& own,
          const platform::UdpSocket::Received& received, const doubles::Bytes& answer) {
    if (doubles::AnswersByBroadcast(own.configuration, received.sender)) {
        socket.SendToVia(answer, platform::kLimitedBroadcast, received.senderPort, own.index);
    } else {
        socket.SendTo(answer, received.sender, received.senderPort);
    }
}

// Holds an acknowledge back until the test says (by making FILE) that it may go.
void WaitForFile(const std::string& file) {
    constexpr auto kLongestHold = std::chrono::seconds{20};
    const auto end = std::chrono::steady_clock::now() + kLongestHold;
    while (!std::ifstream(file) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
}

bool IsDiscovery(std::span<const std::uint8_t> command) {
    return command.size() >= gvcp::kCommandHeaderSize &&
           gvcp::ReadU16(command, gvcp::kCommandOffset) == doubles::layout::kDiscoveryCommandCode;
}

int Serve(platform::UdpSocket& socket, Interface& own, doubles::RegisterMap& registers,
          Options& options) {
    const auto end = std::chrono::steady_clock::now() + kLongestRun;
    std::array<std::uint8_t, 2048> buffer{};
    platform::UdpSocket stream;
    for (int answered = 0; answered < kMostAnswers && socket.WaitReadable(end);) {
        const auto received = socket.ReceiveFrom(buffer);
        if (received.status != platform::UdpSocket::ReceiveStatus::Datagram) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        const std::span<const std::uint8_t> command(buffer.data(), received.length);
        auto requested = doubles::RequestedConfiguration(command, registers.Shown().mac);
        if (requested && options.keepsAddress) {
            std::printf("kept %s\n", platform::FormatDottedIpv4(own.configuration.ip).c_str());
            std::fflush(stdout);
            requested.reset();
        }
        if (requested && options.movesTo) {
            requested->ip = *options.movesTo;
        }
        if (requested) {
            if (!Readdress(own, *requested)) {
                std::fprintf(stderr, "vantrel-fake-camera: cannot take %s\n",
                             platform::FormatDottedIpv4(requested->ip).c_str());
                continue;
            }
            registers.Readdress(own.configuration);
            std::printf("readdressed %s\n", platform::FormatDottedIpv4(own.configuration.ip).c_str());
            std::fflush(stdout);
            if (options.silentMoves) {
                continue;
            }
        }

        std::vector<doubles::Bytes> answers;
        const bool write = doubles::RegisterMap::IsRegisterCommand(command) && command.size() >= 16 &&
                           (gvcp::ReadU16(command, 2) == 0x0082 || gvcp::ReadU16(command, 2) == 0x0086);
        if (write) {
            std::printf("write 0x%04X 0x%08X\n", gvcp::ReadU32(command, 8), gvcp::ReadU32(command, 12));
            std::fflush(stdout);
        } else if (doubles::RegisterMap::IsRegisterCommand(command) && command.size() >= 12) {
            std::printf("read 0x%04X\n", gvcp::ReadU32(command, 8));
            std::fflush(stdout);
        }
        if (options.silentAfterWrites && *options.silentAfterWrites == 0 &&
            doubles::RegisterMap::IsRegisterCommand(command)) {
            continue;  // fallen silent: the command is not even taken
        }
        if (doubles::RegisterMap::IsRegisterCommand(command)) {
            const auto controllerBefore = registers.Controller(now);
            const doubles::StoredConfiguration storedBefore = registers.Stored();
            auto ack = registers.Answer(command, {received.sender, received.senderPort}, now);
            if (registers.Stored() != storedBefore) {
                SaveStored(options.stateFile, registers.Stored());
            }
            if (const auto controller = registers.Controller(now); controller != controllerBefore) {
                std::printf("control %s\n", EndpointText(controller).c_str());
                std::fflush(stdout);
            }
            if (ack && write && options.silentAfterWrites) {
                --*options.silentAfterWrites;
            }
            if (ack && options.registerAcksToLose > 0) {
                --options.registerAcksToLose;
            } else if (ack) {
                auto delay = options.registerAckDelay;
                if (doubles::RegisterMap::IsSettingWrite(command) && options.slowWrites.count() > 0) {
                    delay += options.slowWrites;
                    if (registers.PendingAckEnabled()) {
                        Send(socket, own, received,
                             doubles::RegisterMap::PendingAck(command, options.slowWrites));
                    }
                }
                std::this_thread::sleep_for(delay);
                if (write && options.holdAfterWrite && command.size() >= 12 &&
                    gvcp::ReadU32(command, 8) == *options.holdAfterWrite) {
                    options.holdAfterWrite.reset();
                    WaitForFile(options.holdFile);
                }
                answers.push_back(std::move(*ack));
            }
        } else if (IsDiscovery(command) && options.discoveriesToMiss > 0) {
            --options.discoveriesToMiss;
            std::printf("missed a discovery\n");
            std::fflush(stdout);
            continue;
        } else {
            for (doubles::Answer& answer :
                 doubles::AnswersTo(command, registers.Shown(), {doubles::PlannedAnswer{}})) {
                answers.push_back(std::move(answer.datagram));
            }
            if (IsDiscovery(command)) {
                std::printf("discovery from %s\n",
                            EndpointText(doubles::Endpoint{received.sender, received.senderPort}).c_str());
                std::fflush(stdout);
                if (!answers.empty() && options.features.discoveryAckDelayMs) {
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds{*options.features.discoveryAckDelayMs});
                }
            }
        }
        if (!answers.empty()) {
            std::this_thread::sleep_for(options.late);
        }

        for (const doubles::Bytes& answer : answers) {
            Send(socket, own, received, answer);
            ++answered;
        }
        if (const auto packet = registers.TakeTestPacket()) {
            FireTestPacket(stream, *packet);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = argc >= 4 ? ParseOptions(argc, argv) : std::nullopt;
    if (!options) {
        std::fprintf(stderr, "usage: vantrel-fake-camera MAC MANUFACTURER MODEL [--state FILE] "
                             "[--without FEATURE] [--capability-reads-zero] [--silent-refusals] "
                             "[--heartbeat-timeout MS] [--lose-register-acks N] "
                             "[--register-ack-delay MS] [--late MS] [--discovery-ack-delay MS] "
                             "[--held-by-another 2|3] [--serial TEXT] "
                             "[--slow-writes MS] [--pending-ack] [--register-mac MAC] "
                             "[--hold-after-write REG FILE] [--silent-after-writes N] "
                             "[--keeps-address] [--moves-to IP] [--silent-moves] "
                             "[--miss-discoveries N]\n");
        return 2;
    }
    const auto mac = doubles::ParseMac(argv[1]);
    if (!mac) {
        std::fprintf(stderr, "vantrel-fake-camera: MAC must be twelve hexadecimal digits\n");
        return 2;
    }
    const auto stored = LoadStored(options->stateFile);
    if (!stored) {
        std::fprintf(stderr, "vantrel-fake-camera: %s is no stored configuration\n",
                     options->stateFile.c_str());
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

    doubles::DeviceIdentity identity;
    identity.mac = *mac;
    identity.manufacturer = argv[2];
    identity.model = argv[3];
    identity.ip = own->configuration.ip;
    identity.mask = own->configuration.mask;
    identity.gateway = own->configuration.gateway;
    if (options->serialNumber) {
        identity.serialNumber = *options->serialNumber;
    }
    doubles::RegisterMap registers(identity, options->features, *stored);
    // Switched on: the stored configuration decides the address.
    registers.Restart();
    const IpConfiguration startup{registers.Shown().ip, registers.Shown().mask,
                                  registers.Shown().gateway};
    if (startup.ip != own->configuration.ip && !Readdress(*own, startup)) {
        std::fprintf(stderr, "vantrel-fake-camera: cannot take the persistent address %s\n",
                     platform::FormatDottedIpv4(startup.ip).c_str());
        return 1;
    }

    platform::UdpSocket socket;
    if (!socket.Bind(0, gvcp::kGvcpPort) || !socket.SetBroadcast(true)) {
        std::fprintf(stderr, "vantrel-fake-camera: cannot listen on UDP %u\n",
                     unsigned{gvcp::kGvcpPort});
        return 1;
    }
    std::printf("ready %s\n", platform::FormatDottedIpv4(own->configuration.ip).c_str());
    std::fflush(stdout);
    return Serve(socket, *own, registers, *options);
}

// Runs vantrel-cli's commands in the test process against a device double on loopback: the
// "broadcast" goes to 127.0.0.1, where the double answers; the host has a loopback interface
// and one made-up NIC.
#pragma once

#include "cli/command_line.h"
#include "cli/commands.h"
#include "tests/doubles/device_double.h"

#include <gtest/gtest.h>
#include "tests/support/loopback.h"

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// The links' answers to ARP probes: a device holds each address in `held`, or the probe cannot
// be had at all.
struct FakeLinks {
    operations::LinkProbeOpening Open(const std::vector<platform::InterfaceIndex>& indices) {
        opened.push_back(indices);
        if (openFailure) {
            return *openFailure;
        }
        return operations::LinkProber([this](platform::InterfaceIndex, std::span<const platform::Ipv4Value> asked) {
            ++probes;
            hostnet::ProbeResult result;
            if (stopRequested && stopRequested()) {
                result.stopped = true;
                return result;
            }
            for (const platform::Ipv4Value candidate : asked) {
                if (held.contains(candidate)) {
                    result.inUse.insert(candidate);
                }
            }
            return result;
        });
    }

    std::set<platform::Ipv4Value> held;
    std::optional<hostnet::LinkProbeFailure> openFailure;
    std::function<bool()> stopRequested;  // as the real probe, asked while it listens
    int probes = 0;
    std::vector<std::vector<platform::InterfaceIndex>> opened;
};

// Frames to a device's MAC on the links: on loopback they are plain datagrams to the device's
// address, from the register client's own socket; or the link cannot carry them at all.
struct FakeFramesByMac {
    operations::PathByMac Open(const operations::DeviceOnLink& device) {
        opened.push_back(device);
        if (openFailure) {
            return *openFailure;
        }
        return gvcp::CommandSender([device](platform::UdpSocket& socket,
                                            std::span<const std::uint8_t> command) {
            return socket.SendTo(command, device.device.address, device.device.port);
        });
    }

    std::optional<hostnet::LinkProbeFailure> openFailure;
    std::vector<operations::DeviceOnLink> opened;
};

struct Outcome {
    ExitStatus status;
    std::string out;
    std::string err;
};

class CliFixture : public testing::Test {
protected:
    // The camera takes the addresses it acknowledges, as the discovery after a set checks.
    explicit CliFixture(doubles::DeviceDoubleOptions options = {})
        : device_([&options] {
              options.takesAddress = true;
              return std::move(options);
          }()) {}
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    Outcome Run(const std::vector<std::string>& arguments) {
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_TRUE(line.request.has_value()) << line.error;
        if (!line.request) {
            return Outcome{line.status, line.output, line.error};
        }
        Environment environment;
        environment.channel.destinationPort = device_.Port();
        environment.channel.broadcastAddress = device_.Address();
        environment.queryInterfaces = [this] { return platform::Ipv4InterfaceQuery{host_, {}}; };
        environment.openLinkProbes = [this](const std::vector<platform::InterfaceIndex>& indices,
                                            const std::function<bool()>& stop) {
            links_.stopRequested = stop;
            return links_.Open(indices);
        };
        environment.openPathByMac = [this](const operations::DeviceOnLink& device) { return byMac_.Open(device); };
        environment.readFile = [this](const std::string& path) {
            return path == "cameras.csv" ? FileText{file_, {}} : FileText{std::nullopt, "No such file or directory"};
        };
        environment.parallelSets = parallelSets_;
        environment.checkScanWait = std::chrono::milliseconds{300};
        environment.addressesKnownToHost = [this] { return knownToHost_; };
        environment.registerTryWindow = std::chrono::milliseconds{100};
        environment.registerTries = 3;
        environment.stopRequested = stopRequested_;
        environment.errIsTerminal = [this] { return errIsTerminal_; };
        environment.parallelSets = parallelSets_;
        std::ostringstream out;
        std::ostringstream err;
        const ExitStatus status = cli::Run(*line.request, environment, out, err);
        return Outcome{status, out.str(), err.str()};
    }

    // The static-address commands the camera received, its discoveries aside.
    std::vector<doubles::ReceivedCommand> AddressCommands() const {
        std::vector<doubles::ReceivedCommand> commands;
        for (const doubles::ReceivedCommand& command : device_.Received()) {
            if (command.bytes.size() >= 4 && command.bytes[2] == 0x00 && command.bytes[3] == 0x04) {
                commands.push_back(command);
            }
        }
        return commands;
    }

    doubles::GvcpDeviceDouble device_;
    std::string file_;
    std::function<bool()> stopRequested_;
    bool errIsTerminal_ = false;
    std::size_t parallelSets_ = 8;
    std::vector<platform::Ipv4Interface> host_{
        {"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000, true, true, false, true},
        {"eth7", 4242, 0xC6336401, 0xFFFFFF00, true, false, true, true}};
    FakeLinks links_;
    FakeFramesByMac byMac_;
    std::vector<platform::Ipv4Value> knownToHost_;  // the host's gateways and neighbours
};

}  // namespace cli

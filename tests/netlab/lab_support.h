// What the test-network programs share: the network's layout, a guard that refuses to send
// anywhere else, and cameras in their namespaces.
#pragma once

#include "platform/net/udp_socket.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace netlab {

// The layout that tests/netlab/lab.sh builds.
inline constexpr platform::Ipv4Value kHostNicA = 0xC6336401;  // 198.51.100.1, eth0, LAN A
inline constexpr platform::Ipv4Value kHostNicB = 0xCB007101;  // 203.0.113.1, eth1, LAN B
inline constexpr platform::Ipv4Value kNear = 0xC633640A;      // 198.51.100.10, LAN A
inline constexpr platform::Ipv4Value kOff = 0xC0000214;       // 192.0.2.20, LAN A, other subnet
inline constexpr platform::Ipv4Value kArv = 0xC6336428;       // 198.51.100.40, LAN A
inline constexpr platform::Ipv4Value kFar = 0xCB00711E;       // 203.0.113.30, LAN B
inline constexpr platform::Ipv4Value kMask24 = 0xFFFFFF00;

// The name the running network was given (VANTREL_LAB), empty outside one.
std::string LabPrefix();

// Every test here starts with this: it fails, before anything is sent, unless the thread runs
// in a namespace made with `ip netns add` whose addresses all lie in the test network.
class LabTest : public testing::Test {
protected:
    void SetUp() override;
};

using testsupport::ChildProcess;
using testsupport::RunToEnd;

// The project's device double, started in namespace PREFIX-<name> after its interface got
// `address` (CIDR text) back, so every case starts from the layout.
class LabCamera {
public:
    // `options` go to the camera program after its three arguments.
    LabCamera(const std::string& name, const std::string& address, const std::string& mac,
              const std::string& manufacturer, const std::string& model,
              const std::vector<std::string>& options = {});
    bool Ready() const { return ready_; }
    ChildProcess& Process() { return process_; }

private:
    // Gives the interface its layout address back, then names the camera command.
    static std::vector<std::string> ResetAndCommand(const std::string& name, const std::string& address,
                                            const std::string& mac, const std::string& manufacturer,
                                            const std::string& model,
                                            const std::vector<std::string>& options);
    ChildProcess process_;
    bool ready_ = false;
};

// The independent fake camera in PREFIX-arv, ready once it answers a unicast discovery.
class IndependentCamera {
public:
    IndependentCamera();
    bool Ready() const { return ready_; }

private:
    ChildProcess process_;
    bool ready_ = false;
};

// One GVCP command as tshark decodes it, numbers in the dissector's hexadecimal.
struct Decoded {
    std::string interfaceName, source, destination, key, flags, ackRequired, broadcastAckAllowed,
        command, payloadLength, requestId, mac, ip, mask, gateway, malformed, expertSeverity,
        expertMessage;
};

// Every datagram sent to port 3956 in the capture, decoded by the GVCP dissector.
std::vector<Decoded> Decode(const std::string& pcap);

// Every datagram of the capture that `filter` lets through, as the GVCP dissector decodes it:
// one row per datagram, one cell per field ("" where the datagram lacks it).
std::vector<std::map<std::string, std::string>> DecodeFields(
    const std::string& pcap, const std::string& filter, const std::vector<std::string>& fields);

// The rows of one command code ("0x0002") to one destination.
std::vector<Decoded> Matching(const std::vector<Decoded>& rows, const std::string& command,
                              const std::string& destination);

// Expert notes of chat or note level are information; a warning or an error is a finding.
bool BelowWarning(const std::string& severities);

// A broadcast leaves once out of each NIC, from that NIC's own address.
void ExpectOncePerNic(const std::vector<Decoded>& copies);

// A tshark capture of UDP port 3956 on the host's two NICs, for as long as it lives; written to
// a file of the running network's name that is removed with it.
class Capture {
public:
    explicit Capture(const std::string& name);
    ~Capture();
    bool Started() const { return started_; }
    const std::string& Output() const { return process_.Output(); }
    // Stops the capture once it holds `expectedCommands` datagrams to port 3956 (or, when none
    // are expected, after a short settle), and decodes it.
    std::vector<Decoded> Finish(std::size_t expectedCommands = 0);
    // The same for every GVCP datagram, commands and acknowledges, with the fields asked for.
    std::vector<std::map<std::string, std::string>> FinishFields(
        const std::vector<std::string>& fields, std::size_t expectedCommands = 0);

private:
    void Stop(std::size_t expectedCommands);
    std::string pcap_;
    ChildProcess process_;
    bool started_ = false;
};

}  // namespace netlab

// The command channel on a host with two NICs, with tshark's GVCP dissector judging every
// kind of datagram it puts on the wire.
#include "gvcp/command_channel.h"
#include "gvcp/discovery.h"
#include "gvcp/static_address.h"
#include "tests/netlab/lab_support.h"
#include "ui/scan_operation.h"
#include "ui/set_operation.h"
#include "tests/support/patient_wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

namespace netlab {
namespace {

using namespace std::chrono_literals;

// A window that an answer ends patiently; a short one only where no answer is to be taken.
constexpr auto kNoReplyWindow = 1000ms;

gvcp::ChannelSettings LabSettings(std::chrono::milliseconds window = testsupport::kPatientWait) {
    gvcp::ChannelSettings settings;
    settings.replyWindow = window;
    return settings;
}

struct SecondNicCase {
    const char* name;
    bool everyInterface;
    bool found;
    friend void PrintTo(const SecondNicCase& row, std::ostream* out) { *out << row.name; }
};

class SecondNic : public LabTest, public testing::WithParamInterface<SecondNicCase> {};

// Routing alone puts the broadcast on eth0 (the default route); the camera on eth1's LAN is
// reached only when the broadcast leaves through every NIC.
TEST_P(SecondNic, BroadcastDiscoveryReachesTheCameraOnlyThroughEveryNic) {
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(far.Ready()) << far.Process().Output();

    gvcp::ChannelSettings settings = LabSettings(GetParam().found ? testsupport::kPatientWait : kNoReplyWindow);
    if (!GetParam().everyInterface) {
        settings.broadcastInterfaces = [] { return std::vector<platform::InterfaceIndex>{}; };
    }
    gvcp::CommandChannel channel(settings);
    const ui::DiscoveryOutcome outcome = ui::RunDiscovery(channel, false, 0);
    EXPECT_EQ(outcome.replied, GetParam().found);
    if (GetParam().found) {
        EXPECT_EQ(outcome.macText, "02005E100003");
    }
    const ui::SetOutcome set =
        ui::RunStaticAddress(channel, "02005E100003", 0xCB00714D, kMask24);
    EXPECT_EQ(ui::SetOutcomeMessage(set), GetParam().found ? "Success" : "No ACK");
}

INSTANTIATE_TEST_SUITE_P(Rows, SecondNic,
                         testing::Values(SecondNicCase{"RoutingAlone", false, false},
                                         SecondNicCase{"EveryNic", true, true}),
                         [](const testing::TestParamInfo<SecondNicCase>& row) {
                             return std::string(row.param.name);
                         });

// A vision PC often has no default route at all; routing then has no way for 255.255.255.255
// and a plain send fails with ENETUNREACH, while the per-NIC send needs no route.
class NoDefaultRoute : public LabTest {
protected:
    void SetUp() override {
        LabTest::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_EQ(RunIp({"route", "del", "default"}), 0);
        }
    }
    void TearDown() override {
        RunIp({"route", "add", "default", "via", "198.51.100.254", "dev", "eth0"});
    }
    static int RunIp(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "ip");
        int status = -1;
        RunToEnd(arguments, &status);
        return status;
    }
};

TEST_F(NoDefaultRoute, BroadcastsStillLeaveThroughEveryNic) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(near.Ready() && far.Ready());

    gvcp::ChannelSettings routingAlone = LabSettings(kNoReplyWindow);
    routingAlone.broadcastInterfaces = [] { return std::vector<platform::InterfaceIndex>{}; };
    gvcp::CommandChannel plain(routingAlone);
    EXPECT_FALSE(ui::RunDiscovery(plain, false, 0).replied);

    gvcp::CommandChannel channel(LabSettings());
    EXPECT_TRUE(ui::RunDiscovery(channel, false, 0).replied);
    // Each camera to another subnet, from which it answers by broadcast.
    EXPECT_EQ(ui::SetOutcomeMessage(
                  ui::RunStaticAddress(channel, "02005E100001", 0xC0000262, kMask24)),
              "Success");
    EXPECT_EQ(ui::SetOutcomeMessage(
                  ui::RunStaticAddress(channel, "02005E100003", 0xC0000263, kMask24)),
              "Success");
}

TEST_F(LabTest, TsharkDecodesEveryKindOfCommandAsSentAndFindsNothingMalformed) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();

    const std::string pcap = "/tmp/" + LabPrefix() + "-commands.pcapng";
    {
        // Each packet's destination port is printed once the capture holds it.
        ChildProcess capture({"tshark", "-l", "-P", "-T", "fields", "-e", "udp.dstport", "-i", "eth0",
                              "-i", "eth1", "-f", "udp port 3956", "-w", pcap},
                             true, SIGINT);
        ASSERT_TRUE(capture.WaitForOutput("Capture started", 15s)) << capture.Output();

        gvcp::CommandChannel channel(LabSettings());  // ids 1, 2, 3 in this order
        EXPECT_TRUE(ui::RunDiscovery(channel, false, 0).replied);
        EXPECT_TRUE(ui::RunDiscovery(channel, true, kNear).replied);
        EXPECT_EQ(ui::SetOutcomeMessage(
                      ui::RunStaticAddress(channel, "02005E100001", 0xC633644D, kMask24)),
                  "Success");
        // The five commands; what is missing is judged below.
        capture.WaitForLines("3956", 5, testsupport::kPatientWait);
        capture.Stop();
    }
    const std::vector<Decoded> rows = Decode(pcap);
    ::unlink(pcap.c_str());
    ASSERT_EQ(rows.size(), 5u);

    const auto discoveryBroadcast = Matching(rows, "0x0002", "255.255.255.255");
    ExpectOncePerNic(discoveryBroadcast);
    for (const Decoded& row : discoveryBroadcast) {
        EXPECT_EQ(row.payloadLength, "0x0000");
        EXPECT_EQ(row.requestId, "0x0001");
    }

    const auto discoveryUnicast = Matching(rows, "0x0002", "198.51.100.10");
    ASSERT_EQ(discoveryUnicast.size(), 1u);
    EXPECT_EQ(discoveryUnicast[0].interfaceName, "eth0");
    EXPECT_EQ(discoveryUnicast[0].source, "198.51.100.1");
    EXPECT_EQ(discoveryUnicast[0].payloadLength, "0x0000");
    EXPECT_EQ(discoveryUnicast[0].requestId, "0x0002");

    const auto staticAddress = Matching(rows, "0x0004", "255.255.255.255");
    ExpectOncePerNic(staticAddress);
    for (const Decoded& row : staticAddress) {
        EXPECT_EQ(row.payloadLength, "0x0038");
        EXPECT_EQ(row.requestId, "0x0003");
        EXPECT_EQ(row.mac, "02:00:5e:10:00:01");
        EXPECT_EQ(row.ip, "198.51.100.77");
        EXPECT_EQ(row.mask, "255.255.255.0");
        EXPECT_EQ(row.gateway, "198.51.100.77");
    }

    for (const Decoded& row : rows) {
        EXPECT_EQ(row.key, "0x42");
        EXPECT_EQ(row.flags, "0x11");
        EXPECT_EQ(row.ackRequired, "1");
        EXPECT_EQ(row.broadcastAckAllowed, "1");
        EXPECT_EQ(row.malformed, "");
        EXPECT_TRUE(BelowWarning(row.expertSeverity))
            << row.interfaceName << " " << row.command << ": " << row.expertMessage;
    }
}

}  // namespace
}  // namespace netlab

// A fleet of cameras from one fleet double, VANTREL_FLEET_SIZE of them, each on its own
// address in 198.18.0.0/15: every one answers one broadcast once, from its own address; a
// static-address command moves only the camera it names; `vantrel-cli scan` and Debian's
// arv-tool-0.8 list every camera once.
#include "gvcp/addresses.h"
#include "gvcp/discovery.h"
#include "gvcp/static_address.h"
#include "platform/net/ipv4.h"
#include "tests/netlab/fleet_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>

namespace netlab {
namespace {

using namespace std::chrono_literals;

// Far longer than a fleet of thousands takes to answer; the last acknowledge ends the wait.
constexpr auto kAnswers = 10s;

class FleetLab : public LabTest {
protected:
    void SetUp() override {
        LabTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_GT(FleetSize(), 0u) << "run through run_in_lab.sh --fleet COUNT";
        ASSERT_TRUE(fleet.Ready()) << fleet.Process().Output();
        ASSERT_EQ(fleet.Cameras().size(), FleetSize());
        ASSERT_TRUE(requester.IsOpen());
    }

    // Broadcasts one discovery and keeps every acknowledge that comes.
    std::vector<HeardCamera> DiscoverAll(std::uint16_t requestId) {
        const auto sent = requester.Broadcast(gvcp::FrameDiscoveryCommand(requestId));
        EXPECT_TRUE(sent.Ok()) << sent.Text();
        return DiscoveryAcks(requester.Collect(FleetSize(), kAnswers), requestId);
    }

    static std::vector<FleetCamera> CamerasOf(const std::vector<HeardCamera>& heard) {
        std::vector<FleetCamera> cameras;
        for (const HeardCamera& one : heard) {
            cameras.push_back(one.camera);
        }
        return cameras;
    }

    // Sends the client's static-address command for `mac` by broadcast and waits for the
    // fleet to move that camera and acknowledge from its new address.
    void MoveCamera(std::uint16_t requestId, const std::string& mac, platform::Ipv4Value ip) {
        const auto parsed = gvcp::ParseMacAddress(mac);
        ASSERT_TRUE(parsed.has_value()) << mac;
        const auto sent = requester.Broadcast(gvcp::BuildStaticAddressCommand(
            requestId, *parsed, ip, kFleetMask, 0));
        ASSERT_TRUE(sent.Ok()) << sent.Text();
        ASSERT_TRUE(fleet.WaitForReaddress(mac, 10s)) << fleet.Process().Output();
        const auto heard = requester.Collect(1, kAnswers);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].sender, ip);
        EXPECT_EQ(heard[0].datagram,
                  (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
                                             static_cast<std::uint8_t>(requestId >> 8),
                                             static_cast<std::uint8_t>(requestId)}));
    }

    static std::string FleetAddresses() {
        return RunToEnd({"ip", "-n", LabPrefix() + "-fleet", "-4", "-o", "addr", "show", "dev", "eth0"});
    }

    LabFleet fleet;
    Requester requester;
};

TEST_F(FleetLab, OneBroadcastIsAnsweredByEveryCameraOnceFromItsOwnAddress) {
    const auto heard = DiscoverAll(0x0101);
    EXPECT_EQ(ListDifference(fleet.Cameras(), CamerasOf(heard)), "");
    for (const HeardCamera& one : heard) {
        ASSERT_EQ(one.ackIp, one.camera.ip) << one.camera.mac;
    }
}

TEST_F(FleetLab, AStaticAddressCommandMovesOnlyTheCameraWithItsMac) {
    const FleetCamera moved = fleet.Cameras()[fleet.Cameras().size() / 2];
    const FleetCamera second = fleet.Cameras().front();
    constexpr platform::Ipv4Value kNewAddress = 0xC613F007;  // 198.19.240.7
    const std::string newAddress = platform::FormatDottedIpv4(kNewAddress);

    MoveCamera(0x0201, moved.mac, kNewAddress);
    std::vector<FleetCamera> expected = fleet.Cameras();
    std::replace(expected.begin(), expected.end(), moved, FleetCamera{moved.mac, newAddress});
    EXPECT_EQ(FleetAddresses().find(" " + moved.ip + "/"), std::string::npos);
    EXPECT_EQ(ListDifference(expected, CamerasOf(DiscoverAll(0x0202))), "");

    // A unicast discovery reaches the one camera on that address, and both once a second
    // camera shares it.
    ASSERT_TRUE(requester.SendTo(gvcp::FrameDiscoveryCommand(0x0203), kNewAddress).Ok());
    EXPECT_EQ(CamerasOf(DiscoveryAcks(requester.Collect(1, kAnswers), 0x0203)),
              (std::vector<FleetCamera>{{moved.mac, newAddress}}));
    if (FleetSize() > 1) {
        MoveCamera(0x0204, second.mac, kNewAddress);
        ASSERT_TRUE(requester.SendTo(gvcp::FrameDiscoveryCommand(0x0205), kNewAddress).Ok());
        EXPECT_EQ(CamerasOf(DiscoveryAcks(requester.Collect(2, kAnswers), 0x0205)),
                  Sorted({{moved.mac, newAddress}, {second.mac, newAddress}}));
        // The address stays while one camera still holds it.
        MoveCamera(0x0206, second.mac, 0xC613F008);
        EXPECT_NE(FleetAddresses().find(" " + newAddress + "/"), std::string::npos);
    }
}

// Debian's arv-tool-0.8 as an independent client lists every camera of a fleet of a hundred
// (of a thousand, it keeps only the few hundred its receive buffer holds).
TEST_F(FleetLab, TheIndependentToolListsEveryCameraWithItsAddress) {
    std::vector<std::string> expected;
    for (std::size_t camera = 0; camera < fleet.Cameras().size(); ++camera) {
        expected.push_back("Kestrel Optics-KX-FLEET-" + fleet.SerialNumbers()[camera] + " (" +
                           fleet.Cameras()[camera].ip + ")");
    }
    int status = -1;
    std::istringstream listed(RunToEnd({"arv-tool-0.8"}, &status));
    EXPECT_EQ(status, 0);
    std::vector<std::string> lines;
    for (std::string line; std::getline(listed, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

// What a scan lists of every camera beyond its MAC and address, as the fleet set it up: its
// serial number, the one interface it answered on, and no mark.
std::string Oddities(const nlohmann::json& camera, const std::string& serialNumber) {
    std::string odd;
    if (camera.at("serial_number") != serialNumber) {
        odd += " serial number " + camera.at("serial_number").dump();
    }
    const auto& interfaces = camera.at("interfaces");
    if (interfaces.size() != 1 || interfaces[0].at("name") != "eth0" ||
        interfaces[0].at("in_subnet") != true) {
        odd += " interfaces " + interfaces.dump();
    }
    if (camera.at("off_subnet") != false || camera.at("duplicate_ip") != false) {
        odd += " marked";
    }
    return odd;
}

TEST_F(FleetLab, ScanListsEveryCameraExactlyOnce) {
    std::map<std::string, std::string> serialNumberOf;
    for (std::size_t camera = 0; camera < fleet.Cameras().size(); ++camera) {
        serialNumberOf[fleet.Cameras()[camera].mac] = fleet.SerialNumbers()[camera];
    }
    int status = -1;
    const auto scan = nlohmann::json::parse(RunToEnd({VANTREL_CLI, "scan", "--json"}, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(scan.at("count"), FleetSize());

    std::vector<FleetCamera> listed;
    std::vector<std::string> oddities;
    for (const auto& camera : scan.at("cameras")) {
        const auto mac = gvcp::ParseMacAddress(camera.at("mac").get<std::string>());
        ASSERT_TRUE(mac.has_value()) << camera.at("mac");
        const FleetCamera one{gvcp::FormatMacAddress(*mac, ""), camera.at("ip").get<std::string>()};
        listed.push_back(one);
        if (const std::string odd = Oddities(camera, serialNumberOf[one.mac]); !odd.empty()) {
            oddities.push_back(one.mac + odd);
        }
    }
    EXPECT_EQ(ListDifference(fleet.Cameras(), listed), "");
    EXPECT_TRUE(oddities.empty()) << oddities.size() << " odd, the first: " << oddities.front();
}

}  // namespace
}  // namespace netlab

// The work of Set static address and of a CSV import against a device double on loopback: the
// channel's "broadcast" goes to 127.0.0.1, where the double answers as its plan says. The double
// acknowledges a static-address command for its MAC without moving; every ARP probe is answered
// by nothing.
#include "ui/address_work.h"

#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/support/loopback.h"
#include "gvcp/wire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace ui {
namespace {

using namespace std::chrono_literals;
using doubles::AnswerKind;
using doubles::PlannedAnswer;

constexpr gvcp::MacAddress kDeviceMac(gvcp::MacAddress::Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
constexpr gvcp::MacAddress kAbsentMac(gvcp::MacAddress::Bytes{0x02, 0x00, 0x5E, 0x10, 0x00, 0x09});

class AddressWorkTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    AddressWorkSettings Settings(std::optional<platform::Ipv4Interface> nic) const {
        AddressWorkSettings settings;
        settings.channel.destinationPort = device_.Port();
        settings.channel.broadcastAddress = device_.Address();
        settings.channel.replyWindow = 300ms;
        settings.host = host_;
        settings.nic = std::move(nic);
        settings.scanWait = 300ms;
        settings.openLinkProbes = [](const std::vector<platform::InterfaceIndex>&,
                                     const std::function<bool()>&) -> operations::LinkProbeOpening {
            return operations::LinkProber(
                [](platform::InterfaceIndex, std::span<const platform::Ipv4Value>) { return hostnet::ProbeResult{}; });
        };
        return settings;
    }

    std::vector<doubles::ReceivedCommand> StaticAddressCommands() const {
        std::vector<doubles::ReceivedCommand> commands;
        for (const doubles::ReceivedCommand& command : device_.Received()) {
            if (gvcp::ReadCode(command.bytes, gvcp::kCommandOffset) == gvcp::MessageCode::StaticAddressCommand) {
                commands.push_back(command);
            }
        }
        return commands;
    }

    static operations::PlannedCamera Camera(std::size_t line, gvcp::MacAddress mac, const char* ip) {
        return {line, {mac, *platform::ParseDottedIpv4(ip), 0xFFFFFF00, 0}};
    }

    doubles::GvcpDeviceDouble device_;
    std::vector<platform::Ipv4Interface> host_{
        {"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000, true, true, false, true}};
};

struct OutcomeCase {
    const char* name;
    std::vector<PlannedAnswer> plan;
    bool takesAddress;
    bool failed;
    bool changed;
    const char* text;
    friend void PrintTo(const OutcomeCase& row, std::ostream* out) { *out << row.name; }
};

class SetAddressAgainstDevice : public AddressWorkTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(SetAddressAgainstDevice, SendsTheCommandByMacAndSaysWhatBecameOfIt) {
    device_.SetPlan(GetParam().plan);
    device_.TakeAddresses(GetParam().takesAddress);
    const ActionWork work = AddressWork(Settings(host_.front()), {Camera(0, kDeviceMac, "192.168.0.77")}, false);
    const ActionReport report = work(operations::Steering{});
    EXPECT_EQ(report.failed, GetParam().failed);
    EXPECT_EQ(report.changedCameras, GetParam().changed);
    EXPECT_EQ(report.text, std::string(GetParam().text) + "\n");
    ASSERT_EQ(StaticAddressCommands().size(), 1u);
    const doubles::Bytes sent = StaticAddressCommands()[0].bytes;
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(doubles::Bytes(sent.begin() + 28, sent.begin() + 32), (doubles::Bytes{192, 168, 0, 77}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SetAddressAgainstDevice,
    testing::Values(
        OutcomeCase{"Moves", {PlannedAnswer()}, true, false, true,
                    "00:1A:2B:3C:4D:5E: done: now 192.168.0.77 / 255.255.255.0, gateway none, seen there."},
        OutcomeCase{"AcknowledgedWithoutMoving", {PlannedAnswer()}, false, true, true,
                    "00:1A:2B:3C:4D:5E: acknowledged, but not seen at 192.168.0.77 / 255.255.255.0; seen "
                    "at 192.168.0.10 / 255.255.255.0 on lo."},
        OutcomeCase{"Refused", {PlannedAnswer(AnswerKind::ErrorStatus)}, false, true, false,
                    "00:1A:2B:3C:4D:5E: refused 192.168.0.77 / 255.255.255.0, gateway none with status "
                    "0x8006 GEV_STATUS_ACCESS_DENIED."},
        OutcomeCase{"NoAcknowledge", {PlannedAnswer(AnswerKind::WrongAckId)}, false, true, true,
                    "00:1A:2B:3C:4D:5E: no acknowledge within 300 ms, and not seen at 192.168.0.77 / "
                    "255.255.255.0; it did not answer the scan after."}),
    testsupport::CaseName());

TEST_F(AddressWorkTest, CancelStopsBeforeTheNextCameraAndSaysWhichWereChanged) {
    const std::vector<operations::PlannedCamera> cameras{Camera(2, kDeviceMac, "192.168.0.78"),
                                                         Camera(3, kAbsentMac, "192.168.0.79")};
    const ActionWork work = AddressWork(Settings(host_.front()), cameras, false);
    operations::Steering steering;
    steering.stopRequested = [this] { return !StaticAddressCommands().empty(); };
    const ActionReport report = work(steering);
    EXPECT_TRUE(report.failed);
    EXPECT_TRUE(report.changedCameras);
    EXPECT_EQ(report.text,
              "Line 2: 00:1A:2B:3C:4D:5E: acknowledged 192.168.0.78 / 255.255.255.0, gateway none, but not "
              "checked: stopped before a scan could check it.\n"
              "Line 3: 02:00:5E:10:00:09: not changed: stopped before it was sent.\n"
              "Cancelled: 1 of 2 cameras acknowledged their address before the rest were left as they were.\n");
    EXPECT_EQ(StaticAddressCommands().size(), 1u);
}

}  // namespace
}  // namespace ui

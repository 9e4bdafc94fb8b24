// The work of Set static address and of a CSV import against a device double on loopback: the
// channel's "broadcast" goes to 127.0.0.1, where the double answers as its plan says.
#include "ui/address_work.h"

#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/support/loopback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace ui {
namespace {

using namespace std::chrono_literals;
using doubles::AnswerKind;
using doubles::PlannedAnswer;

constexpr gvcp::MacAddress kDeviceMac(gvcp::MacAddress::Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
constexpr gvcp::MacAddress kAbsentMac(gvcp::MacAddress::Bytes{0x02, 0x00, 0x5E, 0x10, 0x00, 0x09});

// Shares one listening double and one host interface per test. GoogleTest builds a new fixture for
// each test, so packets received in one do not count in another.
class AddressWorkTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so a double that could not listen
    // is not mistaken for a missing acknowledge.
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    // The port and address are read from the running double, and `wait` bounds how long a missing
    // acknowledge holds up the test.
    gvcp::ChannelSettings Channel(std::chrono::milliseconds wait) const {
        gvcp::ChannelSettings channel;
        channel.destinationPort = device_.Port();
        channel.broadcastAddress = device_.Address();
        channel.replyWindow = wait;
        return channel;
    }

    static operations::PlannedCamera Camera(std::size_t line, gvcp::MacAddress mac, const char* ip) {
        return {line, {mac, *platform::ParseDottedIpv4(ip), 0xFFFFFF00, 0}};
    }

    doubles::GvcpDeviceDouble device_;
    std::vector<platform::Ipv4Interface> host_{
        {"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000, true, true, false, true}};
};

// `failed` and `changed` are separate because a command without an acknowledge sets both: it did
// not succeed, yet the camera may have taken the address.
struct OutcomeCase {
    const char* name;
    std::vector<PlannedAnswer> plan;
    bool failed;
    bool changed;
    const char* text;
    friend void PrintTo(const OutcomeCase& row, std::ostream* out) { *out << row.name; }
};

class SetAddressAgainstDevice : public AddressWorkTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(SetAddressAgainstDevice, SendsTheCommandByMacAndSaysWhatBecameOfIt) {
    device_.SetPlan(GetParam().plan);
    const ActionWork work = AddressWork(Channel(300ms), host_, host_.front(),
                                        {Camera(0, kDeviceMac, "192.168.0.77")}, 1);
    const ActionReport report = work(operations::Steering{});
    EXPECT_EQ(report.failed, GetParam().failed);
    EXPECT_EQ(report.changedCameras, GetParam().changed);
    EXPECT_EQ(report.text, std::string(GetParam().text) + "\n");
    // One packet in every row, so neither a refusal nor a missing acknowledge leads to a second
    // command.
    ASSERT_EQ(device_.Received().size(), 1u);
    const doubles::Bytes sent = device_.Received()[0].bytes;
    // Guards the iterator range below. A FORCEIP command is an 8-byte GVCP header and 56 bytes of
    // payload with the new address at payload offset 20, hence bytes 28 to 31, in network order.
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(doubles::Bytes(sent.begin() + 28, sent.begin() + 32), (doubles::Bytes{192, 168, 0, 77}));
}

// In the last row an answer does arrive, but with an id that does not match the command, so it is
// not accepted and the 300 ms run out.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetAddressAgainstDevice,
    testing::Values(
        OutcomeCase{"Acknowledged", {PlannedAnswer()}, false, true,
                    "00:1A:2B:3C:4D:5E: now 192.168.0.77 / 255.255.255.0, gateway none (acknowledged)."},
        OutcomeCase{"Refused", {PlannedAnswer(AnswerKind::ErrorStatus)}, true, false,
                    "00:1A:2B:3C:4D:5E: refused 192.168.0.77 / 255.255.255.0, gateway none with status "
                    "0x8006 GEV_STATUS_ACCESS_DENIED."},
        OutcomeCase{"NoAcknowledge", {PlannedAnswer(AnswerKind::WrongAckId)}, true, true,
                    "00:1A:2B:3C:4D:5E: no acknowledge within 300 ms; refresh the list to see whether "
                    "it took the address."}),
    testsupport::CaseName());

TEST_F(AddressWorkTest, CancelStopsBeforeTheNextCameraAndSaysWhichWereChanged) {
    const std::vector<operations::PlannedCamera> cameras{Camera(2, kDeviceMac, "192.168.0.78"),
                                                         Camera(3, kAbsentMac, "192.168.0.79")};
    const ActionWork work = AddressWork(Channel(300ms), host_, std::nullopt, cameras, 1);
    operations::Steering steering;
    // Turns true once the double has received the first command. That camera's exchange is still
    // completed and reported as acknowledged; the stop takes effect before the second command.
    steering.stopRequested = [this] { return !device_.Received().empty(); };
    const ActionReport report = work(steering);
    // A cancelled run counts as failed even though one camera changed, and changedCameras stays
    // true for that camera's sake.
    EXPECT_TRUE(report.failed);
    EXPECT_TRUE(report.changedCameras);
    EXPECT_EQ(report.text,
              "Line 2: 00:1A:2B:3C:4D:5E: now 192.168.0.78 / 255.255.255.0, gateway none (acknowledged).\n"
              "Line 3: 02:00:5E:10:00:09: not changed: stopped before it was sent.\n"
              "Cancelled: 1 of 2 cameras took their address before the rest were left as they were.\n");
    // Shows that the second command did not go out, which the report's text alone could not prove.
    EXPECT_EQ(device_.Received().size(), 1u);
}

}  // namespace
}  // namespace ui

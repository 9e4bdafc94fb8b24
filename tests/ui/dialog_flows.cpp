// The table of the dialog's flows and the one test that runs each row through the system's
// driver. Cameras are device doubles on loopback: the "broadcasts" go to 127.0.0.1, where one
// listens, and a second on 127.0.0.3 stands for a camera reached by unicast.
#include "tests/ui/dialog_flows.h"

#include "platform/dialog/icon.h"
#include "platform/dialog/string_table.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/support/patient_wait.h"
#include "tests/ui/known_camera.h"
#include "ui/icon_table.h"
#include "ui/resource.h"
#include "ui/string_table.h"
#include "ui/vantrel_dlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <vector>

namespace flows {
namespace {

using namespace std::chrono_literals;

constexpr platform::Ipv4Value kUnicastCamera = 0x7F000003;  // 127.0.0.3
constexpr platform::Ipv4Value kHostAddress = 0xC000020A;    // 192.0.2.10: defaults 192.0.2.11/24
// The reply window of a flow in which some command goes unanswered; a flow whose commands are
// all answered waits patiently, as an answer ends its wait at once.
constexpr std::chrono::milliseconds kNoReplyWindow = 200ms;
constexpr std::size_t kDiscovery = 8;      // bytes of a discovery command
constexpr std::size_t kStaticAddress = 64;  // bytes of a static-address command

doubles::DeviceIdentity UnicastCameraIdentity() {
    doubles::DeviceIdentity identity;
    identity.mac = {0x00, 0x11, 0x22, 0x33, 0x44, 0xAA};
    identity.manufacturer = "Unicast Works";
    return identity;
}

struct FlowRow {
    const char* name;
    bool cameraAnswers;  // the camera on the broadcast side
    std::function<void(DialogDriver&, CDialog&)> act;  // once the dialog shows
    std::vector<std::string> messages;  // every box, the start's included
    std::size_t messagesBeforeShown;    // how many of them came before the dialog showed
    std::string report;                 // the report and Mac Address fields at the end
    std::string macText;
    std::vector<std::size_t> broadcastCommands;  // the sizes of what the broadcast camera got
    std::size_t unicastCommands;
    std::vector<std::string> aboutCaptions;  // the About boxes that opened
    friend void PrintTo(const FlowRow& row, std::ostream* out) { *out << row.name; }
};

const std::string kCameraReport = ui::ReportOf(doubles::DeviceIdentity{});
const std::string kUnicastReport = ui::ReportOf(UnicastCameraIdentity());

std::vector<FlowRow> Flows() {
    return {
        {"StartShowsTheAnsweringCamera", true, nullptr, {}, 0, kCameraReport, ui::kDeviceMac,
         {kDiscovery}, 0, {}},
        {"StartTimesOutBeforeTheDialogShows", false, nullptr, {"timeout"}, 1, "", "",
         {kDiscovery}, 0, {}},
        {"ScanFillsTheClearedFieldsAgain", true,
         [](DialogDriver& driver, CDialog& dialog) {
             driver.SetText(dialog, IDC_REPORT, "");
             driver.SetText(dialog, IDC_MAC_ADDRESS, "");
             driver.Click(dialog, IDC_SCAN);
         },
         {}, 0, kCameraReport, ui::kDeviceMac, {kDiscovery, kDiscovery}, 0, {}},
        {"ScanTimesOut", false,
         [](DialogDriver& driver, CDialog& dialog) {
             driver.SetText(dialog, IDC_MAC_ADDRESS, "kept");
             driver.Click(dialog, IDC_SCAN);
         },
         {"timeout", "timeout"}, 1, "", "kept", {kDiscovery, kDiscovery}, 0, {}},
        {"UnicastScanAsksTheTargetAlone", true,
         [](DialogDriver& driver, CDialog& dialog) {
             driver.Click(dialog, IDC_USE_UNICAST);
             driver.SetAddress(dialog, IDC_UNICAST_ADDRESS, kUnicastCamera);
             ASSERT_EQ(dialog.IsDlgButtonChecked(IDC_USE_UNICAST), 1u);
             ASSERT_EQ(driver.Address(dialog, IDC_UNICAST_ADDRESS), kUnicastCamera);
             driver.Click(dialog, IDC_SCAN);
         },
         {}, 0, kUnicastReport, "0011223344AA", {kDiscovery}, 1, {}},
        {"SetGivesTheFoundCameraTheSuggestedAddress", true,
         [](DialogDriver& driver, CDialog& dialog) {
             ASSERT_EQ(driver.Address(dialog, IDC_IP_ADDRESS), 0xC000020Bu);
             ASSERT_EQ(driver.Address(dialog, IDC_NET_MASK), 0xFFFFFF00u);
             driver.Click(dialog, IDC_SET);
         },
         {"Success"}, 0, kCameraReport, ui::kDeviceMac, {kDiscovery, kStaticAddress}, 0, {}},
        {"SetToZeroSendsWithoutWaitOrMessage", true,
         [](DialogDriver& driver, CDialog& dialog) {
             driver.SetAddress(dialog, IDC_IP_ADDRESS, 0);
             driver.Click(dialog, IDC_SET);
         },
         {}, 0, kCameraReport, ui::kDeviceMac, {kDiscovery, kStaticAddress}, 0, {}},
        {"SetForAMacNobodyHasGetsNoAck", false,
         [](DialogDriver& driver, CDialog& dialog) {
             driver.SetText(dialog, IDC_MAC_ADDRESS, "0011223344AA");
             driver.Click(dialog, IDC_SET);
         },
         {"timeout", "No ACK"}, 1, "", "0011223344AA", {kDiscovery, kStaticAddress}, 0, {}},
        {"SetRefusesAShortMacAndSendsNothing", true,
         [](DialogDriver& driver, CDialog& dialog) {
             driver.SetText(dialog, IDC_MAC_ADDRESS, "001A2B3C4D5");
             driver.Click(dialog, IDC_SET);
         },
         {"MAC address should be 12-byte length"}, 0, kCameraReport, "001A2B3C4D5", {kDiscovery},
         0, {}},
        {"SystemMenuEntryOpensTheAboutBox", true,
         [](DialogDriver& driver, CDialog& dialog) { driver.SystemCommand(dialog, IDM_ABOUTBOX); },
         {}, 0, kCameraReport, ui::kDeviceMac, {kDiscovery}, 0, {"About Vantrel"}},
    };
}

class DialogFlowTest : public testing::TestWithParam<FlowRow> {};

TEST_P(DialogFlowTest, RunsAsTheOperatorSeesIt) {
    const FlowRow& row = GetParam();
    doubles::DeviceDoubleOptions cameraOptions;
    if (!row.cameraAnswers) {
        cameraOptions.plan = {};
    }
    doubles::GvcpDeviceDouble camera(cameraOptions);
    doubles::DeviceDoubleOptions unicastOptions;
    unicastOptions.address = kUnicastCamera;
    unicastOptions.port = camera.Port();
    unicastOptions.identity = UnicastCameraIdentity();
    doubles::GvcpDeviceDouble unicastCamera(unicastOptions);
    if (row.unicastCommands > 0 && unicastCamera.Port() == 0) {
        // Wine gives no second socket on a port that one on another loopback address holds.
        GTEST_SKIP() << "no second camera double on 127.0.0.3 with the first one's port";
    }

    const ScopedStringTable strings(VantrelStringTable());
    const ScopedIconTable icons(VantrelIconTable());
    VantrelDlgEnvironment environment;
    environment.channel.destinationPort = camera.Port();
    environment.channel.broadcastAddress = doubles::kLoopback;
    environment.channel.replyWindow = row.cameraAnswers ? testsupport::kPatientWait : kNoReplyWindow;
    environment.queryHostAddresses = [] {
        return ui::HostAddressAnswer{std::vector<platform::Ipv4Value>{kHostAddress}};
    };
    CVantrelDlg dialog(std::move(environment));
    const std::unique_ptr<DialogDriver> driver = MakeDriver();
    driver->Watch(dialog);

    bool shown = false;
    std::string report;
    std::string macText;
    std::vector<std::string> aboutCaptions;
    const ScopedModalHook hook([&](CDialog& running) {
        if (&running != &dialog) {
            aboutCaptions.push_back(driver->Caption(running));
            driver->Click(running, IDOK);
            return;
        }
        shown = true;
        if (row.act) {
            row.act(*driver, dialog);
        }
        report = driver->Text(dialog, IDC_REPORT);
        macText = driver->Text(dialog, IDC_MAC_ADDRESS);
        driver->Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    ASSERT_TRUE(shown);
    std::vector<std::string> messages;
    std::size_t beforeShown = 0;
    for (const DialogDriver::Message& message : driver->Messages()) {
        messages.push_back(message.text);
        beforeShown += message.dialogVisible ? 0 : 1;
    }
    EXPECT_EQ(messages, row.messages);
    EXPECT_EQ(beforeShown, row.messagesBeforeShown);
    EXPECT_EQ(report, row.report);
    EXPECT_EQ(macText, row.macText);
    EXPECT_EQ(aboutCaptions, row.aboutCaptions);

    // A command sent without a wait for its answer may still be on its way.
    EXPECT_TRUE(camera.WaitForReceived(row.broadcastCommands.size(), testsupport::kPatientWait));
    std::vector<std::size_t> broadcastSizes;
    for (const doubles::ReceivedCommand& command : camera.Received()) {
        broadcastSizes.push_back(command.bytes.size());
    }
    EXPECT_EQ(broadcastSizes, row.broadcastCommands);
    EXPECT_EQ(unicastCamera.Received().size(), row.unicastCommands);
}

INSTANTIATE_TEST_SUITE_P(Flows, DialogFlowTest, testing::ValuesIn(Flows()), testsupport::CaseName());

}  // namespace
}  // namespace flows

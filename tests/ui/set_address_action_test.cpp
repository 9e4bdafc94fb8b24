// Set static address as the operator meets it, offscreen: the dialog with an address offered,
// each refused value shown below its field with nothing sent, and good values handing back the
// work, which gives the camera (a device double on loopback) its address.
#include "ui/set_address_action.h"

#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/ui/camera_window_doubles.h"
#include "tests/support/loopback.h"
#include "tests/support/patient_wait.h"
#include "tests/support/run_until.h"
#include "tests/ui/dialog_flows.h"
#include "ui/about_dlg.h"
#include "ui/camera_values_resource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Dereferences the parse result unchecked, so pass only well-formed dotted addresses.
platform::Ipv4Value Ip(const char* text) { return *platform::ParseDottedIpv4(text); }

// The double shows the selected camera where the list saw it, and acknowledges a static-address
// command for its MAC without moving.
doubles::DeviceDoubleOptions SelectedCamera() {
    doubles::DeviceDoubleOptions options;
    options.identity.ip = Ip("198.51.100.2");
    options.identity.mask = Ip("255.255.255.0");
    return options;
}

// Each test runs in two stages. Prepare opens the dialog, lets the test work it and returns the
// work, or nothing when the dialog was cancelled or not shown. The test then calls that work, and
// only then should device_ receive anything.
class SetAddressAction : public testing::Test {
protected:
    SetAddressAction() : device_(SelectedCamera()) {}

    void SetUp() override {
        ASSERT_TRUE(device_.IsListening());
        // The channel is aimed at the double's own port and address, so the scan and the command
        // both reach it on loopback.
        channel_.destinationPort = device_.Port();
        channel_.broadcastAddress = device_.Address();
        channel_.replyWindow = 1s;
        camera_.ack.mac = gvcp::MacAddress({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
        camera_.ack.ip = Ip("198.51.100.2");
        camera_.ack.mask = Ip("255.255.255.0");
        // Name, index and address match the eth7 entry in host_, which ties the camera to that
        // host interface.
        camera_.seenOn = {{"eth7", 4242, Ip("198.51.100.1"), true}};
        // With the host at .1, the camera at .2 and this one at .3, the first address left to
        // offer is 198.51.100.4.
        other_.ack.mac = gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, 0x03});
        other_.ack.ip = Ip("198.51.100.3");
        other_.seenOn = camera_.seenOn;
    }

    // Runs the action with `act` working the dialog once it shows.
    std::optional<ui::ActionWork> Prepare(std::function<void(CDialog&)> act,
                                          std::vector<operations::ScannedCamera> selected = {}) {
        // A test that names no selection works on camera_ alone.
        if (selected.empty()) {
            selected = {camera_};
        }
        // The hook must be in scope while PrepareSetAddress runs, since that call shows the
        // dialog. Counting here lets a test prove that no dialog appeared.
        const ScopedModalHook hook([&](CDialog& shown) {
            ++shownDialogs_;
            act(shown);
        });
        ui::AddressWorkSettings settings;
        settings.channel = channel_;
        settings.host = host_;
        settings.scanWait = 300ms;
        // probes_ is handed over at this point, so a test that replaces it must do so before
        // calling Prepare.
        settings.openLinkProbes = probes_;
        // The second argument is the selection, the third the whole list; other_ is in the list
        // even when not selected, which is what the HeldByAListedCamera row relies on.
        return ui::PrepareSetAddress(owner_, selected, {camera_, other_}, settings);
    }

    doubles::GvcpDeviceDouble device_;
    gvcp::ChannelSettings channel_;
    operations::ScannedCamera camera_;
    operations::ScannedCamera other_;
    std::vector<platform::Ipv4Interface> host_{
        {"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000, true, true, false, true},
        {"eth7", 4242, Ip("198.51.100.1"), Ip("255.255.255.0"), true, false, true, true}};
    // The link answers for 198.51.100.4; with `holdProbe_`, once the test lets the probe end.
    bool holdProbe_ = false;
    // Must be declared before probeEnds_, whose initializer takes the future from it. A promise
    // gives its future only once, so the shared form is what gets copied into the probers.
    std::promise<void> probeMayEnd_;
    std::shared_future<void> probeEnds_ = probeMayEnd_.get_future().share();
    // holdProbe_ is read when the link is opened, so set it before Prepare. The prober gets copies
    // of the flag and the future and does not reach back into the fixture.
    ui::OpenLinkProbes probes_ = [this](const std::vector<platform::InterfaceIndex>&,
                                        const std::function<bool()>&) -> operations::LinkProbeOpening {
        return operations::LinkProber([hold = holdProbe_, ends = probeEnds_](platform::InterfaceIndex,
                                                                             std::span<const platform::Ipv4Value>) {
            if (hold) {
                // The wait has a limit, so a test that never lets the probe end does not block the
                // prober for good.
                ends.wait_for(testsupport::kPatientWait);
            }
            hostnet::ProbeResult result;
            result.inUse = {Ip("198.51.100.4")};
            return result;
        });
    };

    // Lets the probe end, and waits for the dialog to show what it found.
    void ProbeEnds(flows::DialogDriver& driver, CDialog& shown) {
        // The note is read before the promise is set. Read afterwards, it might already hold the
        // result, and the wait below would look for a change that had passed. The promise can be
        // set once only, so call this at most once in a test.
        const std::string asking = driver.Text(shown, IDC_VALUE_NOTE);
        probeMayEnd_.set_value();
        RunUntil([&] { return driver.Text(shown, IDC_VALUE_NOTE) != asking; });
    }

    CAboutDlg owner_;
    std::unique_ptr<flows::DialogDriver> driver_ = flows::MakeDriver();
    int shownDialogs_ = 0;
};

// Traces the offer: .1, .2 and .3 are taken, so .4 is shown while the probe is held. The probe
// then reports .4 in use and the offer moves to .5, which is the address the command must carry.
TEST_F(SetAddressAction, ShowsAtOnceThenOffersTheNextFreeAddressAndGivesItOnOk) {
    holdProbe_ = true;
    std::string camera;
    std::string asking;
    std::uint32_t first = 0;
    std::string note;
    std::uint32_t offered = 0;
    std::uint32_t mask = 0;
    const auto work = Prepare([&](CDialog& shown) {
        camera = driver_->Text(shown, IDC_VALUE_CAMERA);
        // Read while the probe is still held, so the question is certain to be on show.
        asking = driver_->Text(shown, IDC_VALUE_NOTE);
        first = driver_->Address(shown, IDC_VALUE_IP);
        ProbeEnds(*driver_, shown);
        note = driver_->Text(shown, IDC_VALUE_NOTE);
        offered = driver_->Address(shown, IDC_VALUE_IP);
        mask = driver_->Address(shown, IDC_VALUE_MASK);
        driver_->SetAddress(shown, IDC_VALUE_GATEWAY, Ip("198.51.100.254"));
        driver_->Click(shown, IDOK);
    });
    EXPECT_EQ(camera, "Camera 00:1A:2B:3C:4D:5E on eth7, now 198.51.100.2");
    EXPECT_EQ(asking, "Offered 198.51.100.4: asking eth7 whether it is free...");
    EXPECT_EQ(platform::FormatDottedIpv4(first), "198.51.100.4");
    EXPECT_EQ(platform::FormatDottedIpv4(offered), "198.51.100.5");
    EXPECT_EQ(platform::FormatDottedIpv4(mask), "255.255.255.0");
    EXPECT_EQ(note, "Offered 198.51.100.5: nothing on eth7 answers for it.");
    ASSERT_TRUE(work.has_value());
    // OK alone sends nothing; the traffic starts when the work is called below.
    EXPECT_TRUE(device_.Received().empty());

    const ui::ActionReport report = (*work)(operations::Steering{});
    EXPECT_TRUE(report.failed);
    EXPECT_TRUE(report.changedCameras);
    EXPECT_EQ(report.text,
              "00:1A:2B:3C:4D:5E: acknowledged, but not seen at 198.51.100.5 / 255.255.255.0; seen at "
              "198.51.100.2 / 255.255.255.0 on lo.\n");
    const std::vector<doubles::ReceivedCommand> received = device_.Received();
    ASSERT_EQ(received.size(), 3u) << "a scan before, the command, a scan after";
    // Index 1 is the command, between the two scans. Its 64 bytes carry the MAC in bytes 10 to 15
    // and the new address in bytes 28 to 31.
    const doubles::Bytes sent = received[1].bytes;
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(doubles::Bytes(sent.begin() + 10, sent.begin() + 16),
              (doubles::Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 28, sent.begin() + 32), (doubles::Bytes{198, 51, 100, 5}));
}

// The probe finds the offered .4 in use, which would move the offer to .5, but the typed .77 has
// to stay in the field.
TEST_F(SetAddressAction, KeepsAnAddressTheOperatorTypedWhileTheLinkWasAsked) {
    holdProbe_ = true;
    std::uint32_t kept = 0;
    const auto work = Prepare([&](CDialog& shown) {
        // Typed before the probe ends; the other order would only overwrite a finished offer.
        driver_->SetAddress(shown, IDC_VALUE_IP, Ip("198.51.100.77"));
        ProbeEnds(*driver_, shown);
        kept = driver_->Address(shown, IDC_VALUE_IP);
        driver_->Click(shown, IDCANCEL);
    });
    EXPECT_EQ(platform::FormatDottedIpv4(kept), "198.51.100.77");
    EXPECT_FALSE(work.has_value());
    EXPECT_TRUE(device_.Received().empty());
}

TEST_F(SetAddressAction, SaysNotProbedWhereTheLinkCannotBeAskedAndSendsAllTheSame) {
    // Opening the link returns a failure in place of a prober, so no address gets asked about.
    probes_ = [](const std::vector<platform::InterfaceIndex>& indices,
                 const std::function<bool()>&) -> operations::LinkProbeOpening {
        return hostnet::LinkProbeFailure{indices.front(), platform::SystemStatus::Failure(1), false, false};
    };
    std::string note;
    const auto work = Prepare([&](CDialog& shown) {
        // The question is spelled out and not read from the dialog, because nothing holds this
        // probe back: the note may have changed before the first read. In that case the condition
        // is true at once.
        const std::string asking = "Offered 198.51.100.4: asking eth7 whether it is free...";
        RunUntil([&] { return driver_->Text(shown, IDC_VALUE_NOTE) != asking; });
        note = driver_->Text(shown, IDC_VALUE_NOTE);
        driver_->Click(shown, IDOK);
    });
    EXPECT_EQ(note, "Offered 198.51.100.4: not probed (no ARP probes allowed here).");
    ASSERT_TRUE(work.has_value());

    // Where the link cannot be asked, the address is sent all the same, and the report says so.
    const ui::ActionReport report = (*work)(operations::Steering{});
    EXPECT_EQ(testsupport::Received(device_, gvcp::MessageCode::StaticAddressCommand), 1u);
    EXPECT_EQ(report.text,
              "00:1A:2B:3C:4D:5E: acknowledged, but not seen at 198.51.100.4 / 255.255.255.0; seen at "
              "198.51.100.2 / 255.255.255.0 on lo.\n"
              "The new address was not probed: the program may not send raw frames (it needs CAP_NET_RAW).\n");
}

struct RefusedCase {
    const char* name;
    const char* ip;
    const char* mask;
    const char* gateway;
    int line;  // where the refusal shows
    const char* words;
    // GoogleTest finds this by argument lookup and prints the row's name for the parameter in
    // place of its raw bytes.
    friend void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.name; }
};

class SetAddressRefusal : public SetAddressAction, public testing::WithParamInterface<RefusedCase> {};

// A refused OK leaves the dialog open, so the three refusal lines can be read after the click.
// Cancel then closes it, which lets Prepare return.
TEST_P(SetAddressRefusal, ShowsTheRefusalBelowItsFieldAndSendsNothing) {
    const RefusedCase& row = GetParam();
    std::vector<std::string> lines;
    const auto work = Prepare([&](CDialog& shown) {
        driver_->SetAddress(shown, IDC_VALUE_IP, Ip(row.ip));
        driver_->SetAddress(shown, IDC_VALUE_MASK, Ip(row.mask));
        driver_->SetAddress(shown, IDC_VALUE_GATEWAY, Ip(row.gateway));
        driver_->Click(shown, IDOK);
        for (const int line : {IDC_VALUE_IP_REFUSAL, IDC_VALUE_MASK_REFUSAL, IDC_VALUE_GATEWAY_REFUSAL}) {
            lines.push_back(driver_->Text(shown, line));
        }
        driver_->Click(shown, IDCANCEL);
    });
    std::vector<std::string> expected(3);
    // Turns a control id into an index of 0, 1 or 2. This needs the refusal ids to lie two apart
    // in the order IP, mask, gateway: the mask's id is 2 above the first, and 2 / 2 gives index 1.
    // The other two strings stay empty, so the comparison also proves that no other field shows a
    // refusal.
    expected[static_cast<std::size_t>(row.line - IDC_VALUE_IP_REFUSAL) / 2] = row.words;
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(work.has_value());
    EXPECT_TRUE(device_.Received().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SetAddressRefusal,
    testing::Values(
        RefusedCase{"HostsOwnAddress", "198.51.100.1", "255.255.255.0", "0.0.0.0", IDC_VALUE_IP_REFUSAL,
                    "This computer's own address (eth7)."},
        RefusedCase{"BroadcastAddress", "198.51.100.255", "255.255.255.0", "0.0.0.0", IDC_VALUE_IP_REFUSAL,
                    "The broadcast address of 198.51.100.0/24."},
        RefusedCase{"SlashThirtyOne", "198.51.100.5", "255.255.255.254", "0.0.0.0", IDC_VALUE_MASK_REFUSAL,
                    "/31 leaves no subnet to share with this computer: use /1 to /30."},
        RefusedCase{"MaskWithHoles", "198.51.100.5", "255.0.255.0", "0.0.0.0", IDC_VALUE_MASK_REFUSAL,
                    "Not a subnet mask: ones, then zeros."},
        RefusedCase{"HeldByAListedCamera", "198.51.100.3", "255.255.255.0", "0.0.0.0", IDC_VALUE_IP_REFUSAL,
                    "198.51.100.3 is held by 02:00:5E:10:00:03 on eth7 (in the list)."},
        RefusedCase{"GatewayOutside", "198.51.100.5", "255.255.255.0", "192.0.2.1", IDC_VALUE_GATEWAY_REFUSAL,
                    "Outside the subnet 198.51.100.0/24."},
        RefusedCase{"MaskThatLeavesTheHostOut", "198.51.100.41", "255.255.255.252", "0.0.0.0",
                    IDC_VALUE_MASK_REFUSAL,
                    "Puts the camera in 198.51.100.40/30, which leaves out this computer's "
                    "198.51.100.1 (eth7): the camera could not answer it."}),
    testsupport::CaseName());

struct HeldCase {
    const char* name;
    const char* ip;
    // Without the final newline, which the test adds before comparing.
    const char* report;
    friend void PrintTo(const HeldCase& row, std::ostream* out) { *out << row.name; }
};

class SetAddressHeld : public SetAddressAction, public testing::WithParamInterface<HeldCase> {};

// Past the list: a device the scan before sending sees, or one that answers an ARP probe.
TEST_P(SetAddressHeld, SendsNothingAndNamesTheHolder) {
    // Same subnet as the selected camera but with its own MAC and address, so the report can tell
    // the holder from the camera.
    doubles::DeviceIdentity holder = SelectedCamera().identity;
    holder.mac = {0x02, 0x00, 0x5E, 0x10, 0x00, 0x07};
    holder.ip = Ip("198.51.100.7");
    device_.SetPlan({doubles::PlannedAnswer{}, doubles::PlannedAnswer{}.Showing(holder)});
    const auto work = Prepare([&](CDialog& shown) {
        driver_->SetAddress(shown, IDC_VALUE_IP, Ip(GetParam().ip));
        // The dialog accepts both rows' addresses, as no listed camera holds them; the refusal has
        // to come from the work.
        driver_->Click(shown, IDOK);
    });
    ASSERT_TRUE(work.has_value());
    const ui::ActionReport report = (*work)(operations::Steering{});
    EXPECT_TRUE(report.failed);
    // Nothing was sent, so no camera can have changed, unlike the acknowledged case that also
    // fails.
    EXPECT_FALSE(report.changedCameras);
    EXPECT_EQ(report.text, std::string(GetParam().report) + "\n");
    EXPECT_EQ(testsupport::Received(device_, gvcp::MessageCode::StaticAddressCommand), 0u);
}

// The scan learns the holder's MAC and can name it, on lo where the double answers. An ARP answer
// is reported with the interface and the address only; .4 is the address that probes_ reports in
// use.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetAddressHeld,
    testing::Values(
        HeldCase{"SeenByTheScan", "198.51.100.7",
                 "00:1A:2B:3C:4D:5E: not sent: 198.51.100.7 is held by 02:00:5E:10:00:07 on lo."},
        HeldCase{"AnswersArp", "198.51.100.4",
                 "00:1A:2B:3C:4D:5E: not sent: something on eth7 answers ARP for 198.51.100.4."}),
    testsupport::CaseName());

TEST_F(SetAddressAction, TakesOneCameraOnlyAndSaysSo) {
    // The callback should not run. It closes the dialog all the same, so that a wrongly shown one
    // fails the count below and does not leave the test waiting.
    const auto work = Prepare([](CDialog& shown) { shown.EndDialog(IDCANCEL); }, {camera_, other_});
    EXPECT_FALSE(work.has_value());
    EXPECT_EQ(shownDialogs_, 0);
    ASSERT_EQ(driver_->Messages().size(), 1u);
    EXPECT_EQ(driver_->Messages()[0].text, "Select one camera to give a static address.");
}

}  // namespace

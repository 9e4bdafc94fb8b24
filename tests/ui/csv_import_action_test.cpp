// Import CSV as the operator meets it: a file with a bad line is refused whole, each bad line
// shown with its number and nothing sent; a good file is checked by a discovery and ARP probes
// and shown as a plan, a row per camera, before anything is sent; a plan with a refused camera
// cannot be carried out. The cameras are a device double on loopback showing two cameras; the
// double acknowledges a static-address command for its own MAC without moving.
#include "ui/csv_import_action.h"

#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/ui/camera_window_doubles.h"
#include "tests/ui/dialog_flows.h"
#include "ui/about_dlg.h"
#include "ui/plan_dlg.h"
#include "ui/wait_dlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::WindowCamera;

// Drives ui::PrepareCsvImport from chosen file to plan, and the work it returns to its report. The
// fixture supplies the file text, the host's interfaces and the ARP answers, while discovery and
// address commands travel to the device double, whose received commands show what was sent. A
// modal hook copies the plan dialog into plan_ and then answers it; message boxes are collected by
// driver_. Confirming only yields the work: the address command goes out when a test runs it.
// Texts given to this helper must be valid dotted addresses, as the result is dereferenced
// unchecked.
platform::Ipv4Value Ip(const char* text) { return *platform::ParseDottedIpv4(text); }

// The double's own camera, which takes static-address commands, and another it shows.
const doubles::DeviceIdentity kCamera = WindowCamera(0x05, Ip("198.51.100.5"), Ip("255.255.255.0"));
const doubles::DeviceIdentity kOther = WindowCamera(0x06, Ip("198.51.100.6"), Ip("255.255.255.0"));

// What the plan showed, and what the operator did with it.
struct PlanSeen {
    bool shown = false;
    std::string caption;
    std::vector<std::string> summary;
    std::vector<std::vector<std::string>> rows;
    // Runs parallel to rows: entry n tells whether row n is marked.
    std::vector<bool> marked;
    // Whether OK was enabled when the plan appeared, read before a button was pressed.
    bool mayConfirm = false;
};

// device_ comes first, so it is built before the other members and destroyed after them. Options
// is static because it runs while the fixture is still being built.
class CsvImportAction : public testing::Test {
protected:
    CsvImportAction() : device_(Options()) {}

    static doubles::DeviceDoubleOptions Options() {
        doubles::DeviceDoubleOptions options;
        options.identity = kCamera;
        // One discovery has to show both cameras, or the plan could not tell that an address is
        // held by the other one.
        options.plan = {doubles::PlannedAnswer{}.Showing(kCamera), doubles::PlannedAnswer{}.Showing(kOther)};
        return options;
    }

    // A failed ASSERT here keeps the test body from running, so no test goes on without a
    // listening double or an owner window.
    void SetUp() override {
        ASSERT_TRUE(device_.IsListening());
        ASSERT_TRUE(owner_.Create());
        // The port is taken from the double once it listens. With the broadcast address set to the
        // double's own, a discovery reaches it over loopback instead of going out to a network.
        settings_.channel.destinationPort = device_.Port();
        settings_.channel.broadcastAddress = device_.Address();
        settings_.channel.replyWindow = 300ms;
        settings_.host = testsupport::CameraWindowHost();
        settings_.scanWait = 300ms;
        settings_.openLinkProbes = [this](const std::vector<platform::InterfaceIndex>&,
                                          const std::function<bool()>&) -> operations::LinkProbeOpening {
            // Read when the probes are opened, not in SetUp, so a test can still set the failure
            // before it calls Import.
            if (probeFailure_) {
                return *probeFailure_;
            }
            return operations::LinkProber(
                [this](platform::InterfaceIndex, std::span<const platform::Ipv4Value> addresses) {
                    hostnet::ProbeResult result;
                    for (const platform::Ipv4Value address : addresses) {
                        if (address == Ip("198.51.100.4")) {
                            result.inUse.insert(address);
                        }
                    }
                    return result;
                });
        };
    }

    // Imports `text` as cameras.csv; the plan, when it shows, is answered with `confirm`.
    std::optional<ui::ActionWork> Import(const std::string& text, bool confirm = false) {
        // The hook has to live while PrepareCsvImport runs, because the dialogs are shown inside
        // that call.
        const ScopedModalHook hook([this, confirm](CDialog& shown) {
            // The cast below is valid only for the plan dialog, so the template id is checked
            // first. A wait dialog is left alone and closes by itself.
            if (shown.Template().id != IDD_PLAN) {
                return;  // the wait ends once the checks behind it have
            }
            auto& plan = static_cast<CPlanDlg&>(shown);
            plan_.shown = true;
            plan_.caption = driver_->Caption(shown);
            // The summary lines have consecutive control ids from IDC_PLAN_SUMMARY on. Empty ones
            // are skipped, so tests list only the lines that hold text.
            for (int line = 0; line < kPlanSummaryLines; ++line) {
                const std::string summary = driver_->Text(shown, IDC_PLAN_SUMMARY + line);
                if (!summary.empty()) {
                    plan_.summary.push_back(summary);
                }
            }
            for (int row = 0; row < plan.plan.GetItemCount(); ++row) {
                std::vector<std::string> cells;
                for (int column = 0; column < plan.plan.GetColumnCount(); ++column) {
                    cells.push_back(plan.plan.GetItemText(row, column));
                }
                plan_.rows.push_back(cells);
                plan_.marked.push_back(plan.plan.IsItemMarked(row));
            }
            // Everything is read before the click, which may close the dialog.
            plan_.mayConfirm = shown.IsDlgItemEnabled(IDOK);
            driver_->Click(shown, confirm ? IDOK : IDCANCEL);
            // When a plan is refused, OK is disabled and pressing it is not expected to end the
            // dialog. Cancel then closes it, so the import returns instead of waiting on.
            if (confirm && !plan_.mayConfirm) {
                driver_->Click(shown, IDCANCEL);
            }
        });
        // The file chooser and the reader are passed in as functions, so no file dialog opens and
        // the path need not exist.
        return ui::PrepareCsvImport(owner_, [] { return std::optional<std::string>("/plant/cameras.csv"); },
                                    [&text, this](const std::string& path) {
                                        read_.push_back(path);
                                        return ui::FileText{text, {}};
                                    },
                                    settings_);
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const flows::DialogDriver::Message& message : driver_->Messages()) {
            texts.push_back(message.text);
        }
        return texts;
    }

    // Counts what arrived at the double, so a test can tell a command that was sent from one that
    // was only planned.
    std::size_t StaticAddressCommands() const {
        return testsupport::Received(device_, gvcp::MessageCode::StaticAddressCommand);
    }

    doubles::GvcpDeviceDouble device_;
    CAboutDlg owner_;
    ui::AddressWorkSettings settings_;
    // Empty by default, which gives the prober above; when set, opening the probes fails with it.
    std::optional<hostnet::LinkProbeFailure> probeFailure_;
    std::vector<std::string> read_;
    PlanSeen plan_;
    std::unique_ptr<flows::DialogDriver> driver_ = flows::MakeDriver();
};

TEST_F(CsvImportAction, AFileWithABadLineSendsNothingAndShowsEveryBadLine) {
    const auto work = Import(
        "mac,ip,mask\n"
        "00:1A:2B:3C:4D:5E,198.51.100.20,255.255.255.0\n"
        "02:00:5E:10:00:09,198.51.100.21\n"
        "02:00:5E:10:00:0A,198.51.100.255,255.255.255.0\n");
    EXPECT_FALSE(work.has_value());
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "/plant/cameras.csv was not imported, and nothing was sent:\n"
                              "Line 3: 3 fields (mac, ip, mask) expected, 2 found.\n"
                              "Line 4: IP address \"198.51.100.255\": The broadcast address of 198.51.100.0/24."});
    EXPECT_FALSE(plan_.shown);
    // Not even a discovery was sent: the lines are checked before the network is used.
    EXPECT_TRUE(device_.Received().empty());
}

TEST_F(CsvImportAction, RefusesTheHostsOwnAddressAndAMaskLeavingItOutWithTheirLines) {
    const auto work = Import(
        "mac,ip,mask\n"
        "00:1A:2B:3C:4D:5E,198.51.100.20,255.255.255.0\n"
        "02:00:5E:10:00:09,198.51.100.1,255.255.255.0\n"
        "02:00:5E:10:00:0A,198.51.100.41,255.255.255.252\n");
    EXPECT_FALSE(work.has_value());
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "/plant/cameras.csv was not imported, and nothing was sent:\n"
                              "Line 3: IP address \"198.51.100.1\": This computer's own address (eth7).\n"
                              "Line 4: Mask \"255.255.255.252\": Puts the camera in 198.51.100.40/30, which "
                              "leaves out this computer's 198.51.100.1 (eth7): the camera could not answer it."});
    EXPECT_TRUE(device_.Received().empty());
}

// Also covers the optional fourth column, gateway. The caption and the summary show the bare file
// name, where the messages about bad lines give the whole path.
TEST_F(CsvImportAction, ShowsThePlanFirstAndCancelSendsNothing) {
    const auto work = Import(
        "mac,ip,mask,gateway\n"
        "00:1A:2B:3C:4D:05,198.51.100.20,255.255.255.0,198.51.100.254\n");
    EXPECT_FALSE(work.has_value());
    // If no plan came up, the collected messages are printed, as they are likely to say why.
    ASSERT_TRUE(plan_.shown) << testing::PrintToString(Messages());
    EXPECT_EQ(plan_.caption, "Import cameras.csv");
    EXPECT_EQ(plan_.summary, (std::vector<std::string>{"cameras.csv: 1 camera to address.",
                                                       "Checked by a scan and ARP probes; nothing has "
                                                       "been sent yet."}));
    // The cells are the file's line number, the MAC, the interface the camera was seen on, its
    // present address, the new one with the mask as a prefix length, and the result of the checks.
    EXPECT_EQ(plan_.rows, (std::vector<std::vector<std::string>>{
                              {"2", "00:1A:2B:3C:4D:05", "lo", "198.51.100.5", "198.51.100.20/24", "free"}}));
    EXPECT_EQ(plan_.marked, std::vector<bool>{false});
    EXPECT_TRUE(plan_.mayConfirm);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(testsupport::Received(device_, gvcp::MessageCode::DiscoveryCommand), 1u) << "one scan";
    EXPECT_EQ(StaticAddressCommands(), 0u);
}

// Missing probes are a warning and not a refusal: the summary names the cause and what remains
// unknown, the check column says "not probed", and OK stays enabled.
TEST_F(CsvImportAction, APlanMadeWithoutProbesSaysSo) {
    probeFailure_ = hostnet::LinkProbeFailure{1, platform::SystemStatus::Failure(EPERM), false, false};
    Import("mac,ip,mask\n00:1A:2B:3C:4D:05,198.51.100.20,255.255.255.0\n");
    ASSERT_TRUE(plan_.shown);
    EXPECT_EQ(plan_.summary,
              (std::vector<std::string>{
                  "cameras.csv: 1 camera to address.", "Checked by a scan; nothing has been sent yet.",
                  "The new addresses were not probed: the program may not send raw frames (it needs "
                  "CAP_NET_RAW).",
                  "A device that is no camera may hold one of them."}));
    EXPECT_EQ(plan_.rows.at(0).at(5), "free to the scan; not probed");
    EXPECT_TRUE(plan_.mayConfirm);
}

struct RefusalCase {
    const char* name;
    const char* lines;  // after the header
    std::vector<std::string> checks;  // the plan's last column, row by row
    const char* count;  // the summary's first line
    // GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of
    // its contents.
    friend void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CsvImportRefusal : public CsvImportAction, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CsvImportRefusal, ShowsTheRefusalInThePlanWhichCannotBeCarriedOut) {
    const RefusalCase& row = GetParam();
    // Confirms on purpose: the hook presses OK on the refused plan, and still no work may come
    // back and no address command may go out.
    const auto work = Import(std::string("mac,ip,mask\n") + row.lines, true);
    EXPECT_FALSE(work.has_value());
    ASSERT_TRUE(plan_.shown);
    std::vector<std::string> checks;
    for (const std::vector<std::string>& cells : plan_.rows) {
        checks.push_back(cells.at(5));
    }
    EXPECT_EQ(checks, row.checks);
    ASSERT_FALSE(plan_.summary.empty());
    EXPECT_EQ(plan_.summary.front(), row.count);
    EXPECT_FALSE(plan_.mayConfirm);
    EXPECT_EQ(StaticAddressCommands(), 0u);
}

// In the swap each camera wants the address the other holds, so both lines are refused and each
// names the other. With an unknown MAC the other line still reads "free", yet one refusal is
// enough to block the whole plan.
INSTANTIATE_TEST_SUITE_P(
    Rows, CsvImportRefusal,
    testing::Values(
        RefusalCase{"HeldByAnotherListedCamera", "00:1A:2B:3C:4D:05,198.51.100.6,255.255.255.0\n",
                    {"refused: held by 00:1A:2B:3C:4D:06"},
                    "cameras.csv: 1 camera, 1 refused: correct the file and import it again."},
        RefusalCase{"TwoLinesSwapAddresses",
                    "00:1A:2B:3C:4D:05,198.51.100.6,255.255.255.0\n00:1A:2B:3C:4D:06,198.51.100.5,255.255.255.0\n",
                    {"refused: swaps with line 3", "refused: swaps with line 2"},
                    "cameras.csv: 2 cameras, 2 refused: correct the file and import it again."},
        RefusalCase{"MacNotFound",
                    "00:1A:2B:3C:4D:05,198.51.100.20,255.255.255.0\n02:00:5E:10:00:09,198.51.100.21,255.255.255.0\n",
                    {"free", "refused: not found by the scan"},
                    "cameras.csv: 2 cameras, 1 refused: correct the file and import it again."},
        RefusalCase{"AnswersArp", "00:1A:2B:3C:4D:05,198.51.100.4,255.255.255.0\n", {"refused: answers ARP"},
                    "cameras.csv: 1 camera, 1 refused: correct the file and import it again."}),
    testsupport::CaseName());

TEST_F(CsvImportAction, ACameraThatAcknowledgesWithoutMovingIsNotDone) {
    const auto work = Import("mac,ip,mask\n00:1A:2B:3C:4D:05,198.51.100.20,255.255.255.0\n", true);
    ASSERT_TRUE(work.has_value());
    // Confirming has sent no address yet; that is left to the returned work.
    EXPECT_EQ(StaticAddressCommands(), 0u);

    const ui::ActionReport report = (*work)(operations::Steering{});
    EXPECT_TRUE(report.failed);
    // Set although the camera was seen at its old address: failed and changedCameras can both be
    // true.
    EXPECT_TRUE(report.changedCameras);
    EXPECT_EQ(report.text,
              "Line 2: 00:1A:2B:3C:4D:05: acknowledged, but not seen at 198.51.100.20 / 255.255.255.0; seen at "
              "198.51.100.5 / 255.255.255.0 on lo.\n");
    EXPECT_EQ(StaticAddressCommands(), 1u);
    EXPECT_EQ(testsupport::Received(device_, gvcp::MessageCode::DiscoveryCommand), 2u)
        << "one scan before, one after";
}

TEST_F(CsvImportAction, SaysWhyAFileCannotBeReadAndTakesNoneWhenNoneIsChosen) {
    // With no path chosen the reader must not be needed, so an empty one is passed, and cancelling
    // the choice brings up no message.
    EXPECT_FALSE(ui::PrepareCsvImport(owner_, [] { return std::optional<std::string>(); }, {}, settings_));
    EXPECT_TRUE(Messages().empty());
    // A reader reports failure by leaving the text empty of a value and giving the reason beside
    // it. The driver keeps messages across both calls, so the single one expected below belongs to
    // this call.
    EXPECT_FALSE(ui::PrepareCsvImport(owner_, [] { return std::optional<std::string>("gone.csv"); },
                                      [](const std::string&) { return ui::FileText{std::nullopt, "No such file"}; },
                                      settings_));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot read gone.csv: No such file"});
}

}  // namespace

// Adopt from the window, against a device double on loopback: lo stands for a camera NIC
// (127.0.0.1/8), and the double's own camera, 00:1A:2B:3C:4D:5E at 192.168.0.10, is outside its
// subnet. The plan's dialogs are worked as an operator would; the work is run as the window runs
// it, with a steering of the test's own.
#include "ui/adopt_action.h"

#include "platform/dialog/message_box.h"
#include "platform/dialog/qt_handles.h"
#include "tests/doubles/device_double.h"
#include "tests/support/loopback.h"
#include "ui/about_dlg.h"
#include "ui/plan_dlg.h"
#include "ui/wait_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <span>
#include <string>
#include <vector>

namespace ui {
namespace {

using namespace std::chrono_literals;
using doubles::PlannedAnswer;

// Checks both halves of an adoption: preparing the plan behind modal dialogs, and running the work
// that comes out of it. Each test sets what the device double answers and how an Operator reacts,
// then calls Prepare, which records the plan's contents and closes it as told. Prepare yields no
// work when the plan is cancelled or not shown; otherwise the test runs the work itself with a
// Steering. Results are judged from the report, the message boxes and the datagrams the double
// received. Settings and probeFailure_ have to be set before Prepare, which uses them.
doubles::DeviceIdentity Camera(std::uint8_t macLast, platform::Ipv4Value ip) {
    doubles::DeviceIdentity identity;
    identity.mac = {0x02, 0x00, 0x5E, 0x10, 0x00, macLast};
    identity.ip = ip;
    identity.mask = 0xFF000000;
    identity.gateway = 0;  // well addressed on lo: no gateway outside 127.0.0.0/8
    identity.model = "KX-" + std::to_string(macLast);
    return identity;
}

// Goes by the third and fourth bytes, where a GVCP header carries the command number, high byte
// first. The size is tested before them, so a shorter datagram is refused without reading past its
// end.
bool IsStaticAddress(const doubles::ReceivedCommand& command) {
    return command.bytes.size() > 3 && command.bytes[2] == 0x00 && command.bytes[3] == 0x04;
}

// What the operator does with each of the adoption's dialogs, and what the plan showed.
struct Operator {
    // The first three fields are the test's instructions; Prepare fills in the others when the
    // plan appears. rows, marked and tooltips run in parallel, one entry for each table row.
    bool cancelTheWait = false;
    bool confirm = false;
    bool storePersistently = false;
    bool planShown = false;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marked;
    std::vector<std::string> tooltips;
    std::vector<std::string> summary;  // its lines
};

class AdoptFromTheWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.IsListening());
        ASSERT_TRUE(owner_.Create());
        settings_.channel.destinationPort = device_.Port();
        settings_.channel.broadcastAddress = device_.Address();
        settings_.scanWait = 300ms;
        settings_.setWait = 300ms;
        settings_.registers.tryWindow = 100ms;
        settings_.registers.tries = 3;
        // Notes which interfaces were asked for, then gives either the failure the test has set or
        // a prober. The failure is read at the time of the call, so a test may set it after SetUp.
        // The explicit return type lets both results convert to one type.
        settings_.openLinkProbes = [this](const std::vector<platform::InterfaceIndex>& indices,
                                          const std::function<bool()>&) -> operations::LinkProbeOpening {
            opened_.push_back(indices);
            if (probeFailure_) {
                return *probeFailure_;
            }
            // This prober gives a default ProbeResult for whatever address it is asked about, so
            // no ARP frame is sent.
            return operations::LinkProber(
                [](platform::InterfaceIndex, std::span<const platform::Ipv4Value>) {
                    return hostnet::ProbeResult{};
                });
        };
    }

    // Runs PrepareAdopt to its end with the dialogs answered from callbacks. Both scoped objects
    // have to be alive during that call, so they are made before it; the hook tells the dialogs
    // apart by template id.
    std::optional<ActionWork> Prepare(Operator& person) {
        const ScopedModalHook hook([&person](CDialog& shown) {
            if (shown.Template().id == IDD_WAIT && person.cancelTheWait) {
                QTest::mouseClick(QtDlgItem(shown, IDCANCEL), Qt::LeftButton);
            }
            if (shown.Template().id != IDD_PLAN) {
                return;
            }
            auto& plan = static_cast<CPlanDlg&>(shown);
            person.planShown = true;
            for (int line = 0; line < kPlanSummaryLines; ++line) {
                const auto* label = qobject_cast<QLabel*>(QtDlgItem(shown, IDC_PLAN_SUMMARY + line));
                if (!label->text().isEmpty()) {
                    person.summary.push_back(label->text().toStdString());
                }
            }
            for (int row = 0; row < plan.plan.GetItemCount(); ++row) {
                std::vector<std::string> cells;
                for (int column = 0; column < plan.plan.GetColumnCount(); ++column) {
                    cells.push_back(plan.plan.GetItemText(row, column));
                }
                person.rows.push_back(cells);
                person.marked.push_back(plan.plan.IsItemMarked(row));
                person.tooltips.push_back(plan.plan.GetItemToolTip(row));
            }
            // The check box is worked before the closing button, as the choice has to be made
            // while the dialog is still open.
            if (person.storePersistently) {
                QTest::mouseClick(QtDlgItem(shown, IDC_PLAN_PERSISTENT), Qt::LeftButton);
            }
            QTest::mouseClick(QtDlgItem(shown, person.confirm ? IDOK : IDCANCEL), Qt::LeftButton);
        });
        const ScopedMessageBoxPresenter boxes([this](const std::string& text, unsigned, unsigned) {
            messages_.push_back(text);
            return IDOK;
        });
        return PrepareAdopt(owner_, operations::Host{host_, std::nullopt}, settings_);
    }

    std::size_t StaticAddressCommands() const {
        // Both iterators come from this one local copy, so they belong to the same sequence even
        // if further datagrams arrive.
        const auto received = device_.Received();
        return static_cast<std::size_t>(std::count_if(received.begin(), received.end(), IsStaticAddress));
    }

    doubles::GvcpDeviceDouble device_;
    CAboutDlg owner_;
    operations::AdoptSettings settings_;
    std::vector<platform::Ipv4Interface> host_{
        {"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000, true, true, true, true}};
    std::optional<hostnet::LinkProbeFailure> probeFailure_;
    std::vector<std::vector<platform::InterfaceIndex>> opened_;
    std::vector<std::string> messages_;
};

TEST_F(AdoptFromTheWindow, ThePlanIsShownAsATableAndCancelSendsNothingMore) {
    device_.SetPlan({PlannedAnswer(), PlannedAnswer().Showing(Camera(2, 0x7F000001)),
                     PlannedAnswer().Showing(Camera(3, 0x7F00000A))});
    Operator person;
    EXPECT_FALSE(Prepare(person).has_value());

    ASSERT_TRUE(person.planShown);
    EXPECT_EQ(person.rows,
              (std::vector<std::vector<std::string>>{
                  {"00:1A:2B:3C:4D:5E", "KX-200", "lo", "192.168.0.10", "127.128.0.0",
                   "outside the subnet of lo, 127.0.0.0/8", "not asked"},
                  {"02:00:5E:10:00:02", "KX-2", "lo", "127.0.0.1", "127.128.0.1",
                   "the address of this computer", "not asked"}}));
    EXPECT_EQ(person.marked, (std::vector<bool>{false, false}));
    EXPECT_EQ(person.summary, (std::vector<std::string>{
                                  "2 cameras to move, 1 camera already usable.",
                                  "Found by a scan and ARP probes; nothing has been changed yet."}));
    EXPECT_EQ(person.tooltips[0], "Moves because its address is outside the subnet of lo, "
                                  "127.0.0.0/8. In use: its address cannot be reached before the "
                                  "move, so nobody could be asked");
    EXPECT_EQ(opened_, (std::vector<std::vector<platform::InterfaceIndex>>{{host_[0].index}}));
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(device_.WaitForReceived(2, 100ms));  // the scan alone
    EXPECT_EQ(StaticAddressCommands(), 0u);
}

TEST_F(AdoptFromTheWindow, ConfirmedTheWorkMovesThePlannedCameraAndScansToCheck) {
    Operator person;
    person.confirm = true;
    const std::optional<ActionWork> work = Prepare(person);
    ASSERT_TRUE(work.has_value());
    EXPECT_EQ(device_.Received().size(), 1u);  // nothing sent before the work runs

    const ActionReport report = (*work)(operations::Steering{});
    // The double keeps its address: the command is taken, but the camera is seen where it was.
    EXPECT_EQ(report.text, "00:1A:2B:3C:4D:5E took the command to move to 127.128.0.0, but does "
                           "not answer there; it answers at 192.168.0.10\n");
    EXPECT_TRUE(report.failed);
    EXPECT_TRUE(report.changedCameras);
    const auto received = device_.Received();
    ASSERT_EQ(received.size(), 3u);  // the plan's scan, the static address, the check scan
    // Offsets count from the start of the datagram, header included: the MAC at 10 to 15, the new
    // address at 28 to 31, the mask at 44 to 47. The mask sent is that of lo.
    const doubles::Bytes& sent = received[1].bytes;
    ASSERT_TRUE(IsStaticAddress(received[1]));
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(doubles::Bytes(sent.begin() + 10, sent.begin() + 16),
              (doubles::Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 28, sent.begin() + 32), (doubles::Bytes{127, 128, 0, 0}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 44, sent.begin() + 48), (doubles::Bytes{255, 0, 0, 0}));
}

TEST_F(AdoptFromTheWindow, StoppedAfterTheFirstCameraSaysWhichWasChangedAndSendsNothingMore) {
    device_.SetPlan({PlannedAnswer(), PlannedAnswer().Showing(Camera(2, 0x0A000005))});
    // With one set at a time the second camera has not had its turn when the stop is seen; in
    // parallel its command could already be out.
    settings_.parallelSets = 1;
    Operator person;
    person.confirm = true;
    person.storePersistently = true;
    const std::optional<ActionWork> work = Prepare(person);
    ASSERT_TRUE(work.has_value());
    ASSERT_EQ(person.rows.size(), 2u);

    operations::Steering steering;
    // Turns true once the double has received one static address command, which puts the stop
    // after the first camera and before the second.
    steering.stopRequested = [this] { return StaticAddressCommands() > 0; };
    const ActionReport report = (*work)(steering);

    EXPECT_EQ(report.text,
              "00:1A:2B:3C:4D:5E moved from 192.168.0.10 to 127.128.0.0 (stopped before a scan "
              "could check it)\n"
              "02:00:5E:10:00:02 not moved: stopped before its turn\n"
              "Stopped: nothing more was sent; already changed: 00:1A:2B:3C:4D:5E.\n");
    EXPECT_TRUE(report.failed);
    EXPECT_TRUE(report.changedCameras);
    // The plan's scan and one static address make two datagrams; a check scan or a second move
    // would be the third.
    EXPECT_FALSE(device_.WaitForReceived(3, 100ms));
    EXPECT_EQ(StaticAddressCommands(), 1u);
}

TEST_F(AdoptFromTheWindow, NothingToAdoptIsSaidAndNoPlanShown) {
    device_.SetPlan({PlannedAnswer().Showing(Camera(1, 0x7F00000A))});
    Operator person;
    EXPECT_FALSE(Prepare(person).has_value());
    EXPECT_FALSE(person.planShown);
    EXPECT_EQ(messages_, std::vector<std::string>{
                             "Nothing to adopt: 1 camera answered, and its address is usable."});
}

TEST_F(AdoptFromTheWindow, CancelDuringTheSearchEndsItWithoutAWord) {
    // With a wait of 30 seconds the search is still running when the hook clicks Cancel, so the
    // empty result comes from the cancel and not from a finished scan.
    settings_.scanWait = 30000ms;
    Operator person;
    person.cancelTheWait = true;
    EXPECT_FALSE(Prepare(person).has_value());
    EXPECT_FALSE(person.planShown);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(StaticAddressCommands(), 0u);
}

TEST_F(AdoptFromTheWindow, WithoutTheRightToProbeThePlanIsMadeWithoutAndSaysSo) {
    // A refused opening does not end the preparation: the plan is still shown, with the new
    // address flagged as not probed and the summary saying why.
    probeFailure_ = hostnet::LinkProbeFailure{host_[0].index, platform::SystemStatus::Failure(EPERM),
                                              false, false};
    Operator person;
    EXPECT_FALSE(Prepare(person).has_value());
    ASSERT_TRUE(person.planShown);
    ASSERT_EQ(person.rows.size(), 1u);
    EXPECT_EQ(person.rows[0][4], "127.128.0.0 (not probed)");
    EXPECT_EQ(person.summary,
              (std::vector<std::string>{
                  "1 camera to move.", "Found by a scan; nothing has been changed yet.",
                  "The new addresses were not probed: the program may not send raw frames (it "
                  "needs CAP_NET_RAW).",
                  "A device that is no camera may hold one of them."}));
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(device_.WaitForReceived(2, 100ms));  // the scan alone
}

}  // namespace
}  // namespace ui

// The window that lists every camera, driven as an operator would (real widgets, offscreen)
// against a device double on loopback: the discovery "broadcast" goes to 127.0.0.1, where the
// double answers with as many cameras as its plan holds.
#include "platform/dialog/file_dialog.h"
#include "platform/dialog/ip_address_edit.h"
#include "platform/dialog/list_ctrl.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/qt_handles.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/ui/camera_window_doubles.h"
#include "tests/support/run_until.h"
#include "ui/camera_list_dlg.h"
#include "platform/dialog/string_table.h"
#include "ui/camera_values_resource.h"
#include "ui/plan_dlg.h"
#include "ui/resource.h"
#include "ui/string_table.h"
#include "ui/vantrel_dlg.h"
#include "ui/wait_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using testsupport::WindowCamera;

// Gives the MAC in the colon form that the list's MAC column shows, so the result serves both as
// the key for RowOf and as the start of the expected report texts.
std::string MacOf(const doubles::DeviceIdentity& identity) {
    return gvcp::FormatMacAddress(gvcp::MacAddress(identity.mac), ":");
}

// One planned answer for each camera, in the given order, so a single double on loopback looks
// like several cameras to one discovery. Showing puts the camera's identity in the answer in place
// of the double's own.
std::vector<doubles::PlannedAnswer> Answering(const std::vector<doubles::DeviceIdentity>& cameras) {
    std::vector<doubles::PlannedAnswer> plan;
    for (const doubles::DeviceIdentity& camera : cameras) {
        plan.push_back(doubles::PlannedAnswer{}.Showing(camera));
    }
    return plan;
}

// The camera that the register commands reach: the double itself, at 127.0.0.1.
const doubles::DeviceIdentity kReachable = WindowCamera(0x01, doubles::kLoopback);

// A message box the window put up, as the presenter in Boxes recorded it. The type is kept so that
// a test can tell a question from a plain notice.
struct Box {
    std::string text;
    unsigned type;
};

// The members' order matters: device_ and the semaphores are declared before window_, so the
// window is destroyed while everything its environment refers to is still alive. list_ comes after
// window_ and goes before it.
class CameraListTest : public testing::Test {
protected:
    // The options come in through the constructor because the double is built from them once. A
    // derived fixture with other device features passes its own, as CameraWithDiscoveryAckDelay
    // does.
    explicit CameraListTest(doubles::DeviceDoubleOptions options = Options()) : device_(std::move(options)) {}

    // Static, because it runs as a default argument before the fixture exists. The plan starts
    // empty; Open fills it before it creates the window.
    static doubles::DeviceDoubleOptions Options() {
        doubles::DeviceDoubleOptions options;
        options.identity = kReachable;
        options.plan = {};
        return options;
    }

    // The query callback captures this fixture, so a window made with this environment must not
    // outlive it. The tests of the main dialog use it too, both for the channel and for the list
    // that the main dialog opens.
    ui::CameraWindowEnvironment Environment() {
        ui::CameraWindowEnvironment environment;
        environment.channel.destinationPort = device_.Port();
        environment.channel.broadcastAddress = device_.Address();
        environment.queryInterfaces = [this] {
            // The exchange reads and clears the flag in one step, so one refresh holds and the one
            // that follows it passes straight through. The test thread blocks on queryHeld_, so
            // this callback has to run on another thread.
            if (holdNextQuery_.exchange(false)) {
                queryHeld_.release();
                releaseQuery_.acquire();
            }
            return platform::Ipv4InterfaceQuery{host_, {}};
        };
        // Three tries of 100 ms give a register command 300 ms in all. The test with the late
        // camera delays its acknowledges by just that much, so the two places must be changed
        // together.
        environment.registerTryWindow = 100ms;
        environment.registerTries = 3;
        // A refresh listens for one second. The fixture with the discovery acknowledge delay uses
        // 1500 ms so that its camera falls outside this wait.
        environment.refreshWait = 1000ms;
        // Next to no pause between automatic refreshes, so the test that counts them does not have
        // to sit out a real period.
        environment.autoRefreshPeriod = 1ms;
        environment.setWait = 300ms;
        // Every address asked about is free: nothing is asked of a real link.
        environment.openLinkProbes =
            [](const std::vector<platform::InterfaceIndex>&,
               const std::function<bool()>&) -> operations::LinkProbeOpening {
            return operations::LinkProber(
                [](platform::InterfaceIndex, std::span<const platform::Ipv4Value>) {
                    return hostnet::ProbeResult{};
                });
        };
        return environment;
    }

    // The plan goes in before Create because creating the window starts its first refresh. On
    // return that refresh has ended, so a test can read the rows at once and count later
    // discoveries from a settled number.
    void Open(const std::vector<doubles::DeviceIdentity>& cameras) {
        device_.SetPlan(Answering(cameras));
        window_ = std::make_unique<CCameraListDlg>(Environment());
        // A fatal assertion inside a helper leaves the helper alone, not the test that called it.
        // The lines below are skipped, and list_ stays unattached.
        ASSERT_TRUE(window_->Create());
        list_.Attach(window_->GetDlgItem(IDC_CAMERA_LIST));
        RunUntil([this] { return !window_->Refreshing(); });
    }

    // Counts on the click having set Refreshing() before it returns; otherwise the wait would end
    // at once and the test would read the old rows. The button is disabled while a refresh runs,
    // so call this with none under way.
    void Refresh() {
        QTest::mouseClick(QtDlgItem(*window_, IDC_CAMERA_REFRESH), Qt::LeftButton);
        RunUntil([this] { return !window_->Refreshing(); });
    }

    // Returns -1 when no row has that MAC, which the tests use to show that a camera has left the
    // list. Look the row up again after a refresh, since rows may come, go or move.
    int RowOf(const std::string& mac) const {
        return testsupport::RowWith(list_, ui::kMacColumn, mac);
    }

    // Texts from top to bottom as the list stands, so comparing the result checks the order of the
    // rows as well as their content.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int row = 0; row < list_.GetItemCount(); ++row) {
            texts.push_back(list_.GetItemText(row, column));
        }
        return texts;
    }

    // The actions work on the selected rows, so this comes before the click on an action's button.
    // State and mask are both LVIS_SELECTED, so no other state bit of the row is touched.
    void Select(const std::string& mac) {
        const int row = RowOf(mac);
        ASSERT_GE(row, 0) << mac;
        list_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    // The click is delivered before this returns, along with any modal dialog or message box that
    // the handler opens. Hence the hooks and presenters must be in place first. Work that the
    // handler starts goes on afterwards and needs RunUntil.
    void Click(int id) { QTest::mouseClick(QtDlgItem(*window_, id), Qt::LeftButton); }

    // Every box is answered at once: a question with `answer`, the others with OK.
    ScopedMessageBoxPresenter Boxes(int answer = IDOK) {
        // Each box is recorded in boxes_ before it is answered. The returned object has to be kept
        // in a local variable for as long as boxes may appear, since the presenter is in place
        // only during its lifetime.
        return ScopedMessageBoxPresenter([this, answer](const std::string& text, unsigned type, unsigned) {
            boxes_.push_back({text, type});
            // The whole type is compared, so a question gets the chosen answer when its type is
            // exactly MB_OKCANCEL with no icon flag added. With Boxes(IDCANCEL) a notice is still
            // answered OK.
            return type == MB_OKCANCEL ? answer : IDOK;
        });
    }

    // Counts what reached the double, not what the window says it sent. Open has already caused a
    // discovery, so tests of later refreshes take the count first and compare the difference.
    std::size_t Sent(gvcp::MessageCode code) const { return testsupport::Received(device_, code); }

    // Declared first and therefore destroyed last: the port and address handed out by Environment
    // stay served until the window is gone.
    doubles::GvcpDeviceDouble device_;
    std::vector<platform::Ipv4Interface> host_ = testsupport::CameraWindowHost();
    // Set, the next refresh holds at its start, says so on queryHeld_ and goes on once
    // releaseQuery_ is released.
    std::atomic<bool> holdNextQuery_{false};
    // Both semaphores start at zero, so each acquire waits for its release: queryHeld_ tells the
    // test that the refresh has begun, releaseQuery_ lets that refresh go on.
    std::binary_semaphore queryHeld_{0};
    std::binary_semaphore releaseQuery_{0};
    std::unique_ptr<CCameraListDlg> window_;
    CListCtrl list_;
    std::vector<Box> boxes_;
};

// The cameras after the first are there to cause the mark, such as a second holder of the same
// address. Marks and advice are searched for as pieces, so the full wording may hold more.
struct MarkCase {
    const char* name;
    std::vector<doubles::DeviceIdentity> cameras;  // the first is the one looked at
    const char* marks;   // a piece of its marks column
    const char* advice;  // a piece of its tooltip
};

class CameraListMarks : public CameraListTest, public testing::WithParamInterface<MarkCase> {};

TEST_P(CameraListMarks, RowStandsOutWithItsMarkAndTooltip) {
    Open(GetParam().cameras);
    // In the SharedMac case two rows carry this MAC. Either will do, because the mark and the
    // advice concern both.
    const int row = RowOf(MacOf(GetParam().cameras.front()));
    ASSERT_GE(row, 0);
    // Cameras that share an address or a MAC must stay separate rows. Two answers merged into one
    // would give 1 here where 2 is expected.
    EXPECT_EQ(list_.GetItemCount(), static_cast<int>(GetParam().cameras.size()));
    EXPECT_TRUE(list_.IsItemMarked(row));
    EXPECT_NE(list_.GetItemText(row, ui::kMarksColumn).find(GetParam().marks), std::string::npos)
        << list_.GetItemText(row, ui::kMarksColumn);
    EXPECT_NE(list_.GetItemToolTip(row).find(GetParam().advice), std::string::npos)
        << list_.GetItemToolTip(row);
}

INSTANTIATE_TEST_SUITE_P(
    EachMark, CameraListMarks,
    testing::Values(
        MarkCase{"OffSubnet", {WindowCamera(2, 0xC0A8000A, 0xFFFFFF00)}, "off-subnet",
                 "Give it an address in that subnet"},
        MarkCase{"HostOutsideMask", {WindowCamera(3, 0x7F000005, 0xFFFFFFFF)}, "host outside mask",
                 "a mask that takes"},
        MarkCase{"DuplicateAddress", {WindowCamera(4, 0x7F000007), WindowCamera(5, 0x7F000007)},
                 "duplicate IP", "Give one of them another address"},
        MarkCase{"SharedMac", {WindowCamera(6, 0x7F000008), WindowCamera(6, 0x7F000009)}, "shared MAC",
                 "Only one of them may keep it"},
        MarkCase{"NoAddress", {WindowCamera(7, 0)}, "no address", "answered from 0.0.0.0"},
        MarkCase{"LinkLocal", {WindowCamera(8, 0xA9FE0101, 0xFFFF0000)}, "link-local",
                 "Store a persistent address"}),
    testsupport::CaseName{});

// The counterpart of the marks suite: a camera with nothing wrong must not be marked, or a mark
// would tell the operator nothing. The status also checks the singular form for a count of one.
TEST_F(CameraListTest, CameraInTheSubnetIsListedUnmarkedWithEveryColumn) {
    Open({kReachable});
    ASSERT_EQ(list_.GetItemCount(), 1);
    EXPECT_EQ(list_.GetItemText(0, ui::kInterfacesColumn), "lo");
    EXPECT_EQ(list_.GetItemText(0, ui::kIpColumn), "127.0.0.1");
    EXPECT_EQ(list_.GetItemText(0, ui::kManufacturerColumn), "Kestrel Optics");
    EXPECT_EQ(list_.GetItemText(0, ui::kSerialColumn), "SN-1");
    EXPECT_FALSE(list_.IsItemMarked(0));
    EXPECT_EQ(window_->GetDlgItemText(IDC_CAMERA_STATUS), "1 camera.");
}

TEST_F(CameraListTest, SortsByAddressAsNumbersAndFiltersWithoutRegardToCase) {
    Open({WindowCamera(2, 0x7F00000A), WindowCamera(3, 0x7F000009), WindowCamera(4, 0x7F000064)});
    QHeaderView* header = static_cast<QTreeWidget*>(QtDlgItem(*window_, IDC_CAMERA_LIST))->header();
    // The header's viewport takes the mouse events, not the header itself. The section's position
    // is asked for rather than worked out from widths, so the click lands in the IP column even
    // when the list is scrolled sideways.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(ui::kIpColumn) + 5, header->height() / 2));
    const std::vector<std::string> ascending{"127.0.0.9", "127.0.0.10", "127.0.0.100"};
    EXPECT_EQ(Column(ui::kIpColumn), ascending);

    // Typed in lower case to show that case is ignored. It picks out the camera made with number
    // 3, at 127.0.0.9.
    QTest::keyClicks(QtDlgItem(*window_, IDC_CAMERA_FILTER), "kx-3");
    QTest::keyClick(QtDlgItem(*window_, IDC_CAMERA_FILTER), Qt::Key_Return);
    EXPECT_TRUE(window_->Refreshing()) << "Enter presses Refresh";
    RunUntil([this] { return !window_->Refreshing(); });
    // Enter in a dialog would normally press its default button and could close it. Here the
    // window has to survive the key.
    EXPECT_TRUE(window_->IsWindowVisible());
    EXPECT_EQ(Column(ui::kIpColumn), std::vector<std::string>{"127.0.0.9"});
    // The first number counts the cameras found, the second the rows that pass the filter, so a
    // filter never hides the fact that more cameras answered.
    EXPECT_EQ(window_->GetDlgItemText(IDC_CAMERA_STATUS), "3 cameras, 1 shown.");

    static_cast<QLineEdit*>(QtDlgItem(*window_, IDC_CAMERA_FILTER))->clear();
    Refresh();
    EXPECT_EQ(Column(ui::kIpColumn), ascending) << "the order outlives a refresh";
}

TEST_F(CameraListTest, RefreshShowsWhatAppearedAndWhatVanishedUntilTheNextRefresh) {
    const doubles::DeviceIdentity kept = WindowCamera(2, 0x7F000002);
    const doubles::DeviceIdentity gone = WindowCamera(3, 0x7F000003);
    const doubles::DeviceIdentity added = WindowCamera(4, 0x7F000004);
    Open({kept, gone});
    // Changing the plan between two refreshes is what makes a camera appear or vanish: the next
    // discovery is answered by kept and added, while gone stays silent.
    device_.SetPlan(Answering({kept, added}));
    Refresh();
    // Three rows from two answers: the camera that no longer answers is held for one refresh so
    // that the operator can see it went.
    ASSERT_EQ(list_.GetItemCount(), 3);
    EXPECT_EQ(list_.GetItemText(RowOf(MacOf(kept)), ui::kMarksColumn), "");
    EXPECT_EQ(list_.GetItemText(RowOf(MacOf(added)), ui::kMarksColumn), "new");
    EXPECT_EQ(list_.GetItemText(RowOf(MacOf(gone)), ui::kMarksColumn), "vanished");
    EXPECT_TRUE(list_.IsItemMarked(RowOf(MacOf(gone))));

    // The same plan again. The comparison is with the refresh just before, so added is no longer
    // new, and gone, which was missing already, is dropped.
    Refresh();
    EXPECT_EQ(list_.GetItemCount(), 2);
    EXPECT_EQ(RowOf(MacOf(gone)), -1);
    EXPECT_EQ(list_.GetItemText(RowOf(MacOf(added)), ui::kMarksColumn), "");
}

TEST_F(CameraListTest, AutomaticRefreshRunsWhileTickedAndStopsWhenCleared) {
    Open({kReachable});
    const std::size_t first = Sent(gvcp::MessageCode::DiscoveryCommand);
    Click(IDC_AUTO_REFRESH);
    // At least two more, not exactly two: with a 1 ms period a further discovery can go out
    // between two looks at the count.
    RunUntil([&] { return Sent(gvcp::MessageCode::DiscoveryCommand) >= first + 2; });
    Click(IDC_AUTO_REFRESH);
    // Clearing the tick does not cut off a refresh that is already running. The count is taken
    // after it ends, or its discovery would be mistaken for a new one.
    RunUntil([this] { return !window_->Refreshing(); });
    const std::size_t stopped = Sent(gvcp::MessageCode::DiscoveryCommand);
    // One more refresh of its own runs to its end: nothing starts after it.
    Refresh();
    // Exactly one more, the refresh asked for by hand. An automatic refresh still pending would
    // have raised the count further.
    EXPECT_EQ(Sent(gvcp::MessageCode::DiscoveryCommand), stopped + 1);
}

TEST_F(CameraListTest, ARefreshAskedForWhileOneRunsFollowsItOnce) {
    Open({kReachable});
    Select(MacOf(kReachable));
    const auto boxes = Boxes(IDOK);
    const std::size_t discoveries = Sent(gvcp::MessageCode::DiscoveryCommand);
    // Set before the click, because the refresh reads the flag as soon as it asks for the
    // interfaces.
    holdNextQuery_ = true;
    Click(IDC_CAMERA_REFRESH);
    // Blocks until the refresh is inside its interface query. From here on it is certainly running
    // and stays so until the release below, so the test does not depend on timing.
    queryHeld_.acquire();
    // A reset changes the cameras, so its end asks for a refresh while this one runs.
    Click(IDC_RESET);
    RunUntil([this] { return !window_->Working(); });
    // The work has ended but the held refresh has not, so the request made at the end of the reset
    // has to wait its turn.
    EXPECT_TRUE(window_->Refreshing());
    EXPECT_FALSE(window_->IsDlgItemEnabled(IDC_CAMERA_REFRESH));
    releaseQuery_.release();
    // Refreshing() has to stay true from the held refresh into the one that follows. If it dropped
    // in between, this wait could end with one discovery still to come.
    RunUntil([this] { return !window_->Refreshing(); });
    // Two in all: the held refresh sends its own once released, and the request made meanwhile
    // adds one more.
    EXPECT_EQ(Sent(gvcp::MessageCode::DiscoveryCommand), discoveries + 2);
    EXPECT_TRUE(window_->IsDlgItemEnabled(IDC_CAMERA_REFRESH));
    EXPECT_EQ(window_->GetDlgItemText(IDC_CAMERA_STATUS), "1 camera.");
}

TEST_F(CameraListTest, ResetIsSentToTheConfirmedCamerasAndTheListRefreshed) {
    Open({kReachable, WindowCamera(2, 0x7F000002)});
    Select(MacOf(kReachable));
    const auto boxes = Boxes(IDOK);
    const std::size_t discoveries = Sent(gvcp::MessageCode::DiscoveryCommand);
    Click(IDC_RESET);
    // Waits for the report box as well as the end of the work, since the boxes are what the test
    // reads next: first the question, then the report.
    RunUntil([this] { return !window_->Working() && boxes_.size() == 2; });
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_NE(boxes_[0].text.find(MacOf(kReachable)), std::string::npos) << boxes_[0].text;
    EXPECT_EQ(boxes_[0].text.find("00:1A:2B:3C:4D:02"), std::string::npos) << "not selected";
    EXPECT_EQ(boxes_[1].text, MacOf(kReachable) + ": reset sent; it restarts its IP configuration\n");
    // The double receives one static-address command although two cameras are listed, so the
    // camera that was not selected is left alone.
    EXPECT_EQ(Sent(gvcp::MessageCode::StaticAddressCommand), 1u);
    RunUntil([this] { return !window_->Refreshing(); });
    // The refresh that follows the work is the window's own doing; the test never presses the
    // button.
    EXPECT_EQ(Sent(gvcp::MessageCode::DiscoveryCommand), discoveries + 1);
}

// With nothing selected the window shows a notice and asks no question. With a selection it asks,
// and Boxes answers Cancel. Two boxes in total therefore also show that no report followed.
TEST_F(CameraListTest, ResetRefusedOrWithoutSelectionSendsNothing) {
    Open({kReachable});
    const auto boxes = Boxes(IDCANCEL);
    Click(IDC_RESET);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Select the cameras to reset first.");
    Select(MacOf(kReachable));
    Click(IDC_RESET);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].type, MB_OKCANCEL);
    EXPECT_FALSE(window_->Working());
    EXPECT_EQ(Sent(gvcp::MessageCode::StaticAddressCommand), 0u);
}

TEST_F(CameraListTest, StoreDhcpWritesTheCameraUnderControlAndSaysSo) {
    Open({kReachable});
    Select(MacOf(kReachable));
    const auto boxes = Boxes(IDOK);
    Click(IDC_STORE_DHCP);
    // Read straight after the click, before RunUntil waits for the end, so these two checks see
    // the buttons as they are during the work.
    EXPECT_FALSE(window_->IsDlgItemEnabled(IDC_RESET)) << "one work at a time";
    EXPECT_TRUE(window_->IsDlgItemEnabled(IDC_WORK_CANCEL));
    RunUntil([this] { return !window_->Working(); });
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].text, MacOf(kReachable) +
                                  ": DHCP (link-local as fallback) stored, read back; the camera "
                                  "uses it from its next start\n");
    // Looks into the double's own storage, so the test does not rest on the report text alone.
    EXPECT_EQ(device_.Stored().ipConfiguration, 0x6u);
    // Writing needs control of the camera, and control kept after the work would shut out other
    // applications.
    EXPECT_FALSE(device_.Controller().has_value()) << "control given back";
    EXPECT_TRUE(window_->IsDlgItemEnabled(IDC_RESET));
    EXPECT_FALSE(window_->IsDlgItemEnabled(IDC_WORK_CANCEL));
}

TEST_F(CameraListTest, StoreLinkLocalRefusedForACameraNoInterfaceReaches) {
    const doubles::DeviceIdentity offSubnet = WindowCamera(1, 0x0A000005, 0xFFFFFF00);  // 10.0.0.5
    Open({offSubnet});
    Select(MacOf(offSubnet));
    // Taken after Open and before the click, so the comparison at the end covers the action alone.
    const doubles::StoredConfiguration before = device_.Stored();
    const auto boxes = Boxes(IDOK);
    Click(IDC_STORE_LINK_LOCAL);
    RunUntil([this] { return !window_->Working(); });
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].text, MacOf(offSubnet) +
                                  ": not stored: its address is in the subnet of no interface of "
                                  "this computer: give it an address there first.\n");
    EXPECT_EQ(device_.Stored(), before);
    EXPECT_EQ(Sent(gvcp::MessageCode::WriteRegisterCommand), 0u);
}

// The fields fall in two groups: a case with a dialog template ignores saveFile and filter, and a
// case with dialog 0 is judged by them instead.
struct ButtonCase {
    const char* name;
    int button;
    unsigned dialog;       // the template of the unit's first dialog; 0: a file dialog
    bool saveFile;         // a file dialog that saves
    const char* filter;    // the file dialog's first filter
    bool confirm;          // the dialog answered OK (a name typed), the file given
    const char* report;    // a piece of the last message box; none: no box
    platform::Ipv4Value ip = doubles::kLoopback;  // of the camera selected
};

// The temporary directory belongs to the fixture, so an exported file lasts for the whole test and
// is removed with it.
class CameraListButtons : public CameraListTest, public testing::WithParamInterface<ButtonCase> {
protected:
    std::filesystem::path PathIn(const char* name) const {
        return std::filesystem::path(directory_.path().toStdString()) / name;
    }

    QTemporaryDir directory_;
};

TEST_P(CameraListButtons, OpensItsDialogOverTheWindowAndShowsWhatItDid) {
    const ButtonCase& row = GetParam();
    Open({WindowCamera(1, row.ip)});
    // The MAC comes from the number given to WindowCamera and not from the address. The camera
    // made with number 1 is therefore found under kReachable's MAC even when the case gives it
    // another address.
    Select(MacOf(kReachable));
    const auto boxes = Boxes(IDOK);
    std::vector<unsigned> shown;
    bool overTheWindow = false;
    const ScopedModalHook hook([&](CDialog& dialog) {
        // Only the first dialog is checked for its parent, because a button may open further ones
        // later.
        if (shown.empty()) {
            overTheWindow = QtWindow(dialog)->parentWidget() == QtWindow(*window_);
        }
        shown.push_back(dialog.Template().id);
        if (dialog.Template().id == IDD_WAIT) {
            return;  // it ends once the scan behind it has
        }
        // Among the cases that confirm, Name is the one that opens a dialog, and it has the name
        // field. A new confirming case with another dialog would need its own input here.
        if (row.confirm) {
            static_cast<QLineEdit*>(QtDlgItem(dialog, IDC_VALUE_NAME))->setText("Cell 7");
        }
        QTest::mouseClick(QtDlgItem(dialog, row.confirm ? IDOK : IDCANCEL), Qt::LeftButton);
    });
    std::vector<FileDialogRequest> asked;
    const ScopedFileDialogPresenter files([&](const FileDialogRequest& request) {
        asked.push_back(request);
        // The name is given without an extension, and nullopt stands for a cancelled file dialog.
        return row.confirm ? std::optional<std::filesystem::path>(PathIn("cameras")) : std::nullopt;
    });
    Click(row.button);
    RunUntil([this] { return !window_->Working(); });

    if (row.dialog != 0) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), row.dialog);
        EXPECT_TRUE(overTheWindow);
    } else {
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].owner, window_.get());
        EXPECT_EQ(asked[0].open, !row.saveFile);
        EXPECT_EQ(asked[0].filters.front().description, row.filter);
    }
    if (row.report == nullptr) {
        // The text after << is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;
    } else {
        ASSERT_FALSE(boxes_.empty());
        EXPECT_NE(boxes_.back().text.find(row.report), std::string::npos) << boxes_.back().text;
    }
    // Applies to every button in the suite: opening a dialog and cancelling it, storing a name or
    // exporting must not send a static-address command.
    EXPECT_EQ(Sent(gvcp::MessageCode::StaticAddressCommand), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EachButton, CameraListButtons,
    testing::Values(
        ButtonCase{"SetAddress", IDC_SET_ADDRESS, IDD_SET_ADDRESS, false, "", false, nullptr},
        ButtonCase{"StoreAddress", IDC_STORE_ADDRESS, IDD_PERSISTENT_ADDRESS, false, "", false,
                   nullptr},
        ButtonCase{"Name", IDC_SET_NAME, IDD_CAMERA_NAME, false, "", true,
                   ": name \"Cell 7\" stored, read back."},
        ButtonCase{"Adopt", IDC_ADOPT, IDD_WAIT, false, "", false, "Nothing to adopt"},
        ButtonCase{"ImportCsv", IDC_IMPORT_CSV, 0, false, "CSV files (*.csv)", false, nullptr},
        // A loopback address is no row of a file to set from.
        ButtonCase{"ExportCsv", IDC_EXPORT_CSV, 0, true, "CSV files (*.csv)", true,
                   "Exported 1 camera to ", 0xC6336405},
        ButtonCase{"ExportJson", IDC_EXPORT_JSON, 0, true, "JSON files (*.json)", true,
                   "Exported 1 camera to "}),
    testsupport::CaseName{});

TEST_F(CameraListTest, ExportJsonWritesTheListAsTheScanDocument) {
    Open({kReachable, WindowCamera(2, 0x7F000002)});
    QTemporaryDir directory;
    const std::filesystem::path path =
        std::filesystem::path(directory.path().toStdString()) / "cameras.json";
    const ScopedFileDialogPresenter files(
        [&](const FileDialogRequest&) { return std::optional<std::filesystem::path>(path); });
    const auto boxes = Boxes();
    Click(IDC_EXPORT_JSON);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Exported 2 cameras to " + path.string() + ".");

    std::ifstream file(path);
    // A file that is empty or is not JSON makes parse throw, which fails the test. The same goes
    // for at() when a key is absent.
    const nlohmann::json document = nlohmann::json::parse(file);
    EXPECT_EQ(document.at("format_version"), 1);
    std::vector<std::string> macs;
    for (const nlohmann::json& camera : document.at("cameras")) {
        macs.push_back(camera.at("mac"));
    }
    // Sorted first, so the test fixes which cameras are in the document but not their order.
    std::sort(macs.begin(), macs.end());
    EXPECT_EQ(macs, (std::vector<std::string>{MacOf(kReachable), MacOf(WindowCamera(2, 0x7F000002))}));
}

// The parent directory does not exist, so opening the file for writing fails. The box must give
// the path and the system's reason, because the operator has no other sign that there is no file.
TEST_F(CameraListTest, ExportJsonSaysWhyTheFileCouldNotBeWritten) {
    Open({kReachable});
    const ScopedFileDialogPresenter files([](const FileDialogRequest&) {
        return std::optional<std::filesystem::path>("/nonexistent-directory/cameras.json");
    });
    const auto boxes = Boxes();
    Click(IDC_EXPORT_JSON);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "The list was not exported: /nonexistent-directory/cameras.json "
                              "could not be written (No such file or directory).");
}

// Two cameras of eth7's subnet, both shown by the double; the first is the double's own, which
// acknowledges a static-address command without moving.
const doubles::DeviceIdentity kFirst = WindowCamera(0x01, 0xC633640B, 0xFFFFFF00);   // 198.51.100.11
const doubles::DeviceIdentity kSecond = WindowCamera(0x02, 0xC633640C, 0xFFFFFF00);  // 198.51.100.12

// Runs an import from CSV text through to the end of its work and keeps what the plan dialog
// showed, so each test can judge the plan and the commands sent separately.
class CameraListAddressing : public CameraListTest {
protected:
    // Import CSV with `text` as its file; the plan, once shown, read and answered with `confirm`.
    void Import(const std::string& text, bool confirm) {
        const std::filesystem::path path = std::filesystem::path(directory_.path().toStdString()) / "cameras.csv";
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the window reads it.
        std::ofstream(path) << text;
        const ScopedFileDialogPresenter files(
            [&path](const FileDialogRequest&) { return std::optional<std::filesystem::path>(path); });
        const ScopedModalHook hook([this, confirm](CDialog& shown) {
            // Other dialogs, such as the wait dialog, also reach the hook and are left to end on
            // their own. The check also makes the cast below valid.
            if (shown.Template().id != IDD_PLAN) {
                return;
            }
            auto& plan = static_cast<CPlanDlg&>(shown);
            for (int row = 0; row < plan.plan.GetItemCount(); ++row) {
                // The last column holds the verdict on the row, such as "free" or "refused: held
                // by" and a MAC. It is copied now because the dialog is gone once Import returns.
                planChecks_.push_back(plan.plan.GetItemText(row, plan.plan.GetColumnCount() - 1));
            }
            planMayConfirm_ = shown.IsDlgItemEnabled(IDOK);
            // A refused plan has its OK disabled, and clicking that would leave the dialog open
            // and the test stuck. Cancel is pressed then, even when confirm is true.
            QTest::mouseClick(QtDlgItem(shown, confirm && planMayConfirm_ ? IDOK : IDCANCEL), Qt::LeftButton);
        });
        Click(IDC_IMPORT_CSV);
        RunUntil([this] { return !window_->Working(); });
    }

    QTemporaryDir directory_;
    std::vector<std::string> planChecks_;
    // Stays false if no plan is shown, so a test that expects true also proves that the plan
    // appeared.
    bool planMayConfirm_ = false;
};

TEST_F(CameraListAddressing, ImportGivingACameraAnotherListedCamerasAddressIsRefusedInThePlan) {
    Open({kFirst, kSecond});
    const auto boxes = Boxes();
    Import("mac,ip,mask\n" + MacOf(kFirst) + ",198.51.100.12,255.255.255.0\n", true);
    EXPECT_EQ(planChecks_, std::vector<std::string>{"refused: held by " + MacOf(kSecond)});
    EXPECT_FALSE(planMayConfirm_);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;
    EXPECT_EQ(Sent(gvcp::MessageCode::StaticAddressCommand), 0u);
}

TEST_F(CameraListAddressing, ImportCancelledAtItsPlanSendsNothing) {
    Open({kFirst, kSecond});
    const auto boxes = Boxes();
    Import("mac,ip,mask\n" + MacOf(kFirst) + ",198.51.100.20,255.255.255.0\n", false);
    EXPECT_EQ(planChecks_, std::vector<std::string>{"free"});
    EXPECT_TRUE(planMayConfirm_);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;
    EXPECT_EQ(Sent(gvcp::MessageCode::StaticAddressCommand), 0u);
}

TEST_F(CameraListAddressing, ImportOfACameraThatAcknowledgesWithoutMovingIsNotReportedDone) {
    Open({kFirst, kSecond});
    const auto boxes = Boxes();
    Import("mac,ip,mask\n" + MacOf(kFirst) + ",198.51.100.20,255.255.255.0\n", true);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Line 2: " + MacOf(kFirst) +
                                  ": acknowledged, but not seen at 198.51.100.20 / 255.255.255.0; seen at "
                                  "198.51.100.11 / 255.255.255.0 on lo.\n");
    EXPECT_EQ(Sent(gvcp::MessageCode::StaticAddressCommand), 1u);
}

TEST_F(CameraListAddressing, ImportOfACameraThatMovesIsDoneAndTheListShowsItThere) {
    Open({kReachable, kSecond});
    // The first answer has no Showing, so it carries the double's own identity and follows the
    // double when it takes a new address. An answer with Showing would repeat the old address for
    // ever. This is set after Open, so the list starts with the camera at 127.0.0.1.
    device_.SetPlan({doubles::PlannedAnswer{}, doubles::PlannedAnswer{}.Showing(kSecond)});
    device_.TakeAddresses(true);
    const auto boxes = Boxes();
    Import("mac,ip,mask\n" + MacOf(kReachable) + ",198.51.100.20,255.255.255.0\n", true);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Line 2: " + MacOf(kReachable) +
                                  ": done: now 198.51.100.20 / 255.255.255.0, gateway none, seen there.\n");
    // The end of the work and the refresh after it are separate. The row is read after both, or it
    // could still hold the old address.
    RunUntil([this] { return !window_->Refreshing(); });
    const int row = RowOf(MacOf(kReachable));
    ASSERT_GE(row, 0);
    EXPECT_EQ(list_.GetItemText(row, ui::kIpColumn), "198.51.100.20");
}

TEST_F(CameraListAddressing, SetAddressRefusesAListedCamerasAddressThenReportsACameraThatDidNotMove) {
    Open({kFirst, kSecond});
    Select(MacOf(kFirst));
    const auto boxes = Boxes();
    std::string refusal;
    // Runs while the dialog is open and goes through two attempts. The first OK is refused and
    // leaves the dialog up, so the same edit field can be filled again; the second OK closes it.
    const ScopedModalHook hook([&refusal](CDialog& shown) {
        auto* const ip = static_cast<IpAddressEdit*>(QtDlgItem(shown, IDC_VALUE_IP));
        ip->SetAddress(0xC633640C);  // 198.51.100.12, the second camera's
        QTest::mouseClick(QtDlgItem(shown, IDOK), Qt::LeftButton);
        // Read between the two attempts, while the refusal for the first address is still shown.
        refusal = shown.GetDlgItemText(IDC_VALUE_IP_REFUSAL);
        ip->SetAddress(0xC6336414);  // 198.51.100.20
        static_cast<IpAddressEdit*>(QtDlgItem(shown, IDC_VALUE_MASK))->SetAddress(0xFFFFFF00);
        QTest::mouseClick(QtDlgItem(shown, IDOK), Qt::LeftButton);
    });
    Click(IDC_SET_ADDRESS);
    RunUntil([this] { return !window_->Working(); });
    EXPECT_EQ(refusal, "198.51.100.12 is held by " + MacOf(kSecond) + " on lo (in the list).");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, MacOf(kFirst) +
                                  ": acknowledged, but not seen at 198.51.100.20 / 255.255.255.0; seen at "
                                  "198.51.100.11 / 255.255.255.0 on lo.\n");
    EXPECT_EQ(Sent(gvcp::MessageCode::StaticAddressCommand), 1u);
}

// A work of the test's own: one step reported, then it holds until a stop is asked for, and
// says how far it got.
ui::ActionWork HoldingWork(std::atomic<bool>& stopSeen) {
    // The flag is captured by reference and set from the work's thread, so it must be atomic and
    // must outlive the work. Each test that uses it waits for the work to end, or closes the
    // window, before its flag goes out of scope.
    return [&stopSeen](const operations::Steering& steering) {
        steering.Report({operations::Stage::Camera, 1, 3});
        while (!steering.StopRequested()) {
            std::this_thread::yield();
        }
        // Set after the loop has seen the stop and before the report is returned, so a true flag
        // means the work really noticed the request.
        stopSeen = true;
        return ui::ActionReport{true, false, "first camera changed; stopped before the second\n", {}};
    };
}

// The holding work started from the window, once its first step shows.
void StartHoldingWork(CCameraListDlg& window, std::atomic<bool>& stopSeen) {
    window.RunAction([&](CDialog&, const std::vector<operations::ScannedCamera>&) {
        return std::optional<ui::ActionWork>(HoldingWork(stopSeen));
    });
    // The text appears once the work has reported its step, which shows that it is running. A
    // Cancel or Close after this meets a work under way and not one still starting.
    RunUntil([&window] { return window.GetDlgItemText(IDC_WORK_TEXT) == "Camera: 1 of 3"; });
}

TEST_F(CameraListTest, WorkReportsItsProgressAndItsEnd) {
    Open({kReachable});
    const auto boxes = Boxes();
    std::atomic<bool> release{false};
    window_->RunAction([&](CDialog&, const std::vector<operations::ScannedCamera>& selected) {
        // RunAction hands over the selected cameras. Nothing was selected in this test, so the
        // list must be empty and the action must still run.
        EXPECT_TRUE(selected.empty());
        return std::optional<ui::ActionWork>([&](const operations::Steering& steering) {
            steering.Report({operations::Stage::Camera, 2, 4});
            // This work ignores stop requests and ends only through release, which lets the test
            // look at the window for as long as it needs. release is captured by reference, so the
            // test waits for the end before it returns.
            while (!release) {
                std::this_thread::yield();
            }
            return ui::ActionReport{false, false, "done with four\n", {}};
        });
    });
    RunUntil([this] { return window_->GetDlgItemText(IDC_WORK_TEXT) == "Camera: 2 of 4"; });
    CProgressCtrl progress;
    progress.Attach(window_->GetDlgItem(IDC_WORK_PROGRESS));
    // The bar's position is the step number itself: step 2 of 4 gives 2, not a percentage.
    EXPECT_EQ(progress.GetPos(), 2);
    EXPECT_FALSE(window_->IsDlgItemEnabled(IDC_CAMERA_REFRESH));
    release = true;
    RunUntil([this] { return !window_->Working(); });
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "done with four\n");
    EXPECT_TRUE(window_->IsDlgItemEnabled(IDC_CAMERA_REFRESH));
}

TEST_F(CameraListTest, CancelStopsTheWorkBeforeItsNextStepAndShowsWhatItDid) {
    Open({kReachable});
    const auto boxes = Boxes();
    std::atomic<bool> stopSeen{false};
    StartHoldingWork(*window_, stopSeen);
    Click(IDC_WORK_CANCEL);
    // Cancel only asks. The window says so at once and stays at work until the current step is
    // over, because a camera must not be left half changed.
    EXPECT_EQ(window_->GetDlgItemText(IDC_WORK_TEXT), "Stopping before the next camera...");
    RunUntil([this] { return !window_->Working(); });
    EXPECT_TRUE(stopSeen);
    ASSERT_EQ(boxes_.size(), 1u);
    // A stopped work still reports, so the operator learns which cameras were changed before the
    // stop.
    EXPECT_EQ(boxes_[0].text, "first camera changed; stopped before the second\n");
}

TEST_F(CameraListTest, ClosingDuringWorkStopsItAndWaitsForItsEnd) {
    Open({kReachable});
    const auto boxes = Boxes();
    std::atomic<bool> stopSeen{false};
    StartHoldingWork(*window_, stopSeen);
    // This click returns only when the work has ended and the window is destroyed, so the checks
    // below need no RunUntil. The C++ object is still held by window_, which is why it can be
    // asked about its state.
    Click(IDCANCEL);
    EXPECT_TRUE(stopSeen) << "the work ended before the window went";
    EXPECT_EQ(window_->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(window_->Working());
    // With the window gone there is nothing to show the report over, so it is dropped without a
    // box.
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(CameraListTest, AnActionThatGivesNoWorkLeavesTheWindowAsItWas) {
    Open({kReachable});
    // An empty optional is how an action says that it has nothing to run, for example after its
    // dialog was cancelled. The buttons must not be left as they are during work.
    window_->RunAction([](CDialog&, const std::vector<operations::ScannedCamera>&) {
        return std::optional<ui::ActionWork>();
    });
    EXPECT_FALSE(window_->Working());
    EXPECT_TRUE(window_->IsDlgItemEnabled(IDC_RESET));
    EXPECT_FALSE(window_->IsDlgItemEnabled(IDC_WORK_CANCEL));
}

// The window that lists every camera, open beside the main dialog; nullptr when none is.
QWidget* AllCamerasWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Hidden windows are passed over, so a closed window does not count as open. Qt still
        // calls a minimized window visible, which the reopening test relies on.
        if (window->isVisible() && window->windowTitle() == "Vantrel - All cameras") {
            return window;
        }
    }
    return nullptr;
}

// The two flags are the two ways to open the window, and each case sets one of them.
struct OpeningCase {
    const char* name;
    bool openAllCameras;    // as --all-cameras asks
    bool fromSystemMenu;    // the entry picked once the main dialog shows
};

class CameraListOpening : public CameraListTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(CameraListOpening, OpensBesideTheMainDialogAndGoesWithIt) {
    const ScopedStringTable strings(VantrelStringTable());
    device_.SetPlan(Answering({kReachable}));
    VantrelDlgEnvironment environment;
    // The main dialog and the list talk to the same double, so both find the same camera without
    // touching a real network.
    environment.channel = Environment().channel;
    environment.channel.replyWindow = 1000ms;
    environment.queryHostAddresses = [] {
        return ui::HostAddressAnswer{std::vector<platform::Ipv4Value>{0x7F000001u}};
    };
    environment.allCameras = Environment();
    environment.openAllCameras = GetParam().openAllCameras;
    bool mainStillOpen = false;
    bool reopenedSame = false;
    {
        // The inner block destroys the dialog at its closing brace, so the last check looks for
        // the list window after its owner is gone.
        CVantrelDlg dialog(std::move(environment));
        const ScopedModalHook hook([&](CDialog& shown) {
            if (GetParam().fromSystemMenu) {
                // Sends what a pick in the system menu sends. In the other case the window must
                // appear without it, from openAllCameras alone.
                shown.SendMessage(WM_SYSCOMMAND, IDM_ALLCAMERAS);
            }
            RunUntil([] { return AllCamerasWindow() != nullptr; });
            QWidget* const opened = AllCamerasWindow();
            opened->showMinimized();
            shown.SendMessage(WM_SYSCOMMAND, IDM_ALLCAMERAS);  // open already: the same, restored
            // Compares the pointers, so a second window opened in place of the first would be
            // noticed.
            reopenedSame = AllCamerasWindow() == opened && !opened->isMinimized();
            // Has to be read before EndDialog, which takes the main dialog down.
            mainStillOpen = shown.IsWindowVisible();
            shown.EndDialog(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_TRUE(mainStillOpen);
    EXPECT_TRUE(reopenedSame) << "picked again, the open window comes back restored";
    EXPECT_EQ(AllCamerasWindow(), nullptr) << "it goes with the main dialog";
}

// A camera that takes three register windows over every command, the discovery too, one
// command at a time: Name finds it, stores the name, and the refresh after it still lists it.
TEST_F(CameraListTest, NameStoresTheNameInACameraThatAnswersEveryCommandLate) {
    Open({kReachable});
    // Set after Open, so the first listing is quick and the delay applies from the action onwards.
    device_.SetPlan({doubles::PlannedAnswer{doubles::AnswerKind::Good, 300ms}.Showing(kReachable)});
    // The count is far above what the test sends, so every acknowledge is late. 300 ms is three
    // tries of 100 ms, the whole time a register command gets.
    device_.DelayRegisterAcks(1'000'000, 300ms);
    Select(MacOf(kReachable));
    const auto boxes = Boxes(IDOK);
    const ScopedModalHook hook([](CDialog& dialog) {
        static_cast<QLineEdit*>(QtDlgItem(dialog, IDC_VALUE_NAME))->setText("Cell 7");
        QTest::mouseClick(QtDlgItem(dialog, IDOK), Qt::LeftButton);
    });
    Click(IDC_SET_NAME);
    RunUntil([this] { return !window_->Working(); });
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().text, MacOf(kReachable) + ": name \"Cell 7\" stored, read back.\n");
    EXPECT_EQ(device_.Stored().userDefinedName, (doubles::UserName{'C', 'e', 'l', 'l', ' ', '7'}));
    RunUntil([this] { return !window_->Refreshing(); });
    const int row = RowOf(MacOf(kReachable));
    ASSERT_GE(row, 0);
    EXPECT_EQ(list_.GetItemText(row, ui::kMarksColumn), "") << "the refresh after the work hears it";
}

// A camera whose discovery acknowledge delay is longer than the refresh's window, and which
// takes all of it: once an action has reached it and read the delay, the refresh after the
// action waits it out and the camera stays listed.
class CameraWithDiscoveryAckDelay : public CameraListTest {
protected:
    // Static for the same reason as Options: it runs before the base class is constructed.
    static doubles::DeviceDoubleOptions Delaying() {
        doubles::DeviceDoubleOptions options = Options();
        // The double announces this delay in its registers, but the answer's real lateness comes
        // from the plan. The test therefore uses 1500 ms in both places.
        options.registerFeatures.discoveryAckDelayMs = 1500;
        return options;
    }
    CameraWithDiscoveryAckDelay() : CameraListTest(Delaying()) {}
};

TEST_F(CameraWithDiscoveryAckDelay, StaysListedAfterAnActionReadItsDelay) {
    Open({kReachable});
    // The late answers start after Open, so the camera is already listed. A refresh that waited
    // only its usual 1000 ms would then miss it and mark it vanished.
    device_.SetPlan({doubles::PlannedAnswer{doubles::AnswerKind::Good, 1500ms}.Showing(kReachable)});
    Select(MacOf(kReachable));
    const auto boxes = Boxes(IDOK);
    const ScopedModalHook hook([](CDialog& dialog) {
        static_cast<QLineEdit*>(QtDlgItem(dialog, IDC_VALUE_NAME))->setText("Cell 7");
        QTest::mouseClick(QtDlgItem(dialog, IDOK), Qt::LeftButton);
    });
    Click(IDC_SET_NAME);
    RunUntil([this] { return !window_->Working(); });
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().text, MacOf(kReachable) + ": name \"Cell 7\" stored, read back.\n");
    RunUntil([this] { return !window_->Refreshing(); });
    const int row = RowOf(MacOf(kReachable));
    ASSERT_GE(row, 0);
    EXPECT_EQ(list_.GetItemText(row, ui::kMarksColumn), "") << "not vanished";
}

// The main dialog's Scan stops listening at its first answer; a camera that answers one
// discovery at a time, late, is still answering it when the list opens and sends its own.
TEST_F(CameraListTest, FirstRefreshAfterTheMainDialogsScanStillHearsALateCamera) {
    const ScopedStringTable strings(VantrelStringTable());
    const doubles::DeviceIdentity late = WindowCamera(2, 0x7F000002);
    std::vector<doubles::PlannedAnswer> plan = Answering({kReachable});
    // kReachable answers at once and ends the main dialog's listening; this camera needs 800 ms
    // for each discovery. The list's own discovery has to wait behind the earlier one, so the late
    // answer can come after more than 800 ms.
    plan.push_back(doubles::PlannedAnswer{doubles::AnswerKind::Good, 800ms}.Showing(late));
    device_.SetPlan(plan);
    VantrelDlgEnvironment environment;
    environment.channel = Environment().channel;
    environment.channel.replyWindow = 1000ms;
    environment.queryHostAddresses = [] {
        return ui::HostAddressAnswer{std::vector<platform::Ipv4Value>{0x7F000001u}};
    };
    environment.allCameras = Environment();
    environment.openAllCameras = true;
    std::vector<std::string> listed;
    CVantrelDlg dialog(std::move(environment));
    const ScopedModalHook hook([&](CDialog& shown) {
        RunUntil([] { return AllCamerasWindow() != nullptr; });
        QWidget* const window = AllCamerasWindow();
        auto* const list = window->findChild<QTreeWidget*>();
        // The first refresh has ended when the status reads like "1 camera." or "2 cameras, 1
        // shown.". The test has no pointer to the list dialog here, so it searches the labels for
        // a text that begins with a count.
        const auto refreshed = [window] {
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                if (label->text().contains(QRegularExpression("^\\d+ cameras?\\b"))) {
                    return true;
                }
            }
            return false;
        };
        RunUntil(refreshed);
        // If the list widget is not found the loop is skipped and listed stays empty, so the
        // comparison at the end fails without a null pointer being used.
        for (int row = 0; list != nullptr && row < list->topLevelItemCount(); ++row) {
            listed.push_back(list->topLevelItem(row)->text(ui::kMacColumn).toStdString());
        }
        shown.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The order of the rows is not what is tested, so both sides are compared in MAC order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{MacOf(kReachable), MacOf(late)}));
}

// Runs the opening test once through the system menu and once as the command line asks for it, so
// both ways must meet the same checks.
INSTANTIATE_TEST_SUITE_P(Ways, CameraListOpening,
                         testing::Values(OpeningCase{"SystemMenu", false, true},
                                         OpeningCase{"CommandLine", true, false}),
                         testsupport::CaseName{});

}  // namespace


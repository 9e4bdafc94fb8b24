// The camera list window in every system's build, through the framework alone, against a
// device double on loopback: the list with its marks, the filter, the actions enabled as the
// selection fits them, and Reset from its button.
#include "platform/dialog/list_ctrl.h"
#include "platform/dialog/message_box.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/ui/camera_window_doubles.h"
#include "tests/support/run_until.h"
#include "ui/camera_list_dlg.h"
#include "ui/resource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

using testsupport::WindowCamera;

// Works the camera list dialog through its controls and reads the results from them. SetUp creates
// the window against the double and waits until the first refresh has ended, so a test begins with
// both cameras listed. list_ is attached to the window's own list control, and the tests select
// rows and read cells through it. The same fixture serves the listing, the enabling and the reset
// tests; in the last, control passes from the button to a confirmation, the work and a closing
// message box.
class CameraListCases : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.IsListening());
        device_.SetPlan({doubles::PlannedAnswer{}.Showing(WindowCamera(1, 0x7F000001, 0xFF000000)),
                         doubles::PlannedAnswer{}.Showing(WindowCamera(2, 0xC0A8000A, 0xFFFFFF00))});
        ui::CameraWindowEnvironment environment;
        environment.channel.destinationPort = device_.Port();
        environment.channel.broadcastAddress = device_.Address();
        environment.queryInterfaces = [] {
            return platform::Ipv4InterfaceQuery{testsupport::CameraWindowHost(), {}};
        };
        environment.refreshWait = 1000ms;
        window_ = std::make_unique<CCameraListDlg>(environment);
        ASSERT_TRUE(window_->Create());
        list_.Attach(window_->GetDlgItem(IDC_CAMERA_LIST));
        RunUntil([this] { return !window_->Refreshing(); });
    }

    int RowOf(const std::string& model) const {
        // Finds the row by its model text, so the tests do not depend on the list's order; a
        // negative result means no such row.
        return testsupport::RowWith(list_, ui::kModelColumn, model);
    }

    doubles::GvcpDeviceDouble device_;
    std::unique_ptr<CCameraListDlg> window_;
    CListCtrl list_;
};

TEST_F(CameraListCases, ListsEveryCameraWithItsMarksAndFilters) {
    ASSERT_EQ(list_.GetItemCount(), 2);
    const int reachable = RowOf("KX-1");
    const int off = RowOf("KX-2");
    ASSERT_GE(reachable, 0);
    ASSERT_GE(off, 0);
    EXPECT_FALSE(list_.IsItemMarked(reachable));
    EXPECT_TRUE(list_.IsItemMarked(off));
    EXPECT_EQ(list_.GetItemText(off, ui::kMarksColumn), "off-subnet");
    EXPECT_EQ(list_.GetItemToolTip(off).rfind("Off-subnet: ", 0), 0u);
    EXPECT_EQ(window_->GetDlgItemText(IDC_CAMERA_STATUS), "2 cameras, 1 marked.");

    // The filter takes effect at once, ignores case and also looks at the marks: OFF-SUB finds
    // KX-2 through its "off-subnet". The status still counts both cameras and adds how many are
    // shown.
    window_->SetDlgItemText(IDC_CAMERA_FILTER, "OFF-SUB");
    ASSERT_EQ(list_.GetItemCount(), 1);
    EXPECT_EQ(list_.GetItemText(0, ui::kModelColumn), "KX-2");
    EXPECT_EQ(window_->GetDlgItemText(IDC_CAMERA_STATUS), "2 cameras, 1 shown, 1 marked.");
}

struct EnablingCase {
    const char* name;
    std::vector<const char*> selected;  // models
    std::vector<int> enabled;           // of the actions; the others are disabled
};

// CameraListCases already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class CameraListEnabling : public CameraListCases, public testing::WithParamInterface<EnablingCase> {};

TEST_P(CameraListEnabling, ActionsFitTheSelection) {
    for (const char* model : GetParam().selected) {
        list_.SetItemState(RowOf(model), LVIS_SELECTED, LVIS_SELECTED);
    }
    // The enabled actions are gathered in this order and compared as a sequence, so the lists in
    // the cases have to keep it.
    const std::vector<int> actions{IDC_SET_ADDRESS, IDC_STORE_ADDRESS, IDC_SET_NAME,
                                   IDC_STORE_DHCP,  IDC_STORE_LINK_LOCAL, IDC_RESET,
                                   IDC_ADOPT,       IDC_IMPORT_CSV,   IDC_EXPORT_CSV,
                                   IDC_EXPORT_JSON};
    std::vector<int> enabled;
    for (const int action : actions) {
        if (window_->IsDlgItemEnabled(action)) {
            enabled.push_back(action);
        }
    }
    EXPECT_EQ(enabled, GetParam().enabled);
}

// Setting or storing an address and setting a name are enabled for one camera, but not for none or
// two. CSV export needs a selection, while JSON export and the remaining actions are enabled
// without one too.
INSTANTIATE_TEST_SUITE_P(
    BySelection, CameraListEnabling,
    testing::Values(
        EnablingCase{"None", {}, {IDC_STORE_DHCP, IDC_STORE_LINK_LOCAL, IDC_RESET, IDC_ADOPT,
                                  IDC_IMPORT_CSV, IDC_EXPORT_JSON}},
        EnablingCase{"One", {"KX-1"}, {IDC_SET_ADDRESS, IDC_STORE_ADDRESS, IDC_SET_NAME,
                                       IDC_STORE_DHCP, IDC_STORE_LINK_LOCAL, IDC_RESET, IDC_ADOPT,
                                       IDC_IMPORT_CSV, IDC_EXPORT_CSV, IDC_EXPORT_JSON}},
        EnablingCase{"Two", {"KX-1", "KX-2"}, {IDC_STORE_DHCP, IDC_STORE_LINK_LOCAL, IDC_RESET,
                                               IDC_ADOPT, IDC_IMPORT_CSV, IDC_EXPORT_CSV,
                                               IDC_EXPORT_JSON}}),
    testsupport::CaseName{});

TEST_F(CameraListCases, ResetFromItsButtonOnceConfirmed) {
    std::vector<std::string> boxes;
    const ScopedMessageBoxPresenter presenter([&](const std::string& text, unsigned, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    list_.SetItemState(RowOf("KX-1"), LVIS_SELECTED, LVIS_SELECTED);
    window_->SendMessage(WM_COMMAND, CommandWParam(IDC_RESET, BN_CLICKED));
    EXPECT_FALSE(window_->IsDlgItemEnabled(IDC_RESET));
    EXPECT_FALSE(window_->IsDlgItemEnabled(IDC_SET_ADDRESS)) << "nothing while a work runs";
    EXPECT_FALSE(window_->IsDlgItemEnabled(IDC_ADOPT));
    // boxes[0] is the question before the reset and boxes[1] the report after it. Waiting for both
    // boxes as well as for the end of the work keeps the read of boxes[1] in range.
    RunUntil([&] { return !window_->Working() && boxes.size() == 2; });
    EXPECT_EQ(boxes[1], "00:1A:2B:3C:4D:01: reset sent; it restarts its IP configuration\n");
    EXPECT_EQ(testsupport::Received(device_, gvcp::MessageCode::StaticAddressCommand), 1u);
    // Lets a refresh that follows the reset end before the fixture destroys the window and the
    // double.
    RunUntil([this] { return !window_->Refreshing(); });
}

}  // namespace

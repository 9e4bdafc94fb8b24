// Store persistent address and Set name as the operator meets them, offscreen: a refused value
// shown below its field with nothing sent, good values handing back the work.
#include "ui/stored_setting_actions.h"

#include "tests/doubles/device_double.h"
#include "tests/support/loopback.h"
#include "tests/ui/dialog_flows.h"
#include "ui/about_dlg.h"
#include "ui/camera_values_resource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Run shows one of the two dialogs and returns its work. The test calls that work and then reads
// from the double's stored registers what arrived.
class StoredSettingActions : public testing::Test {
protected:
    StoredSettingActions() : device_(OnLoopback()) {}

    // Static because the constructor calls it while device_ is still being initialized; it must
    // not touch members.
    static doubles::DeviceDoubleOptions OnLoopback() {
        doubles::DeviceDoubleOptions options;
        options.identity.ip = doubles::kLoopback;
        options.identity.mask = 0xFF000000;
        options.identity.gateway = 0;
        return options;
    }

    void SetUp() override {
        // A failed assertion here ends SetUp and skips the test body, so no test runs against a
        // double that does not listen.
        ASSERT_TRUE(device_.IsListening());
        channel_.destinationPort = device_.Port();
        channel_.broadcastAddress = device_.Address();
        channel_.replyWindow = 300ms;
        // Registers use the same port as the channel, because the one double answers both.
        registers_.port = device_.Port();
        registers_.tryWindow = 100ms;
        registers_.tries = 3;
        camera_.ack.mac = gvcp::MacAddress({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
        camera_.ack.ip = doubles::kLoopback;
        camera_.ack.mask = 0xFF000000;
        // The name dialog should open with this text in its field.
        camera_.ack.userDefinedName = "Old";
        // Takes the index from the first entry of host_, so lo has to stay first there.
        camera_.seenOn = {{"lo", host_.front().index, doubles::kLoopback, true}};
    }

    // Both Prepare functions take the same five arguments, so the function itself is passed in.
    // The hook lives until prepare returns, which covers the time the dialog is shown.
    template <typename Prepare>
    std::optional<ui::ActionWork> Run(Prepare prepare, std::function<void(CDialog&)> act) {
        const ScopedModalHook hook([&](CDialog& shown) { act(shown); });
        return prepare(owner_, {camera_}, host_, channel_, registers_);
    }

    doubles::GvcpDeviceDouble device_;
    gvcp::ChannelSettings channel_;
    operations::RegisterSettings registers_;
    operations::ScannedCamera camera_;
    std::vector<platform::Ipv4Interface> host_{
        {"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000, true, true, false, true},
        {"eth7", 4242, 0xC6336401, 0xFFFFFF00, true, false, true, true}};  // 198.51.100.1/24
    CAboutDlg owner_;
    std::unique_ptr<flows::DialogDriver> driver_ = flows::MakeDriver();
};

// The first OK is refused and leaves the dialog open, so the same dialog can take a shorter name
// and a second OK. The first text has 26 characters against a limit of 16.
TEST_F(StoredSettingActions, NameRefusedBelowTheFieldThenStored) {
    std::string shown;
    std::string refusal;
    const auto work = Run(ui::PrepareSetName, [&](CDialog& dialog) {
        shown = driver_->Text(dialog, IDC_VALUE_NAME);
        driver_->SetText(dialog, IDC_VALUE_NAME, "a name far too long for it");
        driver_->Click(dialog, IDOK);
        refusal = driver_->Text(dialog, IDC_VALUE_NAME_REFUSAL);
        driver_->SetText(dialog, IDC_VALUE_NAME, "Cell 7");
        driver_->Click(dialog, IDOK);
    });
    EXPECT_EQ(shown, "Old");
    EXPECT_EQ(refusal, "26 characters: a camera keeps at most 16.");
    ASSERT_TRUE(work.has_value());
    // Checked before the work is called: neither OK may send anything.
    EXPECT_TRUE(device_.Received().empty());
    EXPECT_FALSE((*work)(operations::Steering{}).failed);
    EXPECT_EQ(device_.Stored().userDefinedName, (doubles::UserName{'C', 'e', 'l', 'l', ' ', '7'}));
}

TEST_F(StoredSettingActions, PersistentAddressRefusesTheHostsOwnAndAMaskLeavingItOut) {
    std::string ownAddress;
    std::string narrowMask;
    const auto work = Run(ui::PrepareStorePersistent, [&](CDialog& dialog) {
        driver_->SetAddress(dialog, IDC_VALUE_IP, 0xC6336401);
        driver_->SetAddress(dialog, IDC_VALUE_MASK, 0xFFFFFF00);
        driver_->Click(dialog, IDOK);
        // Read before the next values go in, as the second OK judges the fields anew.
        ownAddress = driver_->Text(dialog, IDC_VALUE_IP_REFUSAL);
        driver_->SetAddress(dialog, IDC_VALUE_IP, 0xC6336429);  // 198.51.100.41
        driver_->SetAddress(dialog, IDC_VALUE_MASK, 0xFFFFFFFC);
        driver_->Click(dialog, IDOK);
        narrowMask = driver_->Text(dialog, IDC_VALUE_MASK_REFUSAL);
        driver_->Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(ownAddress, "This computer's own address (eth7).");
    EXPECT_EQ(narrowMask, "Puts the camera in 198.51.100.40/30, which leaves out this computer's "
                          "198.51.100.1 (eth7): the camera could not answer it.");
    EXPECT_FALSE(work.has_value());
    EXPECT_TRUE(device_.Received().empty());
}

TEST_F(StoredSettingActions, PersistentAddressOpensOnTheCurrentOneAndStoresTheNew) {
    std::uint32_t shown = 0;
    const auto work = Run(ui::PrepareStorePersistent, [&](CDialog& dialog) {
        shown = driver_->Address(dialog, IDC_VALUE_IP);
        driver_->SetAddress(dialog, IDC_VALUE_IP, 0xC6336414);
        driver_->SetAddress(dialog, IDC_VALUE_MASK, 0xFFFFFF00);
        driver_->Click(dialog, IDOK);
    });
    EXPECT_EQ(shown, doubles::kLoopback);
    ASSERT_TRUE(work.has_value());
    EXPECT_FALSE((*work)(operations::Steering{}).failed);
    EXPECT_EQ(device_.Stored().persistent, (doubles::IpConfiguration{0xC6336414, 0xFFFFFF00, 0}));
}

}  // namespace

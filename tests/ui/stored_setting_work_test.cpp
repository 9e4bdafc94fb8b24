// The work of Store persistent address and Set name against the device double's register map on
// loopback: the camera found by its MAC, proved by its MAC registers, the value stored and read
// back, or why not.
#include "ui/stored_setting_work.h"

#include "tests/doubles/device_double.h"
#include "tests/support/loopback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace ui {
namespace {

using namespace std::chrono_literals;

// The MAC the double is expected to answer to, and the default target of Camera().
constexpr gvcp::MacAddress kDeviceMac(gvcp::MacAddress::Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});

// The double's camera at 127.0.0.1, inside the loopback interface's subnet.
doubles::DeviceDoubleOptions OnLoopback(doubles::RegisterFeatures features = {}) {
    doubles::DeviceDoubleOptions options;
    options.identity.ip = doubles::kLoopback;
    options.identity.mask = 0xFF000000;
    options.identity.gateway = 0;
    options.registerFeatures = features;
    return options;
}

// Calls the work directly, with no dialog. A derived fixture passes its own options, because the
// double takes them when it is constructed.
class StoredSettingWork : public testing::Test {
protected:
    explicit StoredSettingWork(doubles::DeviceDoubleOptions options = OnLoopback()) : device_(std::move(options)) {}
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    // Builds the target for a work call. The MAC is a parameter so that a test can look for a
    // camera that is not there while the double keeps running.
    CameraRegisters Camera(gvcp::MacAddress mac = kDeviceMac) const {
        gvcp::ChannelSettings channel;
        channel.destinationPort = device_.Port();
        channel.broadcastAddress = device_.Address();
        channel.replyWindow = 300ms;
        const platform::Ipv4Interface lo{"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000,
                                         true, true, false, true};
        operations::RegisterSettings registers;
        registers.port = device_.Port();
        registers.tryWindow = 100ms;
        registers.tries = 3;
        // The same loopback interface serves as the whole interface list and as the single one
        // named after it.
        return CameraRegisters{channel, registers, {lo}, lo, mac};
    }

    doubles::GvcpDeviceDouble device_;
};

// The last byte of each value gives the text: 0x14 is .20 and 0xFE is .254. The first call builds
// the work, the second pair of parentheses runs it.
TEST_F(StoredSettingWork, StoresThePersistentAddressAndSaysWhenItTakesIt) {
    const ActionReport report =
        StorePersistentWork(Camera(), {0xC6336414, 0xFFFFFF00, 0xC63364FE})(operations::Steering{});
    EXPECT_EQ(report.text, "00:1A:2B:3C:4D:5E: persistent address 198.51.100.20 / 255.255.255.0, gateway "
                           "198.51.100.254 stored, read back; the camera takes it at its next start.\n");
    EXPECT_FALSE(report.failed);
    EXPECT_TRUE(report.changedCameras);
    // Compares the double's registers as well, so the report's claim that the value was stored
    // does not stand on its word alone.
    EXPECT_EQ(device_.Stored().persistent, (doubles::IpConfiguration{0xC6336414, 0xFFFFFF00, 0xC63364FE}));
}

TEST_F(StoredSettingWork, StoresTheNameZeroPadded) {
    const ActionReport report = StoreNameWork(Camera(), "Cell 7")(operations::Steering{});
    EXPECT_EQ(report.text, "00:1A:2B:3C:4D:5E: name \"Cell 7\" stored, read back.\n");
    EXPECT_FALSE(report.failed);
    // Only six characters are given; the rest of the field must be zero.
    EXPECT_EQ(device_.Stored().userDefinedName, (doubles::UserName{'C', 'e', 'l', 'l', ' ', '7'}));
}

TEST_F(StoredSettingWork, SaysWhenTheCameraDoesNotAnswerItsMac) {
    // Differs from the double's MAC, so the search ends without an answer although a device is
    // listening. Nothing is written, hence changedCameras stays false.
    const gvcp::MacAddress absent(gvcp::MacAddress::Bytes{0x02, 0x00, 0x5E, 0x10, 0x00, 0x09});
    const ActionReport report = StoreNameWork(Camera(absent), "Cell 7")(operations::Steering{});
    EXPECT_TRUE(report.failed);
    EXPECT_FALSE(report.changedCameras);
    EXPECT_EQ(report.text, "02:00:5E:10:00:09: name \"Cell 7\" not stored: it did not answer a search by its "
                           "MAC; refresh the list.\n");
}

// Runs the same work against a double whose user-defined name feature is switched off.
class CameraWithoutName : public StoredSettingWork {
protected:
    CameraWithoutName() : StoredSettingWork(OnLoopback(Without())) {}
    // Static because it runs before the base class is constructed, when no member exists yet.
    static doubles::RegisterFeatures Without() {
        doubles::RegisterFeatures features;
        features.userDefinedName = false;
        return features;
    }
};

TEST_F(CameraWithoutName, SaysTheCameraDoesNotSupportItAndChangesNothing) {
    const ActionReport report = StoreNameWork(Camera(), "Cell 7")(operations::Steering{});
    EXPECT_TRUE(report.failed);
    EXPECT_EQ(report.text, "00:1A:2B:3C:4D:5E: name \"Cell 7\" not stored: the camera does not support it; "
                           "nothing was changed.\n");
    // The stored name still equals an empty one, which backs the report's words that nothing was
    // changed.
    EXPECT_EQ(device_.Stored().userDefinedName, doubles::UserName{});
}

}  // namespace
}  // namespace ui

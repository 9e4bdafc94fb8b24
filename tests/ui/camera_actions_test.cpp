// The works of the camera list's actions, run directly with a steering against a device double
// on loopback: a stop asked for between two cameras ends the work there, and its report says
// which cameras were already changed.
#include "tests/doubles/device_double.h"
#include "tests/ui/camera_window_doubles.h"
#include "ui/ip_mode_action.h"
#include "ui/reset_action.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs ResetWork and StoreIpModeWork without a window and stops each after its first camera.
// Listed makes cameras that differ only in the last MAC byte and share the loopback address.
// StopAfterFirstCamera is both the progress listener and the source of the stop: the work tells of
// a camera done, the flag is set, and the work finds the stop requested before its next camera.
// The tests then compare the report with what the double received or holds.
operations::ScannedCamera Listed(std::uint8_t macEnd) {
    operations::ScannedCamera camera;
    camera.ack.mac = gvcp::MacAddress({0x00, 0x1A, 0x2B, 0x3C, 0x4D, macEnd});
    camera.ack.ip = doubles::kLoopback;
    return camera;
}

// Asks for a stop once the work has told of its first camera done.
class StopAfterFirstCamera : public operations::Progress {
public:
    void Advanced(const operations::ProgressEvent& event) override {
        // The flag latches: once a Camera event with at least one done has come, later events
        // leave it set.
        firstDone = firstDone || (event.stage == operations::Stage::Camera && event.done >= 1);
    }
    // The stop callback and the progress pointer both refer to this object, so it has to outlive
    // the work it steers.
    operations::Steering Steering() { return {[this] { return firstDone; }, {}, 2000ms, this}; }
    bool firstDone = false;
};

class CameraActionWork : public testing::Test {
protected:
    // Options is static because it runs in the initialiser of device_, before that member exists.
    CameraActionWork() : device_(Options()) {}
    static doubles::DeviceDoubleOptions Options() {
        doubles::DeviceDoubleOptions options;
        options.identity.ip = doubles::kLoopback;
        options.identity.mask = 0xFF000000;
        options.identity.gateway = 0;
        options.identity.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01};
        return options;
    }
    gvcp::ChannelSettings Channel() const {
        gvcp::ChannelSettings channel;
        channel.destinationPort = device_.Port();
        channel.broadcastAddress = device_.Address();
        return channel;
    }
    std::function<platform::Ipv4InterfaceQuery()> Host() const {
        return [] { return platform::Ipv4InterfaceQuery{testsupport::CameraWindowHost(), {}}; };
    }
    std::size_t Sent(gvcp::MessageCode code) const { return testsupport::Received(device_, code); }

    doubles::GvcpDeviceDouble device_;
};

TEST_F(CameraActionWork, ResetStopsBeforeTheNextCameraAndNamesThoseLeft) {
    StopAfterFirstCamera progress;
    // Camera 01 is listed twice among the four, but the report speaks of it once and names only 02
    // and 03 as left.
    const ui::ActionReport report =
        ui::ResetWork({Listed(1), Listed(2), Listed(1), Listed(3)}, Channel(), Host())(progress.Steering());
    EXPECT_TRUE(report.failed);
    EXPECT_TRUE(report.changedCameras);
    EXPECT_EQ(report.text,
              "00:1A:2B:3C:4D:01: reset sent; it restarts its IP configuration\n"
              "Stopped.\n"
              "00:1A:2B:3C:4D:02: not reset\n"
              "00:1A:2B:3C:4D:03: not reset\n");
    // Waits for the datagram to arrive, so that the count below is not taken too early.
    ASSERT_TRUE(device_.WaitForReceived(1, 10s));
    EXPECT_EQ(Sent(gvcp::MessageCode::StaticAddressCommand), 1u);
}

TEST_F(CameraActionWork, StoreStopsBeforeTheNextCameraAndSaysWhatWasStored) {
    StopAfterFirstCamera progress;
    const ui::CameraReachPieces reach{Channel(), Host(),
                                      operations::RegisterSettings{device_.Port(), 100ms, 400ms, 3},
                                      1000ms};
    const ui::ActionReport report =
        ui::StoreIpModeWork({Listed(1), Listed(2)}, gvcp::IpMode::LinkLocalOnly, reach)(progress.Steering());
    EXPECT_TRUE(report.failed);
    EXPECT_FALSE(report.changedCameras) << "the cameras keep their addresses until they restart";
    EXPECT_EQ(report.text,
              "00:1A:2B:3C:4D:01: link-local only stored, read back; the camera uses it from its "
              "next start\n"
              "Stopped.\n"
              "00:1A:2B:3C:4D:02: not stored\n");
    EXPECT_EQ(device_.Stored().ipConfiguration, 0x4u);
    // No controller remains, so the stopped work has not left the camera held.
    EXPECT_FALSE(device_.Controller().has_value());
}

}  // namespace

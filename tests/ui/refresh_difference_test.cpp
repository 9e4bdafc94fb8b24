// Which cameras appeared and vanished between two refreshes, each camera known by its MAC,
// address and serial number as the scan merges.
#include "tests/support/case_name.h"
#include "ui/refresh_difference.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using ui::Presence;

// A null serial number is one the camera's acknowledge left unread. (A plain pointer rather than
// an optional string: MinGW's GCC takes the optional temporaries in the table below for
// uninitialized.)
operations::ScannedCamera Camera(std::uint8_t macEnd, platform::Ipv4Value ip,
                                 const char* serial = "S") {
    operations::ScannedCamera camera;
    camera.ack.mac = gvcp::MacAddress({0, 0, 0, 0, 0, macEnd});
    camera.ack.ip = ip;
    if (serial != nullptr) {
        camera.ack.serialNumber = serial;
    }
    return camera;
}

struct DifferenceCase {
    const char* name;
    std::vector<operations::ScannedCamera> before, now;
    bool first;
    // MAC's last byte and presence, in the order listed.
    std::vector<std::pair<int, Presence>> listed;
};

class RefreshDifference : public testing::TestWithParam<DifferenceCase> {};

TEST_P(RefreshDifference, ListsTheCamerasNowThenThoseThatVanished) {
    const DifferenceCase& row = GetParam();
    std::vector<std::pair<int, Presence>> listed;
    for (const ui::ListedCamera& camera : ui::CompareRefreshes(row.before, row.now, row.first)) {
        listed.emplace_back(camera.camera.ack.mac.bytes()[5], camera.presence);
    }
    EXPECT_EQ(listed, row.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshDifference,
    testing::Values(
        DifferenceCase{"FirstRefreshHasNothingNew", {}, {Camera(1, 10), Camera(2, 11)}, true,
                       {{1, Presence::Listed}, {2, Presence::Listed}}},
        DifferenceCase{"SameCameras", {Camera(1, 10)}, {Camera(1, 10)}, false,
                       {{1, Presence::Listed}}},
        DifferenceCase{"OneAppearedOneVanished", {Camera(1, 10), Camera(2, 11)},
                       {Camera(3, 12), Camera(1, 10)}, false,
                       {{3, Presence::Appeared}, {1, Presence::Listed}, {2, Presence::Vanished}}},
        DifferenceCase{"NewAddressIsAnotherCamera", {Camera(1, 10)}, {Camera(1, 20)}, false,
                       {{1, Presence::Appeared}, {1, Presence::Vanished}}},
        DifferenceCase{"NewSerialIsAnotherCamera", {Camera(1, 10, "A")}, {Camera(1, 10, "B")},
                       false, {{1, Presence::Appeared}, {1, Presence::Vanished}}},
        DifferenceCase{"SerialUnreadIsItsOwnKey", {Camera(1, 10, nullptr)},
                       {Camera(1, 10, nullptr)}, false, {{1, Presence::Listed}}},
        DifferenceCase{"EveryCameraVanished", {Camera(1, 10), Camera(2, 11)}, {}, false,
                       {{1, Presence::Vanished}, {2, Presence::Vanished}}},
        DifferenceCase{"ChangedMarksAreStillTheSameCamera",
                       {Camera(1, 10)},
                       {[] {
                           operations::ScannedCamera camera = Camera(1, 10);
                           camera.duplicateAddress = true;
                           return camera;
                       }()},
                       false, {{1, Presence::Listed}}}),
    testsupport::CaseName{});

}  // namespace

// A refresh of the camera list whose broadcast leaves through one interface and not through
// another: the status line says how many it missed.
#include "ui/camera_refresh.h"

#include "tests/support/one_interface_down.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ui {
namespace {

using namespace std::chrono_literals;

using RefreshWithOneInterfaceDown = testsupport::OneInterfaceDown;

TEST_F(RefreshWithOneInterfaceDown, SaysInItsStatusThatTheDiscoveryMissedOneInterface) {
    const RefreshOutcome outcome = Refresh(
        Channel(100ms), [this] { return platform::Ipv4InterfaceQuery{Listed(), {}}; }, 100ms,
        [] { return false; });
    ASSERT_EQ(outcome.discovery.copiesNotSent.size(), 1u);
    EXPECT_EQ(outcome.discovery.copiesNotSent[0].interfaceIndex, down_);
    EXPECT_EQ(RefreshStatus(outcome, 0, 0, 0),
              "0 cameras. The discovery did not leave through 1 interface(s).");
}

}  // namespace
}  // namespace ui

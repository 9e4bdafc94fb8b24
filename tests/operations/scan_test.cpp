#include "operations/scan.h"

#include <gtest/gtest.h>

namespace operations {
namespace {

platform::Ipv4Interface Interface(const char* name, bool up, bool broadcast) {
    return {name, 3, 0xC0000201, 0xFFFFFF00, up, false, broadcast, up};
}

// Sent all the same, a broadcast no interface can carry would leave the way routing picks; the
// scan says so instead, and sends nothing.
TEST(Scan, GoesNowhereWhenNoInterfaceCanCarryABroadcast) {
    const Host host{{Interface("eth0", false, false), Interface("tun0", true, false)}, std::nullopt};
    EXPECT_FALSE(CanBroadcast(host));
    // Should it go out after all, it goes to loopback.
    gvcp::ChannelSettings nowhere;
    nowhere.broadcastAddress = 0x7F000001;
    nowhere.destinationPort = 9;
    const Discovery discovery = Discover(nowhere, host, std::nullopt);
    EXPECT_EQ(discovery.notSent, Discovery::NotSent::NoBroadcastInterface);
    EXPECT_TRUE(discovery.cameras.empty());
}

TEST(Scan, BroadcastsThroughTheInterfaceNamedWhateverTheOthers) {
    EXPECT_TRUE(CanBroadcast(Host{{Interface("tun0", true, false)}, Interface("tun0", true, false)}));
    EXPECT_TRUE(CanBroadcast(Host{{Interface("tun0", true, false), Interface("eth1", true, true)},
                                  std::nullopt}));
}

}  // namespace
}  // namespace operations

// Which interfaces a limited broadcast leaves through: the pure filter and the live query.
#include "platform/net/broadcast_interfaces.h"
#include "platform/net/ifaddrs_interfaces.h"

#include "tests/platform/net/interface_list.h"
#include "tests/platform/net/own_interfaces.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

// The filter wants all three flags: the eth4 and eth5 rows below each lack at least IFF_RUNNING
// and are dropped.
constexpr unsigned kBroadcastUp = IFF_UP | IFF_RUNNING | IFF_BROADCAST;

TEST(BroadcastInterfaceNamesOf, KeepsUpBroadcastIpv4InterfacesWithACarrierOnceInListOrder) {
    InterfaceList list;
    list.Ipv4("lo", 0x7F000001, IFF_UP | IFF_LOOPBACK)
        .Ipv4("eth1", 0xC6336401, kBroadcastUp)
        .Ipv6("eth2")
        .WithoutAddress("eth3")
        .Ipv4("eth4", 0xC0000201, IFF_BROADCAST)          // down
        .Ipv4("eth5", 0xC6120001, IFF_UP | IFF_BROADCAST)  // no carrier
        .Ipv4("tun0", 0xCB007101, IFF_UP | IFF_POINTOPOINT)  // cannot broadcast
        .Ipv4("eth0", 0xC0000202, kBroadcastUp)
        .Ipv4("eth1", 0xC6336402, kBroadcastUp)  // a second address on eth1
        .Ipv4("odd", 0x7F000002, kBroadcastUp | IFF_LOOPBACK);

    // eth1 stands before eth0 because the list has it first, so the names are not sorted, and its
    // second address adds no second name. The entry called odd has the three wanted flags and is
    // still dropped for IFF_LOOPBACK.
    EXPECT_EQ(BroadcastInterfaceNamesOf(list.First()),
              (std::vector<std::string>{"eth1", "eth0"}));
    EXPECT_TRUE(BroadcastInterfaceNamesOf(nullptr).empty());
}

TEST_F(OwnInterfaces, QueryBroadcastInterfacesGivesTheUpInterfacesWithACarrierButLoopback) {
    std::vector<std::string> names;
    // The kernel hands out the indexes, so they are turned back into the names the fixture chose
    // before comparing.
    for (const InterfaceIndex index : QueryBroadcastInterfaces()) {
        char name[IF_NAMESIZE] = {};
        ASSERT_NE(::if_indextoname(index, name), nullptr) << index;
        EXPECT_NE(std::string(name), "lo");
        names.emplace_back(name);
    }
    // Sorting keeps the check independent of the system's order. vt2 is missing because it is
    // down, vt4 because it has no carrier.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"vt0", "vt1"}));
}

}  // namespace
}  // namespace platform

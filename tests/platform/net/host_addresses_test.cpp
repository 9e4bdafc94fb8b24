// The host's IPv4 address list: the pure filter over a getifaddrs list, and the live query.
#include "platform/net/host_addresses.h"
#include "platform/net/ifaddrs_interfaces.h"

#include "tests/platform/net/interface_list.h"
#include "tests/platform/net/own_interfaces.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

TEST(Ipv4AddressesOf, KeepsTheSystemsOrderAndLeavesOutLoopbackAndOtherFamilies) {
    InterfaceList list;
    list.Ipv4("lo", 0x7F000001, IFF_UP | IFF_LOOPBACK)
        .Ipv4("eth1", 0xC0000202)
        .Ipv6("eth1")
        .WithoutAddress("tun0")
        .Ipv4("eth0", 0xC6336401)
        .Ipv4("eth0", 0x0A000001);

    EXPECT_EQ(Ipv4AddressesOf(list.First()),
              (std::vector<Ipv4Value>{0xC0000202, 0xC6336401, 0x0A000001}));
}

TEST(Ipv4AddressesOf, IsEmptyForAnEmptyList) {
    EXPECT_TRUE(Ipv4AddressesOf(nullptr).empty());
    InterfaceList onlyLoopback;
    onlyLoopback.Ipv4("lo", 0x7F000001, IFF_UP | IFF_LOOPBACK);
    EXPECT_TRUE(Ipv4AddressesOf(onlyLoopback.First()).empty());
}

TEST_F(OwnInterfaces, QueryHostIpv4AddressesGivesEveryAddressButLoopback) {
    const auto addresses = QueryHostIpv4Addresses();
    ASSERT_TRUE(addresses.has_value());
    for (const Ipv4Value address : *addresses) {
        EXPECT_NE(address >> 24, 127u);
    }
    std::vector<Ipv4Value> sorted = *addresses;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<Ipv4Value>{0xC0000201, 0xC6120001, 0xC6336401, 0xCB007101}));
}

}  // namespace
}  // namespace platform

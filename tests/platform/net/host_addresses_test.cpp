// The host's IPv4 address list: the pure filter over a getifaddrs list, and the live query.
#include "platform/net/host_addresses.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>

#include <deque>
#include <vector>

namespace platform {
namespace {

// Builds a getifaddrs-shaped list in the order the entries are added.
class InterfaceList {
public:
    InterfaceList& Ipv4(const char* name, Ipv4Value address, unsigned flags = IFF_UP) {
        sockaddr_in& socketAddress = ipv4_.emplace_back();
        socketAddress.sin_family = AF_INET;
        socketAddress.sin_addr.s_addr = htonl(address);
        return Add(name, reinterpret_cast<sockaddr*>(&socketAddress), flags);
    }
    InterfaceList& Ipv6(const char* name) {
        sockaddr_in6& socketAddress = ipv6_.emplace_back();
        socketAddress.sin6_family = AF_INET6;
        return Add(name, reinterpret_cast<sockaddr*>(&socketAddress), IFF_UP);
    }
    InterfaceList& WithoutAddress(const char* name) { return Add(name, nullptr, IFF_UP); }

    const ifaddrs* First() const { return entries_.empty() ? nullptr : &entries_.front(); }

private:
    InterfaceList& Add(const char* name, sockaddr* address, unsigned flags) {
        ifaddrs& entry = entries_.emplace_back();
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = flags;
        entry.ifa_addr = address;
        if (entries_.size() > 1) {
            entries_[entries_.size() - 2].ifa_next = &entry;
        }
        return *this;
    }

    std::deque<ifaddrs> entries_;  // a deque keeps the links valid as it grows
    std::deque<sockaddr_in> ipv4_;
    std::deque<sockaddr_in6> ipv6_;
};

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

TEST(QueryHostIpv4Addresses, AnswersWithoutLoopback) {
    const auto addresses = QueryHostIpv4Addresses();
    ASSERT_TRUE(addresses.has_value());
    for (const Ipv4Value address : *addresses) {
        EXPECT_NE(address >> 24, 127u);
    }
}

}  // namespace
}  // namespace platform

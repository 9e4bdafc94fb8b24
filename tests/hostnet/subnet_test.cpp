// Subnet arithmetic: masks, network and broadcast addresses, and which subnet holds an address.
#include "hostnet/subnet.h"

#include <gtest/gtest.h>

namespace hostnet {
namespace {

// The result is optional, so a zero mask (length 0) stays distinct from a mask with a hole (no
// value).
TEST(PrefixLength, CountsOnesOfAContiguousMaskAndRefusesHoles) {
    EXPECT_EQ(PrefixLength(0xFFFFFF00u), 24u);
    EXPECT_EQ(PrefixLength(0xFFFFFFFFu), 32u);
    EXPECT_EQ(PrefixLength(0xFFFFFFFEu), 31u);
    EXPECT_EQ(PrefixLength(0x80000000u), 1u);
    EXPECT_EQ(PrefixLength(0u), 0u);
    EXPECT_EQ(PrefixLength(0xFF00FF00u), std::nullopt);
    EXPECT_EQ(PrefixLength(0x00FFFFFFu), std::nullopt);
    EXPECT_EQ(PrefixLength(0xFFFFFF01u), std::nullopt);
}

TEST(SubnetAddresses, AreTheAddressWithItsHostBitsClearedOrSet) {
    EXPECT_EQ(NetworkAddress(0xC0A8000Au, 0xFFFFFF00u), 0xC0A80000u);
    EXPECT_EQ(BroadcastAddress(0xC0A8000Au, 0xFFFFFF00u), 0xC0A800FFu);
    EXPECT_TRUE(InSubnet(0xC0A800FEu, 0xC0A80001u, 0xFFFFFF00u));
    EXPECT_FALSE(InSubnet(0xC0A80100u, 0xC0A80001u, 0xFFFFFF00u));
    // A /30 leaves two host bits, so all-zeros and all-ones are spare; a /31 has two addresses and
    // a /32 one, with none to reserve.
    EXPECT_TRUE(HasNetworkAndBroadcast(0xFFFFFFFCu));
    EXPECT_FALSE(HasNetworkAndBroadcast(0xFFFFFFFEu));
    EXPECT_FALSE(HasNetworkAndBroadcast(0xFFFFFFFFu));
}

TEST(AddressRanges, KnowMulticastAndLoopback) {
    EXPECT_TRUE(IsMulticast(0xE0000001u));
    EXPECT_TRUE(IsMulticast(0xEFFFFFFFu));
    EXPECT_FALSE(IsMulticast(0xDFFFFFFFu));
    EXPECT_FALSE(IsMulticast(0xF0000000u));
    EXPECT_TRUE(IsLoopback(0x7F000001u));
    EXPECT_FALSE(IsLoopback(0x80000001u));
}

}  // namespace
}  // namespace hostnet

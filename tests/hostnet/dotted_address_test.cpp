/*
 * Checks the conversion between 32-bit IPv4 values and dotted text in both directions, first octet
 * in the highest byte.
 */
#include "hostnet/dotted_address.h"

#include <gtest/gtest.h>

namespace hostnet {
namespace {

TEST(DottedAddressTest, FormatsOctetsWithoutLeadingZeros) {
    // 0xC0, 0xA8, 0x00 and 0x0A give 192, 168, 0 and 10.
    EXPECT_EQ(FormatDottedAddress(0xC0A8000Au), "192.168.0.10");
    EXPECT_EQ(FormatDottedAddress(0u), "0.0.0.0");
    EXPECT_EQ(FormatDottedAddress(0xFFFFFFFFu), "255.255.255.255");
}

TEST(DottedAddressTest, ParsesOnlyFourDecimalOctets) {
    EXPECT_EQ(ParseDottedAddress("192.168.0.10"), 0xC0A8000Au);
    EXPECT_EQ(ParseDottedAddress("255.255.255.255"), 0xFFFFFFFFu);
    // Spaces around the address are refused, not trimmed.
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "1.2.3.4 ", " 1.2.3.4",
                            "a.b.c.d", "1.2.3.-4", "1.2.3.4x"}) {
        EXPECT_FALSE(ParseDottedAddress(bad).has_value()) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace hostnet

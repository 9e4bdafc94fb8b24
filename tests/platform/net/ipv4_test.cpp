/*
 * Checks the conversion between dotted text and a 32-bit address in both directions, with the
 * first octet in the top byte, so that 0xC0A8000A is 192.168.0.10.
 */
#include "platform/net/ipv4.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DottedIpv4Test, FormatsOctetsWithoutLeadingZeros) {
    EXPECT_EQ(FormatDottedIpv4(0xC0A8000Au), "192.168.0.10");
    EXPECT_EQ(FormatDottedIpv4(0u), "0.0.0.0");
    EXPECT_EQ(FormatDottedIpv4(0xFFFFFFFFu), "255.255.255.255");
}

TEST(DottedIpv4Test, ParsesOnlyFourDecimalOctets) {
    EXPECT_EQ(ParseDottedIpv4("192.168.0.10"), 0xC0A8000Au);
    EXPECT_EQ(ParseDottedIpv4("255.255.255.255"), 0xFFFFFFFFu);
    // The whole text must be the address: a space at either end or a trailing letter is refused.
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "1.2.3.4 ", " 1.2.3.4",
                            "a.b.c.d", "1.2.3.-4", "1.2.3.4x"}) {
        EXPECT_FALSE(ParseDottedIpv4(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(DottedIpv4Test, NamesOctetsFirstOctetFirst) {
    // Being a static_assert, this also requires Ipv4Octet to be usable at compile time.
    static_assert(Ipv4Octet(0xC0A8000Au, 0) == 192 && Ipv4Octet(0xC0A8000Au, 1) == 168 &&
                  Ipv4Octet(0xC0A8000Au, 2) == 0 && Ipv4Octet(0xC0A8000Au, 3) == 10);
}

}  // namespace
}  // namespace platform

/*
 * Checks the defaults derived from an adapter's address: the suggestion is that address plus one,
 * taken as a plain 32-bit number, and the mask is the one of the suggestion's address class. Each
 * row goes from dotted text through SuggestedAddress and ClassMask and back to text for
 * comparison.
 */
#include "ui/address_defaults.h"

#include "platform/net/ipv4.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ui {
namespace {

struct DefaultsCase {
    const char* name;
    const char* adapter;
    const char* suggested;
    const char* mask;
    friend void PrintTo(const DefaultsCase& row, std::ostream* out) { *out << row.name; }
};

class AddressDefaultsTest : public testing::TestWithParam<DefaultsCase> {};

TEST_P(AddressDefaultsTest, SuggestsNextAddressWithMaskOfItsClass) {
    const DefaultsCase& c = GetParam();
    const auto adapter = platform::ParseDottedIpv4(c.adapter);
    ASSERT_TRUE(adapter.has_value());
    const Ipv4Value suggested = SuggestedAddress(*adapter);
    EXPECT_EQ(platform::FormatDottedIpv4(suggested), c.suggested);
    EXPECT_EQ(platform::FormatDottedIpv4(ClassMask(suggested)), c.mask);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, AddressDefaultsTest,
    testing::Values(
        DefaultsCase{"ClassA", "10.1.2.3", "10.1.2.4", "255.0.0.0"},
        DefaultsCase{"CarryIntoThirdOctet", "192.168.1.255", "192.168.2.0", "255.255.255.0"},
        DefaultsCase{"LinkLocalIsClassB", "169.254.3.7", "169.254.3.8", "255.255.0.0"},
        DefaultsCase{"MaskFollowsSuggestedNotAdapter", "191.255.255.255", "192.0.0.0",
                     "255.255.255.0"},
        DefaultsCase{"WrapsToZero", "255.255.255.255", "0.0.0.0", "255.0.0.0"},
        DefaultsCase{"MulticastGetsClassCMask", "224.0.0.5", "224.0.0.6", "255.255.255.0"},
        DefaultsCase{"LastClassAAddress", "127.255.255.254", "127.255.255.255", "255.0.0.0"},
        DefaultsCase{"FirstClassBAddress", "127.255.255.255", "128.0.0.0", "255.255.0.0"}),
    testsupport::CaseName());

}  // namespace
}  // namespace ui

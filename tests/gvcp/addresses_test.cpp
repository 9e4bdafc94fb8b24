// MAC addresses in the notations a person types, and IPv4 addresses as values.
#include "gvcp/addresses.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <optional>
#include <string_view>

namespace gvcp {
namespace {

// Checks that twelve hexadecimal digits, bare or split into pairs by one repeated separator, parse
// into the same six bytes, and that the malformed rows give an empty result. The accepted rows
// share this one expected value, so a new one must spell exactly these bytes. Separate tests cover
// formatting back to text, recognising a group address and ordering.
constexpr MacAddress::Bytes kBytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

struct MacCase {
    const char* name;
    std::string_view text;
    bool accepted;
    friend void PrintTo(const MacCase& row, std::ostream* out) { *out << row.name; }
};

class MacNotation : public testing::TestWithParam<MacCase> {};

TEST_P(MacNotation, AcceptsTwelveDigitsBareOrWithOneSeparatorBetweenPairs) {
    const std::optional<MacAddress> parsed = ParseMacAddress(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().accepted);
    // A refused row has nothing to compare, and an empty optional must not be dereferenced.
    if (parsed) {
        EXPECT_EQ(parsed->bytes(), kBytes);
    }
}

using namespace std::string_view_literals;

// The zero-byte row splits its literal because \0 would otherwise absorb the 3 after it, and needs
// sv to keep the length past the zero. It holds twelve characters, so its length alone cannot
// refuse it.
INSTANTIATE_TEST_SUITE_P(
    Rows, MacNotation,
    testing::Values(
        MacCase{"Bare", "001A2B3C4D5E", true},
        MacCase{"BareLowerCase", "001a2b3c4d5e", true},
        MacCase{"Colons", "00:1A:2B:3C:4D:5E", true},
        MacCase{"Dashes", "00-1a-2b-3c-4d-5e", true},
        MacCase{"MixedSeparators", "00:1A-2B:3C:4D:5E", false},
        MacCase{"OtherSeparator", "00.1A.2B.3C.4D.5E", false},
        MacCase{"ElevenDigits", "001A2B3C4D5", false},
        MacCase{"ThirteenDigits", "001A2B3C4D5E0", false},
        MacCase{"SeparatorMissing", "00:1A2B:3C:4D:5E:", false},
        MacCase{"NotHexadecimal", "001A2B3C4D5G", false},
        MacCase{"SignedPair", "-01A2B3C4D5E", false},
        MacCase{"Spaces", " 01A2B3C4D5E", false},
        MacCase{"Empty", "", false},
        MacCase{"EmbeddedZeroByte", "001A2B\0" "3C4D5"sv, false}),
    testsupport::CaseName());

TEST(MacAddressText, IsUpperCasePairsJoinedBySeparator) {
    const MacAddress mac({0x0A, 0x00, 0xFF, 0x01, 0xB0, 0x0C});
    EXPECT_EQ(FormatMacAddress(mac, ""), "0A00FF01B00C");
    EXPECT_EQ(FormatMacAddress(mac, ":"), "0A:00:FF:01:B0:0C");
}

TEST(MacAddressValue, KnowsAGroupAddressAndOrdersByBytes) {
    // The lowest bit of the first byte decides: 0x01 and 0xFF have it set, 0x00 does not.
    EXPECT_TRUE(MacAddress({0x01, 0x00, 0x5E, 0, 0, 1}).IsGroup());
    EXPECT_TRUE(MacAddress({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).IsGroup());
    EXPECT_FALSE(MacAddress(kBytes).IsGroup());
    EXPECT_LT(MacAddress({0, 0, 0, 0, 0, 1}), MacAddress({0, 0, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace gvcp

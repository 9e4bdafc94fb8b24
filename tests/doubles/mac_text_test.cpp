// MAC text as the doubles take it on their command line and print it.
#include "tests/doubles/mac_text.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace doubles {
namespace {

struct ParseCase {
    const char* name;
    const char* text;
    std::optional<Mac> parsed;
    friend void PrintTo(const ParseCase& row, std::ostream* out) { *out << row.name; }
};

class ParseMacRows : public testing::TestWithParam<ParseCase> {};

// Comparing whole optionals lets one assertion cover both outcomes: a row with std::nullopt passes
// only if the text is refused, not if it yields some other address.
TEST_P(ParseMacRows, TakesTwelveHexDigitsOnly) {
    EXPECT_EQ(ParseMac(GetParam().text), GetParam().parsed);
}

// SignInside and NotHex are exactly twelve characters long, so length alone cannot refuse them;
// Short has eleven characters and Long thirteen.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParseMacRows,
    testing::Values(
        ParseCase{"UpperCase", "02005E2000FF", Mac{0x02, 0x00, 0x5E, 0x20, 0x00, 0xFF}},
        ParseCase{"LowerCase", "02005e2000ff", Mac{0x02, 0x00, 0x5E, 0x20, 0x00, 0xFF}},
        ParseCase{"Short", "02005E2000F", std::nullopt},
        ParseCase{"Long", "02005E2000FF0", std::nullopt},
        ParseCase{"Separated", "02:00:5E:20:00:FF", std::nullopt},
        ParseCase{"NotHex", "02005E2000FG", std::nullopt},
        ParseCase{"SignInside", "+2005E2000FF", std::nullopt},
        ParseCase{"Empty", "", std::nullopt}),
    testsupport::CaseName{});

// The 0x0B octet must come out as 0B with its leading zero, or the text would be one digit short.
TEST(FormatMac, WritesTwelveUpperCaseDigitsThatParseBack) {
    const Mac mac{0x02, 0x00, 0x5E, 0xA0, 0x0B, 0xFF};
    EXPECT_EQ(FormatMac(mac), "02005EA00BFF");
    EXPECT_EQ(ParseMac(FormatMac(mac)), mac);
}

// Adding 1 turns the last octet FF into 00 and carries 1 into the one before; FFFFFFFFFFFF plus 2
// wraps to 1.
TEST(MacPlus, CarriesAcrossOctetsAndWrapsAtTheTop) {
    const Mac first{0x02, 0x00, 0x5E, 0x20, 0x00, 0xFF};
    EXPECT_EQ(MacPlus(first, 0), first);
    EXPECT_EQ(MacPlus(first, 1), (Mac{0x02, 0x00, 0x5E, 0x20, 0x01, 0x00}));
    EXPECT_EQ(MacPlus(first, 0x1000), (Mac{0x02, 0x00, 0x5E, 0x20, 0x10, 0xFF}));
    EXPECT_EQ(MacPlus(Mac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 2), (Mac{0, 0, 0, 0, 0, 1}));
}

}  // namespace
}  // namespace doubles

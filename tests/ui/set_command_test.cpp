// The command that Set builds from the dialog's fields: the MAC text's rules, and the address as
// the gateway.
#include "gvcp/static_address.h"
#include "ui/set_operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace ui {
namespace {

using namespace gvcp;
using Bytes = std::vector<std::uint8_t>;

// std::span has no equality operator; a vector can be compared and has its bytes printed on a
// mismatch.
Bytes ToBytes(std::span<const std::uint8_t> bytes) { return Bytes(bytes.begin(), bytes.end()); }

// Uses EXPECT because ASSERT cannot return from a function that yields a value. On a refusal the
// caller gets a value-initialized command, so the test goes on to its own comparison and std::get
// does not throw.
StaticAddressCommand BuildOrFail(std::uint16_t requestId, std::string_view macText,
                                 platform::Ipv4Value address, platform::Ipv4Value mask) {
    const auto built = BuildSetCommand(requestId, macText, address, mask);
    EXPECT_TRUE(std::holds_alternative<StaticAddressCommand>(built)) << macText;
    return std::holds_alternative<StaticAddressCommand>(built)
               ? std::get<StaticAddressCommand>(built)
               : StaticAddressCommand{};
}

TEST(StaticAddressCommand, CarriesMacAddressMaskAndTheAddressAsGateway) {
    const StaticAddressCommand command = BuildOrFail(1, "0011223344AA", 0xC0A8000A, 0xFFFFFF00);

    // Starting from zeros makes the comparison cover the gaps between fields too: a stray nonzero
    // byte anywhere fails the test.
    Bytes expected(kStaticAddressCommandSize, 0x00);
    // Numbers are sent high byte first: 0x0004 is the command, 0x0038 the 56 bytes that follow
    // this 8-byte header, and 0x0001 the request id. 8 + 56 gives the 64 bytes of the command.
    const Bytes header{0x42, 0x11, 0x00, 0x04, 0x00, 0x38, 0x00, 0x01};
    std::copy(header.begin(), header.end(), expected.begin());
    const Bytes mac{0x00, 0x11, 0x22, 0x33, 0x44, 0xAA};
    std::copy(mac.begin(), mac.end(), expected.begin() + 10);
    const Bytes address{0xC0, 0xA8, 0x00, 0x0A};
    const Bytes mask{0xFF, 0xFF, 0xFF, 0x00};
    // Each address takes 4 bytes, at 28, 44 and 60, so the last one ends at byte 64.
    std::copy(address.begin(), address.end(), expected.begin() + 28);
    std::copy(mask.begin(), mask.end(), expected.begin() + 44);
    std::copy(address.begin(), address.end(), expected.begin() + 60);

    EXPECT_EQ(ToBytes(command), expected);
}

TEST(StaticAddressCommand, ReadsLowerAndMixedCaseDigitsAlike) {
    // Id, address and mask are the same in each call, so a difference could come only from the
    // case of the digits.
    const auto upper = BuildOrFail(7, "0011223344AA", 1, 2);
    EXPECT_EQ(BuildOrFail(7, "0011223344aa", 1, 2), upper);
    EXPECT_EQ(BuildOrFail(7, "0011223344aA", 1, 2), upper);
    // Holds B to F in both cases, with mixed pairs such as Ff inside one byte.
    const auto all = BuildOrFail(7, "FfEeDdCcBb9a", 1, 2);
    EXPECT_EQ(ToBytes(std::span(all).subspan(kStaticMacOffset, 6)),
              (Bytes{0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0x9A}));
}

TEST(StaticAddressCommand, CarriesTheIdItWasGiven) {
    const auto command = BuildOrFail(0xFFFF, "001A2B3C4D5E", 0, 0);
    // Bytes 6 and 7 hold the id. The largest value shows that neither byte is cut off.
    EXPECT_EQ(command[6], 0xFF);
    EXPECT_EQ(command[7], 0xFF);
}

struct RefusalCase {
    const char* name;
    // A string_view keeps its length, so a row can hold a zero byte in the middle of the text.
    std::string_view macText;
    MacTextRefusal refusal;
    const char* message;
    friend void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }
};

class MacTextRefusalTable : public testing::TestWithParam<RefusalCase> {};

TEST_P(MacTextRefusalTable, RefusesAndNamesTheRule) {
    const RefusalCase& row = GetParam();
    const auto built = BuildSetCommand(3, row.macText, 0xC0A8000A, 0xFFFFFF00);
    ASSERT_TRUE(std::holds_alternative<MacTextRefusal>(built));
    EXPECT_EQ(std::get<MacTextRefusal>(built), row.refusal);
    // The outcome is filled in by hand from the row, which checks the message without a camera or
    // a channel.
    SetOutcome outcome;
    outcome.kind = SetOutcome::Kind::Refused;
    outcome.refusal = row.refusal;
    EXPECT_EQ(SetOutcomeMessage(outcome), row.message);
}

constexpr const char* kLengthMessage = "MAC address should be 12-byte length";
constexpr const char* kDigitsMessage = "MAC address should be 12 hexadecimal digits";
using namespace std::string_view_literals;

// Length is judged before digits: the colon form has 17 characters and is refused for its length,
// the dashed one has exactly 12 and is refused for its digits. The sign and 0x rows keep out forms
// that a number parser might accept. In the last row the literal is split so that \0 does not
// absorb the following 3s as octal digits, and the sv suffix counts all 12 characters; a plain
// literal would end at the zero byte and look 6 long.
INSTANTIATE_TEST_SUITE_P(
    Rows, MacTextRefusalTable,
    testing::Values(
        RefusalCase{"Empty", "", MacTextRefusal::WrongLength, kLengthMessage},
        RefusalCase{"ElevenCharacters", "0011223344A", MacTextRefusal::WrongLength, kLengthMessage},
        RefusalCase{"ThirteenCharacters", "0011223344AAB", MacTextRefusal::WrongLength, kLengthMessage},
        RefusalCase{"ColonSeparated", "00:11:22:33:44:55", MacTextRefusal::WrongLength, kLengthMessage},
        RefusalCase{"DashSeparatedTwelve", "0011-2233-44", MacTextRefusal::NotHexadecimal, kDigitsMessage},
        RefusalCase{"LeadingSpace", " 0011223344A", MacTextRefusal::NotHexadecimal, kDigitsMessage},
        RefusalCase{"TrailingSpace", "0011223344A ", MacTextRefusal::NotHexadecimal, kDigitsMessage},
        RefusalCase{"SignedPair", "-10011223344", MacTextRefusal::NotHexadecimal, kDigitsMessage},
        RefusalCase{"PlusSign", "+10011223344", MacTextRefusal::NotHexadecimal, kDigitsMessage},
        RefusalCase{"HexPrefix", "0x0011223344", MacTextRefusal::NotHexadecimal, kDigitsMessage},
        RefusalCase{"LetterPastF", "0011223344AG", MacTextRefusal::NotHexadecimal, kDigitsMessage},
        RefusalCase{"EmbeddedZeroByte", "001122\0" "33444"sv, MacTextRefusal::NotHexadecimal, kDigitsMessage}),
    [](const testing::TestParamInfo<RefusalCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace ui

// A camera's names cannot add lines to the report or hide characters in it.
#include "gvcp/discovery.h"
#include "ui/discovery_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>

namespace ui {
namespace {

using namespace gvcp;

// Feeds names with control bytes through parser and formatter and compares the whole report, so a
// name that broke its line would show as extra text. Each row pairs the bytes sent with the text
// expected. This tail is what the zeroed address fields give, the same for every row.
constexpr const char* kTail =
    "MAC Address    : 000000000000\r\n"
    "IP Address     : 0.0.0.0\r\n"
    "NetMask        : 0.0.0.0\r\n"
    "DefaultGateway : 0.0.0.0\r\n";

struct NameCase {
    const char* name;
    std::string_view manufacturer;  // as the camera sends it
    std::string_view model;
    const char* shownManufacturer;
    const char* shownModel;
};

void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class HostileName : public testing::TestWithParam<NameCase> {};

TEST_P(HostileName, StaysOnItsOwnLineWithControlBytesShownAsQuestionMarks) {
    const NameCase& row = GetParam();
    // The zeros also terminate each name that is shorter than its field.
    ReplyBuffer reply{};
    std::copy(row.manufacturer.begin(), row.manufacturer.end(), reply.begin() + kAckManufacturerOffset);
    std::copy(row.model.begin(), row.model.end(), reply.begin() + kAckModelOffset);

    EXPECT_EQ(FormatDiscoveryReport(*ParseDiscoveryAck(reply)),
              std::string(row.shownManufacturer) + "\r\n" + row.shownModel + "\r\n" + kTail);
}

// Each control byte becomes its own question mark, so CR LF gives two and the length stays the
// same. The forged address line is 29 bytes long and so fits a 32-byte name field whole. 0x7F is
// replaced too, while 0x80, 0xA0 and 0xFF pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, HostileName,
    testing::Values(
        NameCase{"FakeAddressLine", "Cam\r\nIP Address     : 1.2.3.4", "X", "Cam??IP Address     : 1.2.3.4", "X"},
        NameCase{"LineFeedFoundByFuzzing", "A", "\xAC\xAC\n\xA0\x01\x10", "A", "\xAC\xAC?\xA0??"},
        NameCase{"CarriageReturnAlone", "Kestrel\rOptics", "KX\t200", "Kestrel?Optics", "KX?200"},
        NameCase{"Delete", "Del\x7F", "\x1B[2J", "Del?", "?[2J"},
        NameCase{"PrintableAndLatin1Kept", "M\xFCller ~!", "\x80\xA0\xFF", "M\xFCller ~!", "\x80\xA0\xFF"}),
    [](const testing::TestParamInfo<NameCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace ui

// A discovery acknowledge read into typed values: every field at its offset, text fields up to
// their first zero, and a short acknowledge listing only the fields it holds.
#include "gvcp/discovery.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gvcp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lays out a whole 256-byte acknowledge by hand and checks what ParseDiscoveryAck reads from it as
// it stands, altered, cut short or lengthened. FullAck starts from zeros and writes numbers and
// texts over them; the tests then work on their own copy. Put and PutText copy without a bounds
// check, so the offset plus the length must stay within the datagram. The fields up to the model
// are needed for a result at all, while the four texts after it are optional.
void Put(Bytes& datagram, std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), datagram.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutText(Bytes& datagram, std::size_t offset, const std::string& text) {
    std::copy(text.begin(), text.end(), datagram.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Offsets written out here as the layout gives them, apart from the parser's constants.
Bytes FullAck() {
    // The zeros matter: they end each text that is shorter than its field.
    Bytes datagram(256, 0);
    // The length 0xF8 is 248, the 256 bytes without the eight-byte header, and the id is 7.
    Put(datagram, 0, {0x00, 0x00, 0x00, 0x03, 0x00, 0xF8, 0x00, 0x07});
    Put(datagram, 8, {0x00, 0x01, 0x00, 0x02});              // version 1.2
    Put(datagram, 12, {0x80, 0x00, 0x00, 0x01});             // device mode
    // The MAC's first two bytes are the lower half of the word at 16, and the other four fill the
    // word at 20.
    Put(datagram, 18, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});  // MAC high, MAC low
    Put(datagram, 24, {0x80, 0x00, 0x00, 0x07});             // options
    Put(datagram, 28, {0x00, 0x00, 0x00, 0x06});             // current: DHCP, link-local
    Put(datagram, 44, {192, 168, 0, 10});
    Put(datagram, 60, {255, 255, 255, 0});
    Put(datagram, 76, {192, 168, 0, 1});
    // Each text field runs up to the start of the next: 32 bytes each for manufacturer, model and
    // device version, 48 for the manufacturer's information, and 16 each for serial number and
    // name, which ends at 256.
    PutText(datagram, 80, "Kestrel Optics");
    PutText(datagram, 112, "KX-200");
    PutText(datagram, 144, "2.4.1");
    PutText(datagram, 176, "Made in Lund");
    PutText(datagram, 224, "SN-0001");
    PutText(datagram, 240, "line-3 left");
    return datagram;
}

TEST(DiscoveryAckFields, AreReadAtTheirOffsets) {
    const std::optional<DiscoveryAck> ack = ParseDiscoveryAck(FullAck());
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(ack->specVersionMajor, 1);
    EXPECT_EQ(ack->specVersionMinor, 2);
    EXPECT_EQ(ack->deviceMode, 0x80000001u);
    EXPECT_EQ(ack->mac, MacAddress({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(ack->ipConfigOptions.bits, 0x80000007u);
    // 0x6 is binary 110: the lowest bit, for a persistent address, is clear, and the two above it
    // are set.
    EXPECT_EQ(ack->ipConfigCurrent.bits, 0x6u);
    EXPECT_FALSE(ack->ipConfigCurrent.Persistent());
    EXPECT_TRUE(ack->ipConfigCurrent.Dhcp());
    EXPECT_TRUE(ack->ipConfigCurrent.LinkLocal());
    // Addresses are read big-endian: 192, 168, 0, 10 becomes 0xC0A8000A.
    EXPECT_EQ(ack->ip, 0xC0A8000Au);
    EXPECT_EQ(ack->mask, 0xFFFFFF00u);
    EXPECT_EQ(ack->gateway, 0xC0A80001u);
    EXPECT_EQ(ack->manufacturer, "Kestrel Optics");
    EXPECT_EQ(ack->model, "KX-200");
    EXPECT_EQ(ack->deviceVersion, "2.4.1");
    EXPECT_EQ(ack->manufacturerInfo, "Made in Lund");
    EXPECT_EQ(ack->serialNumber, "SN-0001");
    EXPECT_EQ(ack->userDefinedName, "line-3 left");
}

TEST(DiscoveryAckTexts, EndAtTheFirstZeroOrFillTheFieldAndKeepTheirBytesUnconverted) {
    Bytes datagram = FullAck();
    // Neither field has a zero left, so a reader that stopped only at a zero would run from the
    // serial number into the name, and from the name past the datagram.
    std::fill(datagram.begin() + 224, datagram.end(), std::uint8_t{'S'});  // serial and name full
    PutText(datagram, 80, std::string("Cam\r\n\x1B\xFC", 7));
    // The seven bytes lie at 80 to 86, so the zero goes to 87, where the longer name from FullAck
    // would otherwise go on.
    datagram[87] = 0;
    datagram[88] = 'X';  // after the zero: not read

    const std::optional<DiscoveryAck> ack = ParseDiscoveryAck(datagram);
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(ack->manufacturer, std::string("Cam\r\n\x1B\xFC", 7));
    EXPECT_EQ(ack->serialNumber, std::string(16, 'S'));
    EXPECT_EQ(ack->userDefinedName, std::string(16, 'S'));
}

// The length is how much of FullAck is kept, parsed tells whether there is a result at all, and
// the four flags tell which optional texts have a value.
struct ShortCase {
    const char* name;
    std::size_t length;
    bool parsed;
    bool deviceVersion;
    bool manufacturerInfo;
    bool serialNumber;
    bool userDefinedName;
    friend void PrintTo(const ShortCase& row, std::ostream* out) { *out << row.name; }
};

class ShortAck : public testing::TestWithParam<ShortCase> {};

TEST_P(ShortAck, ListsTheFieldsItHoldsWhole) {
    const ShortCase& row = GetParam();
    Bytes datagram = FullAck();
    // Only the tail goes; the header still announces 248 bytes, so the result has to follow from
    // the datagram's real size.
    datagram.resize(row.length);

    const std::optional<DiscoveryAck> ack = ParseDiscoveryAck(datagram);
    ASSERT_EQ(ack.has_value(), row.parsed);
    if (!ack) {
        return;
    }
    EXPECT_EQ(ack->model, "KX-200");
    EXPECT_EQ(ack->gateway, 0xC0A80001u);
    EXPECT_EQ(ack->deviceVersion.has_value(), row.deviceVersion);
    EXPECT_EQ(ack->manufacturerInfo.has_value(), row.manufacturerInfo);
    EXPECT_EQ(ack->serialNumber.has_value(), row.serialNumber);
    EXPECT_EQ(ack->userDefinedName.has_value(), row.userDefinedName);
}

// The lengths lie on both sides of a field's end. The device version covers bytes 144 to 175, so
// 175 bytes lack its last one and it is left out whole, not shortened, while 176 bytes include it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShortAck,
    testing::Values(ShortCase{"Empty", 0, false, false, false, false, false},
                    ShortCase{"HeaderOnly", 8, false, false, false, false, false},
                    ShortCase{"OneShortOfTheModelsEnd", 143, false, false, false, false, false},
                    ShortCase{"UpToTheModel", 144, true, false, false, false, false},
                    ShortCase{"DeviceVersionCut", 175, true, false, false, false, false},
                    ShortCase{"UpToTheDeviceVersion", 176, true, true, false, false, false},
                    ShortCase{"UpToTheManufacturerInfo", 224, true, true, true, false, false},
                    ShortCase{"UpToTheSerialNumber", 240, true, true, true, true, false},
                    ShortCase{"NameCut", 255, true, true, true, true, false},
                    ShortCase{"Whole", 256, true, true, true, true, true}),
    testsupport::CaseName());

TEST(DiscoveryAckLength, BeyondTheLayoutChangesNothing) {
    Bytes longer = FullAck();
    // The 44 added bytes are not zero, and the whole results are compared, so each field must come
    // out as it does at 256 bytes.
    longer.resize(300, 0xA5);
    EXPECT_EQ(ParseDiscoveryAck(longer), ParseDiscoveryAck(FullAck()));
}

}  // namespace
}  // namespace gvcp

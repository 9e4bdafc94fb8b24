// The command header and both commands, byte by byte, from typed values.
#include "gvcp/command_channel.h"
#include "gvcp/command_header.h"
#include "gvcp/discovery.h"
#include "gvcp/static_address.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace gvcp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Compares request ids and command bytes with literal values, without sending anything. The
// channel serves here only as the source of ids, which run from 1 to 65535 and then start at 1
// again; the framing functions write the id they are given into the last two bytes of the
// eight-byte header. ToBytes turns arrays and spans into vectors, so that a whole command is
// checked in one comparison.
Bytes ToBytes(std::span<const std::uint8_t> bytes) { return Bytes(bytes.begin(), bytes.end()); }

TEST(RequestIds, AFreshChannelHandsOutOneThenTwo) {
    CommandChannel channel;
    EXPECT_EQ(channel.TakeRequestId(), 1);
    EXPECT_EQ(channel.TakeRequestId(), 2);
}

TEST(RequestIds, AfterTheLastIdComesOneAndNeverZero) {
    CommandChannel channel;
    // The loop takes the ids 1 to 65534, so the next one is the largest that 16 bits hold.
    for (int taken = 1; taken < 0xFFFF; ++taken) {
        ASSERT_NE(channel.TakeRequestId(), 0);
    }
    EXPECT_EQ(channel.TakeRequestId(), 0xFFFF);
    // A plain 16-bit increment would give 0 here; the channel has to skip it.
    EXPECT_EQ(channel.TakeRequestId(), 1);
    EXPECT_EQ(channel.TakeRequestId(), 2);
}

// One row takes idsTakenBefore ids from a fresh channel, writes a header with the next one, and
// names the id that must follow it.
struct HeaderCase {
    const char* name;
    int idsTakenBefore;
    MessageCode commandCode;
    std::uint16_t length;
    Bytes expected;
    std::uint16_t nextId;  // the header takes exactly one id
    friend void PrintTo(const HeaderCase& row, std::ostream* out) { *out << row.name; }
};

class CommandHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(CommandHeader, IsWrittenBigEndianWithTheNextId) {
    const HeaderCase& row = GetParam();
    CommandChannel channel;
    for (int taken = 0; taken < row.idsTakenBefore; ++taken) {
        channel.TakeRequestId();
    }
    std::array<std::uint8_t, 10> command{};
    // The filler is not zero, so a header byte that was meant to be 0 but was left unwritten shows
    // up as 0xEE.
    command.fill(0xEE);
    FillCommandHeader(command, row.commandCode, row.length, channel.TakeRequestId());

    Bytes expected = row.expected;
    expected.push_back(0xEE);  // bytes past the header are left alone
    expected.push_back(0xEE);
    EXPECT_EQ(ToBytes(command), expected);
    EXPECT_EQ(channel.TakeRequestId(), row.nextId);
}

// With 0xFFFE ids taken the header carries 65535 and 1 follows; with 0xFFFF taken the header
// itself carries 1 again. The static address row has 0x38, or 56, in its length field, the payload
// without the header.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandHeader,
    testing::Values(
        HeaderCase{"DiscoveryId1", 0, MessageCode::DiscoveryCommand, 0, {0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01}, 2},
        HeaderCase{"DiscoveryId2", 1, MessageCode::DiscoveryCommand, 0, {0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02}, 3},
        HeaderCase{"StaticAddressId1", 0, MessageCode::StaticAddressCommand, kStaticAddressPayloadLength, {0x42, 0x11, 0x00, 0x04, 0x00, 0x38, 0x00, 0x01}, 2},
        HeaderCase{"DiscoveryId65535", 0xFFFE, MessageCode::DiscoveryCommand, 0, {0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0xFF, 0xFF}, 1},
        HeaderCase{"DiscoveryIdAfter65535", 0xFFFF, MessageCode::DiscoveryCommand, 0, {0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01}, 2}),
    [](const testing::TestParamInfo<HeaderCase>& testCase) { return std::string(testCase.param.name); });

TEST(DiscoveryCommand, IsTheHeaderAlone) {
    // The two id bytes differ, so a swapped order would be seen, and the length is 0 because
    // nothing follows the header.
    EXPECT_EQ(ToBytes(FrameDiscoveryCommand(0x1234)),
              (Bytes{0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0x12, 0x34}));
}

TEST(StaticAddressCommand, CarriesMacAddressMaskAndGatewayEachAtItsPlace) {
    const MacAddress mac({0x00, 0x11, 0x22, 0x33, 0x44, 0xAA});
    const StaticAddressCommand command = BuildStaticAddressCommand(
        0x0102, mac, 0xC0A8000Au, 0xFFFFFF00u, 0xC0A80001u);

    Bytes expected(kStaticAddressCommandSize, 0x00);
    const Bytes header{0x42, 0x11, 0x00, 0x04, 0x00, 0x38, 0x01, 0x02};
    std::copy(header.begin(), header.end(), expected.begin());
    const Bytes macBytes{0x00, 0x11, 0x22, 0x33, 0x44, 0xAA};
    // The MAC fills bytes 10 to 15; the two bytes between it and the header stay zero.
    std::copy(macBytes.begin(), macBytes.end(), expected.begin() + 10);
    const Bytes address{0xC0, 0xA8, 0x00, 0x0A};
    const Bytes mask{0xFF, 0xFF, 0xFF, 0x00};
    const Bytes gateway{0xC0, 0xA8, 0x00, 0x01};
    std::copy(address.begin(), address.end(), expected.begin() + 28);
    std::copy(mask.begin(), mask.end(), expected.begin() + 44);
    // The three addresses start 16 bytes apart, at 28, 44 and 60. The last one ends at 64, which
    // is the 8 header bytes plus the 56 of payload, and the gaps between them are expected to be
    // zero.
    std::copy(gateway.begin(), gateway.end(), expected.begin() + 60);

    EXPECT_EQ(ToBytes(command), expected);
}

TEST(StaticAddressCommand, ToAddressZeroCarriesZerosWhereTheAddressesGo) {
    const StaticAddressCommand command =
        BuildStaticAddressCommand(1, MacAddress({0x02, 0, 0, 0, 0, 1}), {}, {}, {});
    // Byte 16 is the first one after the MAC, so this covers the addresses and the gaps between
    // them in one comparison.
    EXPECT_EQ(ToBytes(std::span(command).subspan(16)), Bytes(kStaticAddressCommandSize - 16, 0));
}

}  // namespace
}  // namespace gvcp

// The fleet's pure decisions: who each camera is, who hears a command, what each acknowledge
// holds, and which one camera a static-address command moves.
#include "tests/doubles/fleet_table.h"

#include "gvcp/wire.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace doubles {
namespace {

constexpr platform::Ipv4Value kMask15 = 0xFFFE0000;  // 255.254.0.0
constexpr platform::Ipv4Value kFirst = 0xC6120101;   // 198.18.1.1
// Ends in 0xFE so that counting up to the third camera carries into the fifth octet.
constexpr Mac kFirstMac{0x02, 0x00, 0x5E, 0x20, 0x00, 0xFE};

// A static-address command written out at its offsets.
Bytes StaticAddressCommand(const Mac& mac, platform::Ipv4Value ip, platform::Ipv4Value mask,
                           platform::Ipv4Value gateway) {
    // An 8-byte header and a 56-byte payload; bytes not written below stay zero.
    Bytes command(64, 0);
    command[0] = 0x42;
    command[1] = 0x01;
    gvcp::WriteU16(command, 2, 0x0004);
    // The length field leaves out the header: 64 - 8 = 56.
    gvcp::WriteU16(command, 4, 56);
    gvcp::WriteU16(command, 6, 0x0077);
    std::copy(mac.begin(), mac.end(), command.begin() + 10);
    gvcp::WriteU32(command, 28, ip);
    gvcp::WriteU32(command, 44, mask);
    gvcp::WriteU32(command, 60, gateway);
    return command;
}

// Reads a fixed-width text field up to its first NUL. The caller must keep offset + width within
// the acknowledge, as nothing here checks it.
std::string TextAt(std::span<const std::uint8_t> ack, std::size_t offset, std::size_t width) {
    std::string text(ack.begin() + static_cast<std::ptrdiff_t>(offset),
                     ack.begin() + static_cast<std::ptrdiff_t>(offset + width));
    // With no NUL in the field, find gives npos and substr keeps the full width.
    return text.substr(0, text.find('\0'));
}

class ThreeCameras : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a camera readdressed in one test is back
    // at its first address in the next.
    FleetTable table{{{kFirst, kMask15, 0}, {kFirst + 1, kMask15, 0}, {kFirst + 2, kMask15, 0}},
                     kFirstMac, "Kestrel Optics", "KX-FLEET"};
};

TEST_F(ThreeCameras, EachCameraHasItsOwnMacSerialNumberAndAddressInItsAcknowledge) {
    ASSERT_EQ(table.Size(), 3u);
    // 0xFE + 2 is 0x100, so the third MAC ends in 0100: the carry must reach the next octet rather
    // than wrap within the last one.
    const std::vector<std::string> macs{"02005E2000FE", "02005E2000FF", "02005E200100"};
    for (std::size_t camera = 0; camera < table.Size(); ++camera) {
        const auto ack = table.DiscoveryAck(camera, static_cast<std::uint16_t>(0x1230 + camera));
        ASSERT_EQ(ack.size(), 256u);
        EXPECT_EQ(gvcp::ReadU16(ack, 2), 0x0003u);
        EXPECT_EQ(gvcp::ReadU16(ack, 6), 0x1230u + camera);
        EXPECT_EQ(FormatMac(Mac{ack[18], ack[19], ack[20], ack[21], ack[22], ack[23]}),
                  macs[camera]);
        EXPECT_EQ(gvcp::ReadU32(ack, 44), kFirst + camera);
        EXPECT_EQ(gvcp::ReadU32(ack, 60), kMask15);
        EXPECT_EQ(TextAt(ack, 80, 32), "Kestrel Optics");
        EXPECT_EQ(TextAt(ack, 112, 32), "KX-FLEET");
        EXPECT_EQ(TextAt(ack, 224, 16), "FL00000" + std::to_string(camera + 1));
    }
    // The request id is the only thing a second command changes.
    const Bytes first(table.DiscoveryAck(1, 1).begin(), table.DiscoveryAck(1, 1).end());
    const auto second = table.DiscoveryAck(1, 2);
    EXPECT_EQ(gvcp::ReadU16(second, 6), 2u);
    // Bytes 6 and 7 hold the request id, so the comparison starts right behind them.
    EXPECT_TRUE(std::equal(first.begin() + 8, first.end(), second.begin() + 8));
}

TEST(FleetAck, ALongSerialNumberStaysInsideItsSixteenBytes) {
    DeviceIdentity identity;
    // Twenty characters for a field of sixteen, bytes 224 to 239.
    identity.serialNumber = "0123456789ABCDEFGHIJ";
    const Bytes ack = DiscoveryAck(1, identity);
    EXPECT_EQ(std::string(ack.begin() + 224, ack.begin() + 240), "0123456789ABCDEF");
    // An unbounded copy would put the remaining "GHIJ" at bytes 240 to 243.
    EXPECT_TRUE(std::all_of(ack.begin() + 240, ack.end(), [](std::uint8_t byte) { return byte == 0; }));
}

struct HearingCase {
    const char* name;
    platform::Ipv4Value destination;
    std::vector<std::size_t> hearing;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name when a case
    // fails.
    friend void PrintTo(const HearingCase& row, std::ostream* out) { *out << row.name; }
};

// ThreeCameras already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HearingRows : public ThreeCameras, public testing::WithParamInterface<HearingCase> {};

TEST_P(HearingRows, OnlyTheAddressedCamerasHear) {
    EXPECT_EQ(table.Hearing(GetParam().destination), GetParam().hearing);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HearingRows,
    testing::Values(HearingCase{"LimitedBroadcast", 0xFFFFFFFF, {0, 1, 2}},
                    HearingCase{"SubnetBroadcast", 0xC613FFFF, {0, 1, 2}},
                    HearingCase{"OneCamerasAddress", kFirst + 1, {1}},
                    HearingCase{"NobodysAddress", kFirst + 3, {}},
                    HearingCase{"AnotherSubnetsBroadcast", 0xC61201FF, {}}),
    testsupport::CaseName{});

TEST_F(ThreeCameras, TwoCamerasOnOneAddressBothHearIt) {
    // The table accepts an address that is already taken; camera 2 now shares camera 0's.
    table.Readdress(2, IpConfiguration{kFirst, kMask15, 0});
    EXPECT_EQ(table.Hearing(kFirst), (std::vector<std::size_t>{0, 2}));
}

TEST_F(ThreeCameras, AStaticAddressCommandMovesOnlyTheCameraWithItsMac) {
    const auto readdress = table.StaticAddressFor(
        StaticAddressCommand(MacPlus(kFirstMac, 1), 0xC0000263, 0xFFFFFF00, 0xC0000201), 0xFFFFFFFF);
    ASSERT_TRUE(readdress.has_value());
    EXPECT_EQ(readdress->camera, 1u);
    EXPECT_EQ(readdress->requested.ip, 0xC0000263u);
    EXPECT_EQ(readdress->requested.mask, 0xFFFFFF00u);
    EXPECT_EQ(readdress->requested.gateway, 0xC0000201u);

    // Deciding and moving are separate steps: the result of StaticAddressFor has to be handed to
    // Readdress before the acknowledges below show the new address.
    table.Readdress(readdress->camera, readdress->requested);
    EXPECT_EQ(gvcp::ReadU32(table.DiscoveryAck(1, 9), 44), 0xC0000263u);
    EXPECT_EQ(gvcp::ReadU32(table.DiscoveryAck(1, 9), 76), 0xC0000201u);
    EXPECT_EQ(gvcp::ReadU32(table.DiscoveryAck(0, 9), 44), kFirst);
    EXPECT_TRUE(table.Holds(0xC0000263));
    EXPECT_FALSE(table.Holds(kFirst + 1));
    EXPECT_EQ(table.Hearing(0xC00002FF), (std::vector<std::size_t>{1}));
}

TEST_F(ThreeCameras, NoCameraIsMovedByWhatIsNotItsStaticAddressCommand) {
    // The cameras use offsets 0 to 2 from the first MAC, so offset 3 is the first that nobody has.
    const Bytes unknownMac = StaticAddressCommand(MacPlus(kFirstMac, 3), 0xC0000263, 0xFFFFFF00, 0);
    const Bytes addressZero = StaticAddressCommand(kFirstMac, 0, 0xFFFFFF00, 0);
    Bytes cut = StaticAddressCommand(kFirstMac, 0xC0000263, 0xFFFFFF00, 0);
    // One byte short at 63, while the length field still announces 56 bytes of payload.
    cut.pop_back();
    const Bytes discovery{0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01};
    for (const Bytes& command : {unknownMac, addressZero, cut, discovery}) {
        EXPECT_FALSE(table.StaticAddressFor(command, 0xFFFFFFFF).has_value());
    }
    // Sent to another camera's address, it never reaches the camera with the MAC.
    EXPECT_FALSE(table.StaticAddressFor(StaticAddressCommand(kFirstMac, 0xC0000263, 0xFFFFFF00, 0),
                                        kFirst + 1)
                     .has_value());
}

struct RequestIdCase {
    const char* name;
    Bytes command;
    // Empty when the bytes are not a whole discovery command.
    std::optional<std::uint16_t> requestId;
    friend void PrintTo(const RequestIdCase& row, std::ostream* out) { *out << row.name; }
};

class DiscoveryRequestIdRows : public testing::TestWithParam<RequestIdCase> {};

TEST_P(DiscoveryRequestIdRows, ReadsTheIdOfAWholeDiscoveryCommandOnly) {
    EXPECT_EQ(DiscoveryRequestId(GetParam().command), GetParam().requestId);
}

// The id is read big-endian, so BE EF gives 0xBEEF. Every rejected row but the empty one still
// carries BE at byte 6, so a reader that skipped the checks on size, key or command code would
// return an id and fail.
INSTANTIATE_TEST_SUITE_P(
    Rows, DiscoveryRequestIdRows,
    testing::Values(
        RequestIdCase{"Discovery", {0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0xBE, 0xEF}, 0xBEEF},
        RequestIdCase{"ShortHeader", {0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0xBE}, std::nullopt},
        RequestIdCase{"WrongKey", {0x43, 0x11, 0x00, 0x02, 0x00, 0x00, 0xBE, 0xEF}, std::nullopt},
        RequestIdCase{"Acknowledge", {0x00, 0x00, 0x00, 0x03, 0x00, 0xF8, 0xBE, 0xEF}, std::nullopt},
        RequestIdCase{"StaticAddress", {0x42, 0x01, 0x00, 0x04, 0x00, 0x38, 0xBE, 0xEF}, std::nullopt},
        RequestIdCase{"Empty", {}, std::nullopt}),
    testsupport::CaseName{});

}  // namespace
}  // namespace doubles

// A scan's acknowledges merged into one entry per camera, sorted, with the marks a person needs.
#include "operations/scan_results.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

#include <vector>

namespace operations {
namespace {

constexpr platform::InterfaceIndex kEth0 = 2;
constexpr platform::InterfaceIndex kEth1 = 3;

// eth0 appears twice under one index because it has two addresses; a camera in either subnet is
// on-subnet there.
const std::vector<platform::Ipv4Interface> kHost{
    {"lo", 1, 0x7F000001, 0xFF000000, true, true, false},
    {"eth0", kEth0, 0xC6336401, 0xFFFFFF00, true, false, true},   // 198.51.100.1/24
    {"eth0", kEth0, 0xC0000201, 0xFFFFFF00, true, false, true},   // and 192.0.2.1/24
    {"eth1", kEth1, 0xCB007101, 0xFFFFFF00, true, false, true}};  // 203.0.113.1/24

// Sets only what the merge needs to tell cameras apart and place them. The serial number is left
// as the acknowledge type starts it, and WithSerial sets it where a row depends on it.
Sighting Seen(std::uint8_t macLast, platform::Ipv4Value ip, platform::InterfaceIndex on) {
    Sighting sighting;
    sighting.ack.mac = gvcp::MacAddress({0x02, 0, 0x5E, 0x10, 0, macLast});
    sighting.ack.ip = ip;
    sighting.interfaceIndex = on;
    return sighting;
}

TEST(ScanMerge, ListsEachCameraOnceWithEveryInterfaceItAnsweredOn) {
    const auto cameras = MergeSightings(
        {Seen(1, 0xC633640A, kEth1), Seen(1, 0xC633640A, kEth0), Seen(1, 0xC633640A, kEth0)}, kHost);
    ASSERT_EQ(cameras.size(), 1u);
    ASSERT_EQ(cameras[0].seenOn.size(), 2u);
    EXPECT_EQ(cameras[0].seenOn[0].name, "eth0");
    EXPECT_EQ(cameras[0].seenOn[0].address, 0xC6336401);
    EXPECT_TRUE(cameras[0].seenOn[0].inSubnet);
    EXPECT_EQ(cameras[0].seenOn[1].name, "eth1");
    EXPECT_FALSE(cameras[0].seenOn[1].inSubnet);
    EXPECT_FALSE(cameras[0].offSubnet);
    EXPECT_FALSE(cameras[0].duplicateAddress);
}

// Covers the sort keys and the marks in one list, with the input deliberately out of order.
TEST(ScanMerge, SortsByInterfaceThenAddressAndMarksOffSubnetAndDuplicates) {
    const auto cameras = MergeSightings({Seen(1, 0xCB00711E, kEth1),   // 203.0.113.30 on eth1
                                         Seen(2, 0xC6336414, kEth0),   // 198.51.100.20
                                         Seen(3, 0xC0000214, kEth0),   // 192.0.2.20: eth0's other subnet
                                         Seen(4, 0x0A000005, kEth0),   // 10.0.0.5: off-subnet
                                         Seen(5, 0xC6336414, kEth0),   // 198.51.100.20 again
                                         Seen(6, 0, kEth0),            // no address
                                         Seen(7, 0, kEth0),
                                         Seen(8, 0xC633640A, 99)},     // unknown interface
                                        kHost);
    ASSERT_EQ(cameras.size(), 8u);
    std::vector<int> macs;
    // The last MAC byte is the number given to Seen, so it identifies each camera in the sorted
    // list.
    for (const ScannedCamera& camera : cameras) {
        macs.push_back(camera.ack.mac.bytes()[5]);
    }
    EXPECT_EQ(macs, (std::vector<int>{6, 7, 4, 3, 2, 5, 1, 8}));
    // Gives the off-subnet mark first and the duplicate mark second. The argument is a position in
    // the sorted list, not a MAC: position 3 is camera 3, position 4 is camera 2.
    const auto marks = [&](std::size_t at) {
        return std::pair(cameras[at].offSubnet, cameras[at].duplicateAddress);
    };
    EXPECT_EQ(marks(0), std::pair(true, false));   // 0.0.0.0 is off every subnet, and held by none
    EXPECT_EQ(marks(2), std::pair(true, false));
    EXPECT_EQ(marks(3), std::pair(false, false));
    EXPECT_EQ(marks(4), std::pair(false, true));
    EXPECT_EQ(marks(5), std::pair(false, true));
    EXPECT_EQ(marks(6), std::pair(false, false));
    EXPECT_EQ(cameras[7].seenOn[0].name, "");
    EXPECT_TRUE(cameras[7].offSubnet);
}

// Takes and returns the sighting by value so that it can wrap Seen inside the initializer lists of
// the rows.
Sighting WithSerial(Sighting sighting, std::optional<std::string> serial) {
    sighting.ack.serialNumber = std::move(serial);
    return sighting;
}

struct MergeCase {
    const char* name;
    std::vector<Sighting> sightings;
    // Per camera, in the merged order: the interfaces it was seen on, its SHARED-MAC and its
    // DUPLICATE-IP mark.
    std::vector<std::tuple<std::vector<platform::InterfaceIndex>, bool, bool>> rows;
    friend void PrintTo(const MergeCase& row, std::ostream* out) { *out << row.name; }
};

class ScanMergeOfOneMac : public testing::TestWithParam<MergeCase> {};

// Reduces each merged camera to a tuple and compares whole lists, so a wrong number of cameras or
// a wrong order fails as surely as a wrong mark.
TEST_P(ScanMergeOfOneMac, MergesOnlyOneDeviceAndMarksEveryDeviceThatSharesItsMacOrAddress) {
    std::vector<std::tuple<std::vector<platform::InterfaceIndex>, bool, bool>> rows;
    for (const ScannedCamera& camera : MergeSightings(GetParam().sightings, kHost)) {
        std::vector<platform::InterfaceIndex> indices;
        for (const SeenOn& seen : camera.seenOn) {
            indices.push_back(seen.index);
        }
        // The shared-MAC mark comes before the duplicate-address mark, as in the rows; both are
        // bool, so swapping them would still compile.
        rows.emplace_back(indices, camera.sharedMac, camera.duplicateAddress);
    }
    EXPECT_EQ(rows, GetParam().rows);
}

// Sightings with one MAC merge when serial and address agree, and two missing serials count as
// agreeing. Different serials or addresses keep them apart, and then each entry gets the
// shared-MAC mark. In the last row the addresses sort as .1, .2, .3, .4, .5, which puts the shared
// MAC at positions 0 and 3, so it must be found between entries that are not neighbours.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScanMergeOfOneMac,
    testing::Values(
        MergeCase{"OneCameraOnTwoInterfaces",
                  {WithSerial(Seen(1, 0xC633640A, kEth1), "SN-1"), WithSerial(Seen(1, 0xC633640A, kEth0), "SN-1")},
                  {{{kEth0, kEth1}, false, false}}},
        MergeCase{"OneCameraWithoutSerialOnTwoInterfaces",
                  {WithSerial(Seen(1, 0xC633640A, kEth1), std::nullopt), WithSerial(Seen(1, 0xC633640A, kEth0), std::nullopt)},
                  {{{kEth0, kEth1}, false, false}}},
        MergeCase{"TwoDevicesOnTwoLansAfterOneSet",
                  {WithSerial(Seen(1, 0xC633640A, kEth1), "SN-B"), WithSerial(Seen(1, 0xC633640A, kEth0), "SN-A")},
                  {{{kEth0}, true, true}, {{kEth1}, true, true}}},
        MergeCase{"TwoDevicesOnOneLanWithOneAddress",
                  {WithSerial(Seen(1, 0xC633640A, kEth0), "SN-B"), WithSerial(Seen(1, 0xC633640A, kEth0), "SN-A")},
                  {{{kEth0}, true, true}, {{kEth0}, true, true}}},
        MergeCase{"TwoDevicesWithTwoAddresses",
                  {Seen(1, 0xC633640A, kEth0), Seen(1, 0xC633640B, kEth0)},
                  {{{kEth0}, true, false}, {{kEth0}, true, false}}},
        MergeCase{"TwoMacsOnOneAddressShareNoMac",
                  {Seen(1, 0xC633640A, kEth0), Seen(2, 0xC633640A, kEth0)},
                  {{{kEth0}, false, true}, {{kEth0}, false, true}}},
        MergeCase{"TwoCamerasWithoutAddressHoldNoneTwice",
                  {Seen(1, 0, kEth0), Seen(2, 0, kEth0), Seen(1, 0, kEth1)},
                  {{{kEth0, kEth1}, false, false}, {{kEth0}, false, false}}},
        MergeCase{"OneMacTwiceAmongOthers",
                  {Seen(3, 0xC6336403, kEth0), Seen(1, 0xC6336401, kEth0), Seen(2, 0xC6336402, kEth0),
                   Seen(1, 0xC6336404, kEth0), Seen(4, 0xC6336405, kEth0)},
                  {{{kEth0}, true, false}, {{kEth0}, false, false}, {{kEth0}, false, false},
                   {{kEth0}, true, false}, {{kEth0}, false, false}}}),
    testsupport::CaseName());

// A camera that answers twice with other names (renamed during the wait) is listed as it
// answered first.
TEST(ScanMerge, ListsACameraWithTheFirstAcknowledgeItSent) {
    // The first answer arrives on eth1 and the second on eth0, so arrival decides the name even
    // though eth0 sorts ahead among the interfaces.
    Sighting first = Seen(1, 0xC633640A, kEth1);
    first.ack.userDefinedName = "before";
    Sighting second = Seen(1, 0xC633640A, kEth0);
    second.ack.userDefinedName = "after";
    // The other camera leads the input but has the higher address, .20 against .10, so the renamed
    // one is at position 0 after sorting.
    const auto cameras = MergeSightings({Seen(2, 0xC6336414, kEth0), first, second}, kHost);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0].ack.userDefinedName, "before");
    ASSERT_EQ(cameras[0].seenOn.size(), 2u);
}

// Only the serials show that these are two devices. They answered on different interfaces, yet
// both still count as holding the same address, and SN-A comes first because eth0 sorts before
// eth1.
TEST(ScanMerge, TwoDevicesWithOneMacAndAddressAreBothMarkedDuplicateToo) {
    const auto cameras = MergeSightings(
        {WithSerial(Seen(1, 0xC633640A, kEth0), "SN-A"), WithSerial(Seen(1, 0xC633640A, kEth1), "SN-B")}, kHost);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0].ack.serialNumber, "SN-A");
    EXPECT_TRUE(cameras[0].duplicateAddress);
    EXPECT_TRUE(cameras[1].duplicateAddress);
}

// Neither sighting is given a serial here, so the differing addresses, .10 and .11, are all that
// keeps the two entries apart.
TEST(ScanMerge, KeepsTwoDevicesThatAnswerWithOneMacButTwoAddresses) {
    const auto cameras = MergeSightings({Seen(1, 0xC633640A, kEth0), Seen(1, 0xC633640B, kEth0)}, kHost);
    EXPECT_EQ(cameras.size(), 2u);
}

}  // namespace
}  // namespace operations

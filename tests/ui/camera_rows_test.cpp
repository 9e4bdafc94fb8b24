// The rows of the window that lists every camera: texts, marks with their advice, the filter.
#include "tests/support/case_name.h"
#include "ui/camera_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::Mark;

// Builds one camera without marks and checks what the list makes of it. Each test takes a fresh
// copy, changes the fields it is about and passes it with a presence to ui::RowOf, which yields
// the cells, the marked flag and the tooltip. ui::MarksOf is checked beside it, and ui::RowMatches
// runs on a finished row, so the filter sees the displayed texts. The tests rely on this camera
// having no mark: a field changed here can alter the expected texts throughout.
operations::ScannedCamera Camera() {
    operations::ScannedCamera camera;
    camera.ack.mac = gvcp::MacAddress({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
    camera.ack.ip = 0xC0A8000A;  // 192.168.0.10
    camera.ack.mask = 0xFFFFFF00;
    camera.ack.gateway = 0xC0A80001;
    camera.ack.ipConfigCurrent.bits = gvcp::kIpConfigDhcp | gvcp::kIpConfigLinkLocal;
    camera.ack.manufacturer = "Kestrel Optics";
    camera.ack.model = "KX-200";
    camera.ack.serialNumber = "SN-0042";
    // The line feed is deliberate: the row must show it as "?", or a name set in a camera could
    // split a line of the list.
    camera.ack.userDefinedName = "Line\n3";
    // The second interface has no name, so the row falls back to its index and shows "#7".
    camera.seenOn = {{"eth1", 3, 0xC0A80001, true}, {"", 7, 0xC0A80101, false}};
    return camera;
}

TEST(CameraRow, ShowsEveryColumnAndACameraCannotBreakALine) {
    const ui::CameraRow row = ui::RowOf({Camera(), ui::Presence::Listed});
    // The empty fourth cell is the one for marks. If a column is added, its missing text here
    // counts as empty, and the comparison fails once that column shows something.
    const std::array<std::string, ui::kCameraColumnCount> expected{
        "eth1, #7",      "00:1A:2B:3C:4D:5E", "192.168.0.10", "",
        "255.255.255.0", "192.168.0.1",       "DHCP, link-local", "Kestrel Optics",
        "KX-200",        "SN-0042",           "Line?3"};
    EXPECT_EQ(row.cells, expected);
    EXPECT_FALSE(row.marked);
    EXPECT_EQ(row.tooltip, "");
}

// spoil is a plain function pointer, so the lambdas in the table cannot capture. It changes a
// camera that has no marks, which ties the expected marks to that change alone.
struct MarkCase {
    const char* name;
    void (*spoil)(operations::ScannedCamera&);
    std::vector<Mark> marks;
    const char* marksText;
    const char* advice;  // a piece of the tooltip
};

class CameraMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(CameraMarks, MarkTheRowAndSayWhatWouldMendIt) {
    operations::ScannedCamera camera = Camera();
    GetParam().spoil(camera);
    EXPECT_EQ(ui::MarksOf(camera), GetParam().marks);
    const ui::CameraRow row = ui::RowOf({camera, ui::Presence::Listed});
    EXPECT_TRUE(row.marked);
    EXPECT_EQ(row.cells[ui::kMarksColumn], GetParam().marksText);
    // Only a piece of the advice is looked for, so the wording around it may change; a failure
    // prints the whole tooltip.
    EXPECT_NE(row.tooltip.find(GetParam().advice), std::string::npos) << row.tooltip;
}

INSTANTIATE_TEST_SUITE_P(
    EachMark, CameraMarks,
    testing::Values(
        MarkCase{"OffSubnet", [](operations::ScannedCamera& c) { c.offSubnet = true; },
                 {Mark::OffSubnet}, "off-subnet", "Give it an address in that subnet"},
        MarkCase{"HostOutsideMask", [](operations::ScannedCamera& c) { c.hostOutsideMask = true; },
                 {Mark::HostOutsideMask}, "host outside mask", "a mask that takes"},
        MarkCase{"NoMask", [](operations::ScannedCamera& c) { c.noMask = true; },
                 {Mark::NoMask}, "no mask", "its mask is 0.0.0.0"},
        MarkCase{"MaskNotContiguous", [](operations::ScannedCamera& c) { c.maskNotContiguous = true; },
                 {Mark::MaskNotContiguous}, "mask not contiguous", "not ones followed by zeros"},
        MarkCase{"NetworkAddress", [](operations::ScannedCamera& c) { c.networkAddress = true; },
                 {Mark::NetworkAddress}, "network address", "names its subnet"},
        MarkCase{"BroadcastAddress", [](operations::ScannedCamera& c) { c.broadcastAddress = true; },
                 {Mark::BroadcastAddress}, "broadcast address", "reaches every device"},
        MarkCase{"GatewayOutsideSubnet",
                 [](operations::ScannedCamera& c) { c.gatewayOutsideSubnet = true; },
                 {Mark::GatewayOutsideSubnet}, "gateway outside subnet", "a gateway in its subnet"},
        MarkCase{"DuplicateAddress", [](operations::ScannedCamera& c) { c.duplicateAddress = true; },
                 {Mark::DuplicateAddress}, "duplicate IP", "Give one of them another address"},
        MarkCase{"SharedMac", [](operations::ScannedCamera& c) { c.sharedMac = true; },
                 {Mark::SharedMac}, "shared MAC", "Only one of them may keep it"},
        MarkCase{"NoAddress", [](operations::ScannedCamera& c) { c.ack.ip = 0; },
                 {Mark::NoAddress}, "no address", "answered from 0.0.0.0"},
        MarkCase{"LinkLocalLowest", [](operations::ScannedCamera& c) { c.ack.ip = 0xA9FE0000; },
                 {Mark::LinkLocal}, "link-local", "Store a persistent address"},
        MarkCase{"LinkLocalHighest", [](operations::ScannedCamera& c) { c.ack.ip = 0xA9FEFFFF; },
                 {Mark::LinkLocal}, "link-local", "Store a persistent address"},
        MarkCase{"NoAddressOffSubnetAndShared",
                 [](operations::ScannedCamera& c) {
                     // Set first but expected last: marks keep their own order, whatever order the
                     // fields were set in.
                     c.ack.ip = 0;
                     c.offSubnet = true;
                     c.sharedMac = true;
                 },
                 {Mark::OffSubnet, Mark::SharedMac, Mark::NoAddress},
                 "off-subnet, shared MAC, no address", "only a broadcast reaches it"}),
    testsupport::CaseName{});

TEST(CameraMarks, AddressesBesideTheLinkLocalRangeAreNotMarked) {
    for (const platform::Ipv4Value ip : {0xA9FDFFFFu, 0xA9FF0000u, 0x00000001u}) {
        operations::ScannedCamera camera = Camera();
        camera.ack.ip = ip;
        EXPECT_EQ(ui::MarksOf(camera), std::vector<Mark>{}) << ip;
    }
}

// MarksOf takes the camera alone, so presence has to be added by RowOf. A camera that is merely
// new is marked too, though it has nothing to mend.
TEST(CameraRow, PresenceComesFirstAmongTheMarks) {
    operations::ScannedCamera camera = Camera();
    camera.duplicateAddress = true;
    const ui::CameraRow vanished = ui::RowOf({camera, ui::Presence::Vanished});
    EXPECT_EQ(vanished.cells[ui::kMarksColumn], "vanished, duplicate IP");
    EXPECT_EQ(vanished.tooltip.substr(0, 9), "Vanished:");
    const ui::CameraRow appeared = ui::RowOf({Camera(), ui::Presence::Appeared});
    EXPECT_EQ(appeared.cells[ui::kMarksColumn], "new");
    EXPECT_TRUE(appeared.marked);
}

struct FilterCase {
    const char* name;
    const char* filter;
    bool matches;
};

class CameraFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(CameraFilter, MatchesAPieceOfAnyTextWithoutRegardToCase) {
    operations::ScannedCamera camera = Camera();
    // Gives the marks cell a text, which the "OFF-SUB" case needs.
    camera.offSubnet = true;
    EXPECT_EQ(ui::RowMatches(ui::RowOf({camera, ui::Presence::Listed}), GetParam().filter),
              GetParam().matches);
}

// "KX-200SN" would match if neighbouring cells were joined without a separator; a match has to lie
// within one cell. "#7" is found because both interfaces share a cell.
INSTANTIATE_TEST_SUITE_P(
    Texts, CameraFilter,
    testing::Values(FilterCase{"Empty", "", true},
                    FilterCase{"ModelOtherCase", "kx-2", true},
                    FilterCase{"AddressPiece", "168.0.1", true},
                    FilterCase{"MacPiece", "4d:5e", true},
                    FilterCase{"Mark", "OFF-SUB", true},
                    FilterCase{"SecondInterface", "#7", true},
                    FilterCase{"AcrossTwoCells", "KX-200SN", false},
                    FilterCase{"Absent", "falcon", false}),
    testsupport::CaseName{});

}  // namespace

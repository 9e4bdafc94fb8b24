// The export of the selected cameras: which rows it writes and which it leaves out, and that the
// command line's batch reader takes what it writes as exactly those cameras.
#include "ui/camera_export.h"

#include "operations/batch_plan.h"
#include "operations/csv_table.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ui {
namespace {

// Tests ExportCameras on its own and against the batch reader that has to accept its output. The
// parameterised cases give literal rows and notes for the reasons to leave a camera out. A second
// test puts single cameras through both ExportCameras and CheckAssignment and wants the same
// verdict from each. The last reads an export back with ReadCsv and PlanBatch and compares the
// result with the cameras that went in. If the two sides' rules part over one of these cameras, a
// test here fails.
operations::ScannedCamera Camera(std::uint8_t macLast, platform::Ipv4Value ip,
                                 platform::Ipv4Value mask = 0xFFFFFF00,
                                 platform::Ipv4Value gateway = 0) {
    operations::ScannedCamera camera;
    camera.ack.mac = gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, macLast});
    camera.ack.ip = ip;
    camera.ack.mask = mask;
    camera.ack.gateway = gateway;
    return camera;
}

struct ExportCase {
    const char* name;
    std::vector<operations::ScannedCamera> cameras;
    std::vector<std::string> rows;   // after the header
    std::vector<std::string> notes;
    friend void PrintTo(const ExportCase& row, std::ostream* out) { *out << row.name; }
};

class Export : public testing::TestWithParam<ExportCase> {};

TEST_P(Export, WritesTheRowsTheCommandLineTakesAndNamesTheOthers) {
    const ExportCase& row = GetParam();
    const CameraExport exported = ExportCameras(row.cameras);
    // The header is expected even when no camera gets a row, and every line ends in CRLF, the last
    // one too.
    std::string expected = "mac,ip,mask,gateway\r\n";
    for (const std::string& line : row.rows) {
        expected += line + "\r\n";
    }
    EXPECT_EQ(exported.text, expected);
    EXPECT_EQ(exported.notes, row.notes);
}

// Works on its own copy. The flag stands for a clash seen by the scan, which the selection alone
// may not reveal.
operations::ScannedCamera SharingItsMac(operations::ScannedCamera camera) {
    camera.sharedMac = true;
    return camera;
}

// Of several faults in a camera one is told: address and mask both zero read as a mask fault,
// address zero under a /24 as an address fault. Clashes are treated in two ways. A shared address
// keeps the row that comes first in the selection, so camera 2 stays and camera 1, listed after
// it, is left out. A shared MAC leaves out each device that has it, since a command by MAC cannot
// pick one of them; sharedMac is enough for that even with one camera selected.
INSTANTIATE_TEST_SUITE_P(
    Rows, Export,
    testing::Values(
        ExportCase{"NoCameraGivesTheHeaderAlone", {}, {}, {}},
        ExportCase{"EveryValueAsTheCameraHoldsIt",
                   {Camera(1, 0xC0000205, 0xFFFFFF00, 0xC0000201), Camera(2, 0xC6336414, 0xFFFF0000)},
                   {"02:00:5E:10:00:01,192.0.2.5,255.255.255.0,192.0.2.1",
                    "02:00:5E:10:00:02,198.51.100.20,255.255.0.0,0.0.0.0"},
                   {}},
        ExportCase{"NoAddress",
                   {Camera(1, 0, 0)},
                   {},
                   {"02:00:5E:10:00:01 at 0.0.0.0: left out. Mask \"0.0.0.0\": /0 leaves no "
                    "subnet to share with this computer: use /1 to /30."}},
        ExportCase{"NoAddressUnderAMask",
                   {Camera(1, 0)},
                   {},
                   {"02:00:5E:10:00:01 at 0.0.0.0: left out. IP address \"0.0.0.0\": 0.0.0.0 is no "
                    "address a camera can take."}},
        ExportCase{"AMaskWithNoRoomForTheHost",
                   {Camera(1, 0xC0000205, 0xFFFFFFFE)},
                   {},
                   {"02:00:5E:10:00:01 at 192.0.2.5: left out. Mask \"255.255.255.254\": /31 "
                    "leaves no subnet to share with this computer: use /1 to /30."}},
        ExportCase{"TheSubnetsBroadcastAddress",
                   {Camera(1, 0xC00002FF)},
                   {},
                   {"02:00:5E:10:00:01 at 192.0.2.255: left out. IP address \"192.0.2.255\": The "
                    "broadcast address of 192.0.2.0/24."}},
        ExportCase{"ALoopbackAddress",
                   {Camera(1, 0x7F00000A, 0xFF000000)},
                   {},
                   {"02:00:5E:10:00:01 at 127.0.0.10: left out. IP address \"127.0.0.10\": A "
                    "loopback address."}},
        ExportCase{"AGatewayOutsideTheSubnet",
                   {Camera(1, 0xC0000205, 0xFFFFFF00, 0xC6336401)},
                   {},
                   {"02:00:5E:10:00:01 at 192.0.2.5: left out. Gateway \"198.51.100.1\": Outside "
                    "the subnet 192.0.2.0/24."}},
        ExportCase{"ASharedAddressKeepsItsFirstRow",
                   {Camera(2, 0xC0000205), Camera(1, 0xC0000205), Camera(3, 0xC0000206)},
                   {"02:00:5E:10:00:02,192.0.2.5,255.255.255.0,0.0.0.0",
                    "02:00:5E:10:00:03,192.0.2.6,255.255.255.0,0.0.0.0"},
                   {"02:00:5E:10:00:01 at 192.0.2.5: left out. Its address is already on the row "
                    "of 02:00:5E:10:00:02."}},
        ExportCase{"ASharedMacLeavesOutEveryDeviceWithIt",
                   {Camera(1, 0xC0000205), Camera(1, 0xC0000206), Camera(2, 0xC0000207)},
                   {"02:00:5E:10:00:02,192.0.2.7,255.255.255.0,0.0.0.0"},
                   {"02:00:5E:10:00:01 at 192.0.2.5: left out. Another device answers with the "
                    "same MAC, and a command by MAC would re-address both.",
                    "02:00:5E:10:00:01 at 192.0.2.6: left out. Another device answers with the "
                    "same MAC, and a command by MAC would re-address both."}},
        ExportCase{"ASharedMacMarkedByTheScanWithTheOtherDeviceNotSelected",
                   {SharingItsMac(Camera(1, 0xC0000205))},
                   {},
                   {"02:00:5E:10:00:01 at 192.0.2.5: left out. Another device answers with the "
                    "same MAC, and a command by MAC would re-address both."}}),
    testsupport::CaseName());

// Each camera on its own: the export keeps its row exactly when the command line takes its
// values.
TEST(Export, LeavesOutExactlyTheCamerasWhoseValuesTheCommandLineRefuses) {
    const std::vector<operations::ScannedCamera> cameras{
        Camera(1, 0xC0000205, 0xFFFFFF00, 0xC0000201), Camera(2, 0),
        Camera(3, 0xC0000200),                         Camera(4, 0xE0000001),
        Camera(5, 0xFFFFFFFF, 0xFFFFFF00),             Camera(6, 0xC0000205, 0xFFFFFF00, 0xC00002FF),
        Camera(7, 0xC0000205, 0xFF00FF00),             Camera(8, 0xC0000205, 0x80000000),
        Camera(9, 0xC0000205, 0xFFFFFFFC)};
    for (const operations::ScannedCamera& camera : cameras) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        const auto checked = operations::CheckAssignment(
            gvcp::FormatMacAddress(ack.mac, ":"), platform::FormatDottedIpv4(ack.ip),
            platform::FormatDottedIpv4(ack.mask), platform::FormatDottedIpv4(ack.gateway));
        EXPECT_EQ(ExportCameras({camera}).notes.empty(), operations::RefusalOf(checked) == nullptr)
            << platform::FormatDottedIpv4(ack.ip) << " / " << platform::FormatDottedIpv4(ack.mask);
    }
}

TEST(Export, IsReadBackByTheBatchReaderAsExactlyTheExportedCameras) {
    // The second camera has no address and the fourth repeats the first one's 192.0.2.5. That
    // makes the two notes, and leaves rows for positions 0 and 2.
    const std::vector<operations::ScannedCamera> cameras{
        Camera(3, 0xC0000205, 0xFFFFFF00, 0xC0000201), Camera(1, 0),
        Camera(2, 0xC6336414, 0xFFFF0000), Camera(4, 0xC0000205)};
    const CameraExport exported = ExportCameras(cameras);
    ASSERT_EQ(exported.notes.size(), 2u);

    const operations::BatchPlan plan = operations::PlanBatch(operations::ReadCsv(exported.text));
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(plan.errors.empty()) << "line " << plan.errors.front().line;
    ASSERT_EQ(plan.cameras.size(), 2u);
    for (std::size_t at = 0; at < 2; ++at) {
        // Leads from the plan back to the input: entry 0 is camera 0, and entry 1 is camera 2,
        // because the export keeps the order and skips camera 1.
        const gvcp::DiscoveryAck& ack = cameras[at == 0 ? 0 : 2].ack;
        const operations::Assignment& read = plan.cameras[at].assignment;
        EXPECT_EQ(read.mac, ack.mac);
        EXPECT_EQ(read.ip, ack.ip);
        EXPECT_EQ(read.mask, ack.mask);
        EXPECT_EQ(read.gateway, ack.gateway);
    }
}

}  // namespace
}  // namespace ui

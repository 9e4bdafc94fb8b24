// The scan document written one camera at a time is byte for byte what the library makes of the
// whole document: escapes, the indentation of each camera, the replaced bytes and the members
// after the cameras.
#include "operations/scan_document.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace operations {
namespace {

using nlohmann::json;

constexpr platform::InterfaceIndex kEth0 = 2;
constexpr platform::InterfaceIndex kOdd = 3;

// The bytes FF and FE cannot occur in UTF-8, so the second name forces the writer to replace them
// just as the library does.
const std::vector<platform::Ipv4Interface> kHost{
    {"eth0", kEth0, 0xC6336401, 0xFFFFFF00, true, false, true},      // 198.51.100.1/24
    {"odd\xFF\xFEname", kOdd, 0xCB007101, 0xFFFFFF00, true, false, true}};  // not UTF-8

// Cameras built here differ only in the last MAC byte and the address. The empty strings are
// fields that are present but empty, which is a different case from fields that are absent.
gvcp::DiscoveryAck Ack(std::uint8_t macLast, platform::Ipv4Value ip) {
    gvcp::DiscoveryAck ack;
    ack.mac = gvcp::MacAddress({0x02, 0, 0x5E, 0x10, 0, macLast});
    ack.ip = ip;
    ack.mask = 0xFFFFFF00;
    ack.specVersionMajor = 2;
    ack.specVersionMinor = 1;
    ack.manufacturer = "Kestrel Optics";
    ack.model = "KX-200";
    ack.deviceVersion = "1.0";
    ack.manufacturerInfo = "";
    ack.serialNumber = "SN-1";
    ack.userDefinedName = "";
    return ack;
}

gvcp::DiscoveryAck Named(std::string name) {
    gvcp::DiscoveryAck ack = Ack(1, 0xC633640A);
    ack.userDefinedName = std::move(name);
    return ack;
}

// Rows that leave out the interface get eth0, which keeps the usual case short.
struct Answer {
    gvcp::DiscoveryAck ack;
    platform::InterfaceIndex on = kEth0;
};

struct DocumentCase {
    const char* name;
    std::vector<Answer> answers;
    std::vector<std::string> warnings;
    friend void PrintTo(const DocumentCase& row, std::ostream* out) { *out << row.name; }
};

class ScanDocument : public testing::TestWithParam<DocumentCase> {};

// The expected text is built in one go from CameraJson and Document. Both forms of
// WriteScanDocument, the one that takes the CameraList and the one that takes the collected
// vector, must match it exactly.
TEST_P(ScanDocument, WrittenOneCameraAtATimeIsTheWholeDocument) {
    CameraList cameras(kHost);
    for (const Answer& answer : GetParam().answers) {
        cameras.Add(answer.ack, answer.on);
    }
    // Merge comes before both Collect and the writer, so that the two see the same list of
    // cameras.
    cameras.Merge();
    const std::vector<ScannedCamera> collected = cameras.Collect();
    // Starting from json::array() matters when no camera answered: a default json value would
    // print as null instead of an empty array.
    json whole = json::array();
    for (const ScannedCamera& camera : collected) {
        whole.push_back(CameraJson(camera));
    }
    const std::chrono::milliseconds wait{1500};
    // The library's default object keeps its keys sorted, so the text runs cameras, count,
    // wait_ms, warnings whatever the order here. The streaming writer has to produce the same
    // order.
    const std::string expected = Document(json{{"cameras", whole},
                                               {"count", collected.size()},
                                               {"wait_ms", wait.count()},
                                               {"warnings", GetParam().warnings}});

    std::string listed;
    WriteScanDocument(cameras, wait, GetParam().warnings,
                      [&](std::string_view piece) { listed += piece; });
    EXPECT_EQ(listed, expected);
    std::string fromCollected;
    WriteScanDocument(collected, wait, GetParam().warnings,
                      [&](std::string_view piece) { fromCollected += piece; });
    EXPECT_EQ(fromCollected, expected);
}

// Resets the optional fields so that they are absent, where Ack leaves two of them as empty
// strings.
gvcp::DiscoveryAck WithoutOptionalFields() {
    gvcp::DiscoveryAck ack = Ack(1, 0xC633640A);
    ack.deviceVersion.reset();
    ack.manufacturerInfo.reset();
    ack.serialNumber.reset();
    ack.userDefinedName.reset();
    return ack;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScanDocument,
    testing::Values(
        DocumentCase{"NoCamera", {}, {}},
        DocumentCase{"OneCamera", {{Ack(1, 0xC633640A)}}, {}},
        DocumentCase{"Quotes", {{Named("say \"cheese\"")}}, {}},
        DocumentCase{"Backslash", {{Named("C:\\cams\\1")}}, {}},
        DocumentCase{"ControlBytes", {{Named(std::string("a\nb\tc\x01\x1B[2J\x7F", 12))}}, {}},
        DocumentCase{"NulInAName", {{Named(std::string("a\0b", 3))}}, {}},
        DocumentCase{"Latin1Name", {{Named("M\xFCller")}}, {}},
        DocumentCase{"MissingOptionalFields", {{WithoutOptionalFields()}}, {}},
        DocumentCase{"TwoInterfaces", {{Ack(1, 0xC633640A), kEth0}, {Ack(1, 0xC633640A), kOdd}}, {}},
        DocumentCase{"NonUtf8InterfaceName", {{Ack(1, 0xCB00710A), kOdd}}, {}},
        DocumentCase{"UnknownInterface", {{Ack(1, 0xCB00710A), 99}}, {}},
        DocumentCase{"ManyCamerasAndMarks",
                     {{Ack(1, 0xC633640A)}, {Ack(2, 0xC633640A)}, {Ack(3, 0)}, {Ack(3, 0x0A000001)}},
                     {}},
        DocumentCase{"Warnings",
                     {{Ack(1, 0xC633640A)}},
                     {"eth1 is down: not scanned", "cannot send through \"odd\xFF\": \\ denied"}},
        DocumentCase{"WarningsWithoutCamera", {}, {"the wait for answers ended early"}}),
    testsupport::CaseName());

// Thousands of cameras are never held as one string: the document goes out in pieces of about
// 64 KiB.
TEST(ScanDocumentOfAFleet, GoesOutInPiecesOfBoundedSize) {
    // Each camera needs its own MAC and address, or the merge would shrink the list. The counter
    // fills the last two MAC bytes: camera 1999 is 0x07CF and ends in 07, CF, with the address
    // 198.0.7.207.
    CameraList cameras(kHost);
    for (std::uint32_t camera = 0; camera < 2000; ++camera) {
        gvcp::DiscoveryAck ack = Ack(1, 0xC6000000 + camera);
        ack.mac = gvcp::MacAddress({0x02, 0, 0x5E, 0x30, static_cast<std::uint8_t>(camera >> 8),
                                    static_cast<std::uint8_t>(camera)});
        cameras.Add(std::move(ack), kEth0);
    }
    cameras.Merge();
    std::size_t pieces = 0;
    std::size_t largest = 0;
    std::size_t bytes = 0;
    // Each piece is only measured, not kept, so the sizes seen here are those the writer hands
    // out.
    WriteScanDocument(cameras, std::chrono::milliseconds{1000}, {}, [&](std::string_view piece) {
        ++pieces;
        largest = std::max(largest, piece.size());
        bytes += piece.size();
    });
    // Over a million bytes in total shows that the document is far larger than one piece, without
    // which the limit on the largest piece would prove little. That limit leaves 2 KiB above 64
    // KiB.
    EXPECT_GT(bytes, 1000u * 1000u);
    EXPECT_GT(pieces, 10u);
    EXPECT_LE(largest, 66u * 1024u);
}

}  // namespace
}  // namespace operations

// The scan's table written a line at a time: columns as wide as their widest cell in characters,
// names shown safely, and what the marks mean after it.
#include "cli/commands/scan.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace cli {
namespace {

constexpr platform::InterfaceIndex kEth0 = 2;
constexpr platform::InterfaceIndex kEth1 = 3;

// The index ties each answer to one of these entries, whose name fills the INTERFACE column and
// whose subnet decides OFF-SUBNET. Changing an address or a mask here changes which rows below
// carry that mark.
const std::vector<platform::Ipv4Interface> kHost{
    {"eth0", kEth0, 0xC6336401, 0xFFFFFF00, true, false, true},   // 198.51.100.1/24
    {"eth1", kEth1, 0xCB007101, 0xFFFFFF00, true, false, true}};  // 203.0.113.1/24

// Builds an answer that differs from the others only in its last MAC byte, address and name. The
// serial number follows the MAC byte, so a row's SN-7 and its MAC ending in 07 point to the same
// camera. Two calls with the same macLast stand for one camera heard twice.
gvcp::DiscoveryAck Ack(std::uint8_t macLast, platform::Ipv4Value ip, std::string name) {
    gvcp::DiscoveryAck ack;
    ack.mac = gvcp::MacAddress({0x02, 0, 0x5E, 0x10, 0, macLast});
    ack.ip = ip;
    ack.mask = 0xFFFFFF00;
    // Two bits are set, and the table has to show both in one cell, as "persistent, link-local".
    ack.ipConfigCurrent = gvcp::IpConfig{0x5};
    ack.manufacturer = "Kestrel Optics";
    ack.model = "KX-200";
    ack.serialNumber = "SN-" + std::to_string(macLast);
    ack.userDefinedName = std::move(name);
    return ack;
}

// Works on its own copy of the answer and replaces the /24 mask that Ack gave, so one row can
// break the camera's own addressing without touching the rest.
gvcp::DiscoveryAck Addressed(gvcp::DiscoveryAck ack, platform::Ipv4Value mask,
                             platform::Ipv4Value gateway) {
    ack.mask = mask;
    ack.gateway = gateway;
    return ack;
}

struct TextCase {
    const char* name;
    // Each answer is paired with the index of the interface it came in on. The order here is the
    // order of arrival, which the table need not keep.
    std::vector<std::pair<gvcp::DiscoveryAck, platform::InterfaceIndex>> answers;
    std::string text;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
    // instead of the bytes of the struct.
    friend void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }
};

class ScanText : public testing::TestWithParam<TextCase> {};

TEST_P(ScanText, IsTheTableInWholeLines) {
    operations::CameraList cameras(kHost);
    for (const auto& [ack, on] : GetParam().answers) {
        cameras.Add(ack, on);
    }
    // Comes after the last Add and before the text is written, since merging needs the full set of
    // answers: camera 2 answers on eth0 and on eth1, yet the table has to show it once, as
    // "eth0,eth1", and count 3 cameras from 4 answers.
    cameras.Merge();
    std::string text;
    WriteScanText(cameras, std::chrono::milliseconds{1500}, [&text](std::string_view piece) {
        // Each piece must end a line, so a reader of the stream never gets half a row. The check
        // does not stop the test, so the whole text is still gathered and compared.
        EXPECT_EQ(piece.back(), '\n');
        text += piece;
    });
    EXPECT_EQ(text, GetParam().text);
}

// Rows come out by interface, then by rising address: the last case adds .30, .31, .0, .255 and
// .33 and expects .0, .30, .31, .33, .255. Camera 2 is not OFF-SUBNET although eth1 cannot reach
// it, because eth0 can; it is a duplicate only because camera 3 holds the same address. The
// summary explains just the marks that occur, in a fixed order and not in row order. In the name,
// the Latin-1 byte FC becomes two UTF-8 bytes and the escape byte becomes "?", giving 10
// characters in 11 bytes.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScanText,
    testing::Values(
        TextCase{"NoCamera", {}, "no camera answered within 1500 ms\n"},
        TextCase{"OneCamera",
                 {{Ack(1, 0xC633640A, "cell"), kEth0}},
                 "INTERFACE  MAC                IP             MASK           GATEWAY  IP CONFIG        "
                 "       MANUFACTURER    MODEL   VERSION  SERIAL  NAME  NOTES\n"
                 "eth0       02:00:5E:10:00:01  198.51.100.10  255.255.255.0  0.0.0.0  persistent, link-"
                 "local  Kestrel Optics  KX-200  -        SN-1    cell  -\n"
                 "1 camera\n"},
        // The widths count characters: "M\xC3\xBCller?[2J" and "\xC3\xA9t\xC3\xA9" take 10 and 3.
        TextCase{"WideNamesMarksAndTwoInterfaces",
                 {{Ack(2, 0xC6336414, "M\xFCller\x1B[2J"), kEth0},
                  {Ack(2, 0xC6336414, "M\xFCller\x1B[2J"), kEth1},
                  {Ack(3, 0xC6336414, ""), kEth0},
                  {Ack(4, 0x0A000005, "\xC3\xA9t\xC3\xA9"), kEth1}},
                 "INTERFACE  MAC                IP             MASK           GATEWAY  IP CONFIG        "
                 "       MANUFACTURER    MODEL   VERSION  SERIAL  NAME        NOTES\n"
                 "eth0,eth1  02:00:5E:10:00:02  198.51.100.20  255.255.255.0  0.0.0.0  persistent, link-"
                 "local  Kestrel Optics  KX-200  -        SN-2    M\xC3\xBCller?[2J  DUPLICATE-IP\n"
                 "eth0       02:00:5E:10:00:03  198.51.100.20  255.255.255.0  0.0.0.0  persistent, link-"
                 "local  Kestrel Optics  KX-200  -        SN-3    -           DUPLICATE-IP\n"
                 "eth1       02:00:5E:10:00:04  10.0.0.5       255.255.255.0  0.0.0.0  persistent, link-"
                 "local  Kestrel Optics  KX-200  -        SN-4    \xC3\xA9t\xC3\xA9         OFF-SUBNET\n"
                 "3 cameras; OFF-SUBNET: 1 not reachable from the subnet of the interface it answered "
                 "on; DUPLICATE-IP: 2 sharing an address\n"},
        TextCase{"EachFaultOfACamerasOwnAddressing",
                 {{Addressed(Ack(5, 0xC633641E, ""), 0, 0), kEth0},
                  {Addressed(Ack(6, 0xC633641F, ""), 0xFF00FF00, 0), kEth0},
                  {Addressed(Ack(7, 0xC6336400, ""), 0xFFFFFF00, 0), kEth0},
                  {Addressed(Ack(8, 0xC63364FF, ""), 0xFFFFFF00, 0), kEth0},
                  {Addressed(Ack(9, 0xC6336421, ""), 0xFFFFFF00, 0x0A000001), kEth0}},
                 "INTERFACE  MAC                IP              MASK           GATEWAY   IP CONFIG       "
                 "        MANUFACTURER    MODEL   VERSION  SERIAL  NAME  NOTES\n"
                 "eth0       02:00:5E:10:00:07  198.51.100.0    255.255.255.0  0.0.0.0   persistent, link"
                 "-local  Kestrel Optics  KX-200  -        SN-7    -     NETWORK-ADDRESS\n"
                 "eth0       02:00:5E:10:00:05  198.51.100.30   0.0.0.0        0.0.0.0   persistent, link"
                 "-local  Kestrel Optics  KX-200  -        SN-5    -     NO-MASK\n"
                 "eth0       02:00:5E:10:00:06  198.51.100.31   255.0.255.0    0.0.0.0   persistent, link"
                 "-local  Kestrel Optics  KX-200  -        SN-6    -     MASK-NOT-CONTIGUOUS\n"
                 "eth0       02:00:5E:10:00:09  198.51.100.33   255.255.255.0  10.0.0.1  persistent, link"
                 "-local  Kestrel Optics  KX-200  -        SN-9    -     GATEWAY-OUTSIDE-SUBNET\n"
                 "eth0       02:00:5E:10:00:08  198.51.100.255  255.255.255.0  0.0.0.0   persistent, link"
                 "-local  Kestrel Optics  KX-200  -        SN-8    -     BROADCAST-ADDRESS\n"
                 "5 cameras; NO-MASK: 1 with mask 0.0.0.0, which holds no subnet; MASK-NOT-CONTIGUOUS: 1 "
                 "whose mask is not ones followed by zeros; NETWORK-ADDRESS: 1 holding the network "
                 "address of its subnet; BROADCAST-ADDRESS: 1 holding the broadcast address of its "
                 "subnet; GATEWAY-OUTSIDE-SUBNET: 1 whose gateway lies outside its own subnet\n"}),
    testsupport::CaseName());

}  // namespace
}  // namespace cli

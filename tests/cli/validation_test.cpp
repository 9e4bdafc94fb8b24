// Every value a person gives, checked before anything is sent; a refusal names the bad value.
#include "cli/validation.h"

#include "platform/net/ipv4.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <optional>
#include <string>

namespace cli {
namespace {

// The values are kept as the text a person would type, so parsing is tested together with the
// rules on the parsed values.
struct AssignmentCase {
    const char* name;
    const char* mac;
    const char* ip;
    const char* mask;
    std::optional<const char*> gateway;
    const char* refusal;  // empty: accepted
    friend void PrintTo(const AssignmentCase& row, std::ostream* out) { *out << row.name; }
};

class AssignmentCheck : public testing::TestWithParam<AssignmentCase> {};

TEST_P(AssignmentCheck, AcceptsAUsableAddressOrNamesTheBadValue) {
    const AssignmentCase& row = GetParam();
    // Built by hand so that an absent gateway stays absent and an empty one stays an empty string.
    // The view points at a string literal, so it stays valid throughout the call.
    const std::optional<std::string_view> gateway =
        row.gateway ? std::optional<std::string_view>(*row.gateway) : std::nullopt;
    const auto checked = CheckAssignment(row.mac, row.ip, row.mask, gateway);
    // The pointer is null when the values were accepted. The result stays in a named variable so
    // that it is still alive when the refusal is read.
    const std::string* refusal = RefusalOf(checked);
    // A null pointer is turned into an empty string, which lets accepted and refused rows share
    // one comparison. An accepted row therefore proves that nothing was refused, not what the
    // parsed values are.
    EXPECT_EQ(refusal ? *refusal : std::string(), row.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AssignmentCheck,
    testing::Values(
        AssignmentCase{"Accepted", "02-00-5e-10-00-01", "192.168.0.10", "255.255.255.0", std::nullopt, ""},
        AssignmentCase{"AcceptedWithGateway", "02005E100001", "192.168.0.10", "255.255.255.0", "192.168.0.1", ""},
        AssignmentCase{"ZeroGatewayIsNone", "02005E100001", "192.168.0.10", "255.255.255.0", "0.0.0.0", ""},
        AssignmentCase{"EmptyGatewayIsNone", "02005E100001", "192.168.0.10", "255.255.255.0", "", ""},
        AssignmentCase{"WidestCameraSubnet", "02005E100001", "10.0.0.5", "128.0.0.0", std::nullopt, ""},
        AssignmentCase{"NarrowestCameraSubnet", "02005E100001", "10.0.0.1", "255.255.255.252", std::nullopt, ""},
        AssignmentCase{"HostRoute", "02005E100001", "192.168.0.255", "255.255.255.255", std::nullopt,
                       "mask 255.255.255.255 (/32) leaves a camera no subnet to share with the host: give /1 to /30"},
        AssignmentCase{"PointToPointPair", "02005E100001", "10.0.0.0", "255.255.255.254", std::nullopt,
                       "mask 255.255.255.254 (/31) leaves a camera no subnet to share with the host: give /1 to /30"},
        AssignmentCase{"EverythingOneSubnet", "02005E100001", "10.0.0.5", "0.0.0.0", std::nullopt,
                       "mask 0.0.0.0 (/0) leaves a camera no subnet to share with the host: give /1 to /30"},
        AssignmentCase{"MalformedMac", "02:00:5E:10:00", "192.168.0.10", "255.255.255.0", std::nullopt,
                       "MAC \"02:00:5E:10:00\" is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')"},
        AssignmentCase{"MulticastMac", "01005E000001", "192.168.0.10", "255.255.255.0", std::nullopt,
                       "MAC 01:00:5E:00:00:01 is a multicast address, which names no camera"},
        AssignmentCase{"BroadcastMac", "FF:FF:FF:FF:FF:FF", "192.168.0.10", "255.255.255.0", std::nullopt,
                       "MAC FF:FF:FF:FF:FF:FF is a multicast address, which names no camera"},
        AssignmentCase{"MalformedIp", "02005E100001", "192.168.0", "255.255.255.0", std::nullopt,
                       "IP \"192.168.0\" is not a dotted IPv4 address"},
        AssignmentCase{"IpOctetTooLarge", "02005E100001", "192.168.0.256", "255.255.255.0", std::nullopt,
                       "IP \"192.168.0.256\" is not a dotted IPv4 address"},
        AssignmentCase{"MalformedMask", "02005E100001", "192.168.0.10", "/24", std::nullopt,
                       "mask \"/24\" is not a dotted IPv4 address"},
        AssignmentCase{"MaskWithHoles", "02005E100001", "192.168.0.10", "255.0.255.0", std::nullopt,
                       "mask 255.0.255.0 is not contiguous ones followed by zeros"},
        AssignmentCase{"ZeroIp", "02005E100001", "0.0.0.0", "255.255.255.0", std::nullopt,
                       "IP 0.0.0.0 is no address a camera can take"},
        AssignmentCase{"MulticastIp", "02005E100001", "239.1.2.3", "255.255.255.0", std::nullopt,
                       "IP 239.1.2.3 is a multicast address"},
        AssignmentCase{"LoopbackIp", "02005E100001", "127.0.0.5", "255.0.0.0", std::nullopt,
                       "IP 127.0.0.5 is a loopback address"},
        AssignmentCase{"LimitedBroadcastIp", "02005E100001", "255.255.255.255", "255.255.255.0", std::nullopt,
                       "IP 255.255.255.255 is the limited broadcast address"},
        AssignmentCase{"NetworkAddress", "02005E100001", "192.168.0.0", "255.255.255.0", std::nullopt,
                       "IP 192.168.0.0 is the network address of 192.168.0.0/24"},
        AssignmentCase{"BroadcastAddress", "02005E100001", "10.1.255.255", "255.255.0.0", std::nullopt,
                       "IP 10.1.255.255 is the broadcast address of 10.1.0.0/16"},
        AssignmentCase{"MalformedGateway", "02005E100001", "192.168.0.10", "255.255.255.0", "gw",
                       "gateway \"gw\" is not a dotted IPv4 address"},
        AssignmentCase{"GatewayOutsideTheSubnet", "02005E100001", "192.168.0.10", "255.255.255.0", "192.168.1.1",
                       "gateway 192.168.1.1 is outside the subnet 192.168.0.0/24"},
        AssignmentCase{"GatewayIsTheBroadcastAddress", "02005E100001", "192.168.0.10", "255.255.255.0", "192.168.0.255",
                       "gateway 192.168.0.255 is the broadcast address of 192.168.0.0/24"},
        AssignmentCase{"ALineBreakInAValueKeepsTheRefusalOneLine", "02:00:5E\n10:00:01", "192.168.0.10",
                       "255.255.255.0", std::nullopt,
                       "MAC \"02:00:5E?10:00:01\" is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')"},
        AssignmentCase{"AnEscapeAndALatin1ByteAreShownNotPassedOn", "02005E100001", "\x1B[2J192.168.0.\xE9",
                       "255.255.255.0", std::nullopt, "IP \"?[2J192.168.0.\u00E9\" is not a dotted IPv4 address"},
        AssignmentCase{"FirstBadValueIsNamed", "nope", "nope", "nope", "nope",
                       "MAC \"nope\" is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')"}),
    testsupport::CaseName());

// A host with two NICs, one of them with a second address, and a point-to-point link.
const std::vector<platform::Ipv4Interface> kHost{
    {"lo", 1, 0x7F000001, 0xFF000000, true, true, false},
    {"eth0", 2, 0xC6336401, 0xFFFFFF00, true, false, true},   // 198.51.100.1/24
    {"eth0", 2, 0xC0000201, 0xFFFFFF00, true, false, true},   // 192.0.2.1/24
    {"eth1", 3, 0xCB007101, 0xFFFFFF80, false, false, false},  // 203.0.113.1/25, down
    {"tun0", 4, 0xC6120001, 0xFFFFFFFF, true, false, false}};  // 198.18.0.1/32

// Shared by the two suites that compare an address with kHost. In the second one the address field
// may also hold a MAC, since a target can be given either way.
struct HostCase {
    const char* name;
    const char* address;
    const char* refusal;  // empty: accepted
    const char* mask = "255.255.255.0";  // empty: accepted
    friend void PrintTo(const HostCase& row, std::ostream* out) { *out << row.name; }
};

class HostAddressCheck : public testing::TestWithParam<HostCase> {};

TEST_P(HostAddressCheck, RefusesEveryAddressOfTheHostAndNoOther) {
    // Both parse results are dereferenced at once, so a row here needs well-formed dotted text;
    // malformed input belongs in the AssignmentCheck rows.
    const auto refusal = HostAddressRefusal(*platform::ParseDottedIpv4(GetParam().address),
                                            *platform::ParseDottedIpv4(GetParam().mask), kHost);
    EXPECT_EQ(refusal.value_or(""), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HostAddressCheck,
    testing::Values(
        HostCase{"FirstNic", "198.51.100.1", "IP 198.51.100.1 is the host's own address (eth0)"},
        HostCase{"SecondAddressOfOneNic", "192.0.2.1", "IP 192.0.2.1 is the host's own address (eth0)"},
        HostCase{"NicThatIsDown", "203.0.113.1", "IP 203.0.113.1 is the host's own address (eth1)"},
        HostCase{"PointToPointLink", "198.18.0.1", "IP 198.18.0.1 is the host's own address (tun0)"},
        HostCase{"NeighbourOnTheSubnet", "198.51.100.2", ""},
        HostCase{"MaskThatLeavesTheHostOut", "192.0.2.41",
                 "mask 255.255.255.252 puts IP 192.0.2.41 in 192.0.2.40/30, which leaves out the "
                 "host's 192.0.2.1 (eth0): the camera could not answer it",
                 "255.255.255.252"}),
    testsupport::CaseName());

class TargetOnHostCheck : public testing::TestWithParam<HostCase> {};

TEST_P(TargetOnHostCheck, RefusesTheBroadcastAddressOfEachOfTheHostsSubnets) {
    const auto target = CheckTarget(GetParam().address);
    // Every row must be a valid target by itself, so that a refusal can only come from the
    // comparison with the host. The assertion also ends the test before std::get could throw on a
    // refused value.
    ASSERT_EQ(RefusalOf(target), nullptr);
    EXPECT_EQ(TargetOnHostRefusal(std::get<Target>(target), kHost).value_or(""), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TargetOnHostCheck,
    testing::Values(
        HostCase{"FirstSubnetsBroadcast", "198.51.100.255",
                 "TARGET 198.51.100.255 is the broadcast address of 198.51.100.0/24 (eth0), not the address of one camera"},
        HostCase{"SecondSubnetOfOneNic", "192.0.2.255",
                 "TARGET 192.0.2.255 is the broadcast address of 192.0.2.0/24 (eth0), not the address of one camera"},
        HostCase{"ShorterSubnet", "203.0.113.127",
                 "TARGET 203.0.113.127 is the broadcast address of 203.0.113.0/25 (eth1), not the address of one camera"},
        HostCase{"BroadcastOfASubnetTheHostHasNot", "203.0.113.255", ""},
        HostCase{"CameraAddress", "198.51.100.10", ""},
        HostCase{"PointToPointAddressHasNoBroadcast", "198.18.0.1", ""},
        HostCase{"TargetByMac", "02:00:5E:10:00:01", ""}),
    testsupport::CaseName());

// Both ends of the range are inclusive, so 1 and 60000 pass while 0 and 60001 are refused.
TEST(WaitCheck, TakesWholeMillisecondsFromOneToAMinute) {
    EXPECT_EQ(std::get<std::chrono::milliseconds>(CheckWait("1")).count(), 1);
    EXPECT_EQ(std::get<std::chrono::milliseconds>(CheckWait("60000")).count(), 60000);
    // Covers what a lenient number parser would let through: a sign, a fraction, a unit, a leading
    // space and empty text. The last value has twenty digits and exceeds 64 bits, so it must be
    // refused and not wrap round to something in range.
    for (const char* bad : {"0", "60001", "-5", "1.5", "", "10ms", " 10", "99999999999999999999"}) {
        const auto checked = CheckWait(bad);
        // The message names the input, since all of them share this one test. A null pointer here
        // ends the whole loop, because the next line dereferences it.
        ASSERT_NE(RefusalOf(checked), nullptr) << bad;
        EXPECT_EQ(*RefusalOf(checked), std::string("--wait \"") + bad +
                                           "\" is not a whole number of milliseconds from 1 to 60000");
    }
}

TEST(UnicastTargetCheck, TakesTheAddressOfOneHostLoopbackIncluded) {
    EXPECT_EQ(std::get<platform::Ipv4Value>(CheckUnicastTarget("127.0.0.1")), 0x7F000001u);
    EXPECT_EQ(*RefusalOf(CheckUnicastTarget("0.0.0.0")), "--unicast 0.0.0.0 is not the address of one camera");
    EXPECT_EQ(*RefusalOf(CheckUnicastTarget("255.255.255.255")),
              "--unicast 255.255.255.255 is not the address of one camera");
    EXPECT_EQ(*RefusalOf(CheckUnicastTarget("224.0.0.1")), "--unicast 224.0.0.1 is not the address of one camera");
    // Text that does not parse is quoted in the refusal, while an address that parses but cannot
    // be used is shown bare, as in the lines above.
    EXPECT_EQ(*RefusalOf(CheckUnicastTarget("camera")), "--unicast \"camera\" is not a dotted IPv4 address");
}

struct InterfaceCase {
    const char* name;
    const char* interfaceName;
    // A null pointer marks the accepted row here, unlike the empty string in the other case types,
    // so it must be tested before it is compared.
    const char* refusal;  // none: found
    friend void PrintTo(const InterfaceCase& row, std::ostream* out) { *out << row.name; }
};

class InterfaceCheck : public testing::TestWithParam<InterfaceCase> {};

// Each state an interface can be in, and what the person is told to do about it.
TEST_P(InterfaceCheck, FindsABroadcastInterfaceByNameOrSaysWhatKeepsItFromBroadcasting) {
    // After the address and mask the flags are up, loopback, can broadcast and has a carrier, as
    // the refusals bear out. Some entries fail in more than one way to fix the order of the
    // reasons: eth1 is down and also lacks the other two, yet is reported as down; eth2 can
    // neither broadcast nor find a carrier, yet the carrier is named; lo is called loopback and
    // not merely unable to broadcast.
    const std::vector<platform::Ipv4Interface> host{
        {"lo", 1, 0x7F000001, 0xFF000000, true, true, false, true},
        {"eth0", 2, 0xC6336401, 0xFFFFFF00, true, false, true, true},
        {"eth1", 3, 0xCB007101, 0xFFFFFF00, false, false, false, false},
        {"eth2", 4, 0xC0000201, 0xFFFFFF00, true, false, false, false},
        {"tun0", 5, 0xC6120001, 0xFFFFFFFF, true, false, false, true}};
    const auto checked = CheckInterface(GetParam().interfaceName, host);
    if (GetParam().refusal == nullptr) {
        // Index 2 belongs to eth0, the one entry that is up, has a carrier and can broadcast, so a
        // new accepted row has to name it too.
        EXPECT_EQ(std::get<platform::Ipv4Interface>(checked).index, 2u);
    } else {
        ASSERT_NE(RefusalOf(checked), nullptr);
        EXPECT_EQ(*RefusalOf(checked), GetParam().refusal);
    }
}

// The advice depends on the cause. A down interface can be switched on and one without a carrier
// can be connected, so those refusals offer a remedy first; loopback and point-to-point interfaces
// leave only the choice of another name. An unknown name is quoted and gets just the hint on where
// to look.
INSTANTIATE_TEST_SUITE_P(
    Rows, InterfaceCheck,
    testing::Values(
        InterfaceCase{"UpWithACarrier", "eth0", nullptr},
        InterfaceCase{"Down", "eth1",
                      "interface \"eth1\" is down: switch it on, or name another (see vantrel-cli "
                      "interfaces)"},
        InterfaceCase{"NoCarrier", "eth2",
                      "interface \"eth2\" is up but has no carrier: connect it to the cameras' "
                      "network, or name another (see vantrel-cli interfaces)"},
        InterfaceCase{"Loopback", "lo",
                      "interface \"lo\" is up but is the loopback interface, which reaches no "
                      "camera: name another (see vantrel-cli interfaces)"},
        InterfaceCase{"PointToPoint", "tun0",
                      "interface \"tun0\" is up but cannot broadcast (a point-to-point link or a "
                      "tunnel): name another (see vantrel-cli interfaces)"},
        InterfaceCase{"Unknown", "eth9", "no IPv4 interface \"eth9\" (see vantrel-cli interfaces)"}),
    testsupport::CaseName());

}  // namespace
}  // namespace cli

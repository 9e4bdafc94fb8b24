// The host readers over made-up /sys and /proc trees, and the pure readings of the kernel's
// text tables.
#include "platform/net/host_facts.h"
#include "platform/net/proc_net_text.h"
#include "platform/net/udp_arrivals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace platform {
namespace {

// A fresh folder holding the files given, removed with the fixture.
class FakeRoot : public testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so two tests of this fixture do not share a
        // folder.
        root_ = std::filesystem::temp_directory_path() /
                ("vantrel-facts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; a stale file would otherwise be read as
        // one of the test's own.
        std::filesystem::remove_all(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Write(const std::map<std::string, std::string>& files) {
        for (const auto& [path, text] : files) {
            // The leading slash has to go: joining a path with an absolute one drops the left
            // side, so "/proc/net/route" would name the real file and not the one below root_.
            const std::filesystem::path full = root_ / path.substr(1);
            std::filesystem::create_directories(full.parent_path());
            // The stream is a temporary, closed at the end of the statement, so the text is on
            // disk before a reader opens the file.
            std::ofstream(full) << text;
        }
    }
    HostFacts Facts() const { return HostFacts(root_.string()); }

    std::filesystem::path root_;
};

struct LinkCase {
    const char* name;
    std::map<std::string, std::string> files;
    LinkFacts expected;
};

// FakeRoot already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LinkReading : public FakeRoot, public testing::WithParamInterface<LinkCase> {};

TEST_P(LinkReading, ReadsStateCarrierSpeedAndMtu) {
    Write(GetParam().files);
    const LinkFacts facts = Facts().Link("eth0", 2);
    EXPECT_EQ(facts.up, GetParam().expected.up);
    EXPECT_EQ(facts.carrier, GetParam().expected.carrier);
    EXPECT_EQ(facts.speedMbps, GetParam().expected.speedMbps);
    EXPECT_EQ(facts.mtu, GetParam().expected.mtu);
}

const std::string kEth = "/sys/class/net/eth0/";

// A value that cannot be read stays empty instead of becoming zero or false: a speed of -1, an MTU
// of -5 and words such as "fast" all give nullopt. The carrier is the exception in
// DownWithoutCarrierFile: no carrier file exists, yet the answer is false, since the state "down"
// settles it. With no state either, as in NothingReadable, it stays empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, LinkReading,
    testing::Values(
        LinkCase{"Gigabit",
                 {{kEth + "operstate", "up\n"}, {kEth + "carrier", "1\n"}, {kEth + "speed", "1000\n"},
                  {kEth + "mtu", "9000\n"}},
                 {true, true, 1000, 9000}},
        LinkCase{"DownWithoutCarrierFile",
                 {{kEth + "operstate", "down\n"}, {kEth + "mtu", "1500\n"}},
                 {false, false, std::nullopt, 1500}},
        LinkCase{"SpeedUnknownToTheDriver",
                 {{kEth + "operstate", "up\n"}, {kEth + "carrier", "1\n"}, {kEth + "speed", "-1\n"},
                  {kEth + "mtu", "1500\n"}},
                 {true, true, std::nullopt, 1500}},
        LinkCase{"UpWithoutCarrier",
                 {{kEth + "operstate", "lowerlayerdown\n"}, {kEth + "carrier", "0\n"},
                  {kEth + "speed", "100\n"}},
                 {false, false, 100, std::nullopt}},
        LinkCase{"NothingReadable", {}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        LinkCase{"GarbageInTheFiles",
                 {{kEth + "operstate", "sideways\n"}, {kEth + "carrier", "yes\n"},
                  {kEth + "speed", "fast\n"}, {kEth + "mtu", "-5\n"}},
                 {std::nullopt, std::nullopt, std::nullopt, std::nullopt}}),
    [](const testing::TestParamInfo<LinkCase>& row) { return std::string(row.param.name); });

TEST_F(FakeRoot, ReadsTheKernelSettingsAndRefusesNamesThatLeaveTheirFolder) {
    // The kernel's rp_filter knows only the values 0, 1 and 2, so the 7 for eth2 must read as no
    // setting. Of the two interfaces under /sys/class/net, only eth1 has a device entry, which is
    // what sets hardware apart from a virtual link here.
    Write({{"/proc/sys/net/ipv4/conf/all/rp_filter", "1\n"},
           {"/proc/sys/net/ipv4/conf/eth1/rp_filter", "2\n"},
           {"/proc/sys/net/ipv4/conf/eth2/rp_filter", "7\n"},
           {"/proc/sys/net/core/rmem_max", "212992\n"},
           {"/proc/sys/net/core/netdev_max_backlog", "1000\n"},
           {"/sys/class/net/eth1/device/vendor", "0x8086\n"},
           {"/sys/class/net/veth0/mtu", "1500\n"}});
    const HostFacts facts = Facts();
    EXPECT_EQ(facts.ReversePathFilter("all"), 1);
    EXPECT_EQ(facts.ReversePathFilter("eth1"), 2);
    EXPECT_EQ(facts.ReversePathFilter("eth2"), std::nullopt) << "no such setting";
    EXPECT_EQ(facts.ReversePathFilter("../all"), std::nullopt);
    EXPECT_EQ(facts.Limits().socketBufferMost, 212992u);
    EXPECT_EQ(facts.Limits().backlog, 1000u);
    // The comparison is ordered, so the names are expected sorted although a directory listing
    // promises no order.
    EXPECT_EQ(facts.InterfaceNames(), (std::vector<std::string>{"eth1", "veth0"}));
    EXPECT_TRUE(facts.IsHardware("eth1"));
    EXPECT_FALSE(facts.IsHardware("veth0"));
    EXPECT_FALSE(facts.IsHardware(".."));
}

// The real file's layout: a header and a values line per group, TcpExt's counter far along.
constexpr const char* kNetstat =
    "TcpExt: SyncookiesSent SyncookiesRecv IPReversePathFilter TCPTimeouts\n"
    "TcpExt: 0 0 17 4\n"
    "IpExt: InNoRoutes InTruncatedPkts\n"
    "IpExt: 0 0\n";

TEST_F(FakeRoot, ReadsTheReversePathCounterAndTheRouteTheKernelPicks) {
    Write({{"/proc/net/netstat", kNetstat},
           {"/proc/net/route",
            "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
            "eth0\t00000000\tFE6433C6\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
            "eth0\t006433C6\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
            "eth1\t007100CB\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
            "wlan0\t00000000\t010000C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"},
           {"/sys/class/net/eth0/ifindex", "2\n"},
           {"/sys/class/net/eth1/ifindex", "3\n"}});
    const HostFacts facts = Facts();
    // The counter is found by position: IPReversePathFilter is the third name of its group, and 17
    // is the third value on the line below.
    EXPECT_EQ(facts.ReversePathDrops(), 17u);
    // 0xCB00711E under the mask 0xFFFFFF00 gives 0xCB007100, the destination of eth1, whose
    // ifindex file says 3. The default routes match as well but have the shorter prefix.
    EXPECT_EQ(facts.RouteTo(0xCB00711E), 3u) << "203.0.113.30: its subnet's route";
    // Only the two default routes match here, and eth0's metric of 100 beats wlan0's 600, which
    // leads to index 2.
    EXPECT_EQ(facts.RouteTo(0xC0000214), 2u) << "192.0.2.20: the default route of lower metric";
}

struct RouteCase {
    const char* name;
    Ipv4Value address;
    std::optional<std::string> expected;
};

class RoutePicking : public testing::TestWithParam<RouteCase> {};

TEST_P(RoutePicking, TakesTheLongestPrefixThenTheLowestMetric) {
    // Each entry holds the name, destination, mask and metric. The destinations and masks are in
    // host order here, already turned round from the file's form. The two default routes match
    // every address, so no row of this test expects an empty result.
    const std::vector<RouteEntry> table{{"eth0", 0, 0, 100},
                                        {"wlan0", 0, 0, 600},
                                        {"eth1", 0xC6336400, 0xFFFFFF00, 100},
                                        {"eth2", 0xC6336400, 0xFFFFFF00, 50},
                                        {"eth3", 0xC6336480, 0xFFFFFF80, 900}};
    const auto picked = PickRoute(table, GetParam().address);
    EXPECT_EQ(picked ? std::optional(picked->interfaceName) : std::nullopt, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RoutePicking,
    testing::Values(RouteCase{"DefaultOfLowerMetric", 0x08080808, "eth0"},
                    RouteCase{"SameSubnetLowerMetric", 0xC633640A, "eth2"},
                    RouteCase{"LongerPrefixDespiteMetric", 0xC63364C8, "eth3"}),
    [](const testing::TestParamInfo<RouteCase>& row) { return std::string(row.param.name); });

TEST(RouteTable, LeavesOutRoutesThatAreNotUpAndLinesThatDoNotRead) {
    // Each of the first three lines fails for one reason: eth0 lacks the up bit 0x0001 in its
    // flags, eth1 has a destination that is not hexadecimal, and eth2 ends before the mask column.
    // A bad line is skipped without losing the good one after it.
    const auto table = RouteTable(
        "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
        "eth0\t006433C6\t00000000\t0000\t0\t0\t0\t00FFFFFF\n"
        "eth1\tZZ\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"
        "eth2\t007100CB\t00000000\t0001\t0\t0\t0\n"
        "eth3\t007100CB\t00000000\t0001\t0\t0\t5\t00FFFFFF\n");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].interfaceName, "eth3");
    EXPECT_EQ(table[0].destination, 0xCB007100u);
    EXPECT_EQ(table[0].mask, 0xFFFFFF00u);
    EXPECT_EQ(table[0].metric, 5u);
}

// The gateways of the routes that are up and the complete neighbour entries: the addresses a
// new camera address must never take.
TEST_F(FakeRoot, AddressesInUseAreTheGatewaysAndTheCompleteNeighbours) {
    if (!kKernelTunables) {
        GTEST_SKIP() << "the neighbour table is read on Linux only";
    }
    // The flags in both tables are bit sets. Route flags 0003 mean up and via a gateway, while
    // 0001 is up with no gateway, whose zero address must not be reported. In the neighbour table
    // 0x2 marks a complete entry, so 0x6 counts too and 0x0 does not; comparing for equality with
    // 0x2 would lose 198.51.100.22.
    Write({{"/proc/net/route",
            "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
            "eth0\t00000000\tFE6433C6\t0003\t0\t0\t0\t00000000\n"   // via 198.51.100.254
            "eth0\t006433C6\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"   // on the link
            "eth1\t00000000\t017100CB\t0002\t0\t0\t0\t00000000\n"}, // down
           {"/proc/net/arp",
            "IP address       HW type     Flags       HW address            Mask     Device\n"
            "198.51.100.20    0x1         0x2         02:00:5e:10:00:20     *        eth0\n"
            "198.51.100.21    0x1         0x0         00:00:00:00:00:00     *        eth0\n"
            "198.51.100.22    0x1         0x6         02:00:5e:10:00:22     *        eth0\n"
            "not-an-address   0x1         0x2         02:00:5e:10:00:23     *        eth0\n"}});
    std::vector<Ipv4Value> found = Facts().AddressesInUse();
    // The order of the result is not part of what is tested, so it is sorted before the
    // comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<Ipv4Value>{0xC6336414, 0xC6336416, 0xC63364FE}));
}

TEST(NetstatCounter, FindsACounterOnlyInItsGroupAndOnlyWhenTheLinesAgree) {
    // A counter that is present and zero must stay distinct from one that is not found, which
    // gives nullopt on the next line.
    EXPECT_EQ(NetstatCounter(kNetstat, "IpExt", "InTruncatedPkts"), 0u);
    EXPECT_EQ(NetstatCounter(kNetstat, "IpExt", "IPReversePathFilter"), std::nullopt);
    // Two names but a single value: the wanted counter is second and has no value at its place.
    // The case after it has no values line at all.
    EXPECT_EQ(NetstatCounter("TcpExt: A IPReversePathFilter\nTcpExt: 1\n", "TcpExt",
                             "IPReversePathFilter"),
              std::nullopt);
    EXPECT_EQ(NetstatCounter("TcpExt: IPReversePathFilter\n", "TcpExt", "IPReversePathFilter"),
              std::nullopt);
}

// A 20-byte IPv4 header from 192.0.2.20 to 255.255.255.255, then UDP 3956 -> 50000.
std::vector<std::uint8_t> UdpPacket(std::uint8_t versionAndLength = 0x45, std::uint8_t protocol = 17,
                                    std::uint16_t fragment = 0) {
    // The total length of 36 and the UDP length of 16 both announce 8 bytes of payload that the
    // packet does not carry; the reading needs the headers alone. The fragment field is split high
    // byte first, as on the wire.
    const std::array<std::uint8_t, 20> ip{versionAndLength, 0, 0, 36, 0, 0,
                                          static_cast<std::uint8_t>(fragment >> 8),
                                          static_cast<std::uint8_t>(fragment), 64, protocol, 0, 0,
                                          192, 0, 2, 20, 255, 255, 255, 255};
    const std::array<std::uint8_t, 8> udp{0x0F, 0x74, 0xC3, 0x50, 0, 16, 0, 0};
    // The header length field decides where UDP starts: options are zeros, a short one cuts in.
    const std::size_t ipLength = std::size_t{versionAndLength & 0x0Fu} * 4;
    // For 0x45 the low four bits give 5 * 4 = 20 bytes of IP header and a packet of 28; 0x46 gives
    // 24 and 32, and 0x44 gives 16 and 24.
    std::vector<std::uint8_t> packet(ipLength + udp.size(), 0);
    // The smaller length keeps the copy inside ip when the header is 24 bytes long, leaving bytes
    // 20 to 23 as zero options.
    std::copy_n(ip.begin(), std::min(ip.size(), ipLength), packet.begin());
    std::copy(udp.begin(), udp.end(), packet.begin() + static_cast<std::ptrdiff_t>(ipLength));
    return packet;
}

TEST(UdpArrival, ReadsTheEndpointsAfterAnyOptions) {
    const UdpArrival expected{{0xC0000214, 3956}, {0xFFFFFFFF, 50000}};
    EXPECT_EQ(ReadUdpArrival(UdpPacket()), expected);
    // With options UDP starts at byte 24. A reading fixed at byte 20 would find the zeros there
    // and report port 0 for both ends.
    EXPECT_EQ(ReadUdpArrival(UdpPacket(0x46)), expected) << "one word of options";
}

TEST(UdpArrival, RefusesWhatIsNoWholeFirstUdpFragment) {
    EXPECT_EQ(ReadUdpArrival(UdpPacket(0x45, 6)), std::nullopt) << "TCP";
    // The length nibble is still 5, so only the version can be the reason for refusing.
    EXPECT_EQ(ReadUdpArrival(UdpPacket(0x65)), std::nullopt) << "IPv6";
    EXPECT_EQ(ReadUdpArrival(UdpPacket(0x44)), std::nullopt) << "a header shorter than 20";
    // The low 13 bits are the fragment offset in units of 8 bytes: 0xB9 is 185, or byte 1480 of
    // the datagram, where no UDP header stands.
    EXPECT_EQ(ReadUdpArrival(UdpPacket(0x45, 17, 0x00B9)), std::nullopt) << "a later fragment";
    // A span only borrows its bytes, so the packet needs a variable that outlives it. 27 is one
    // byte short of the 20 + 8 that the two headers take.
    const auto whole = UdpPacket();
    EXPECT_EQ(ReadUdpArrival(std::span(whole).first(27)), std::nullopt) << "UDP header cut";
}

}  // namespace
}  // namespace platform

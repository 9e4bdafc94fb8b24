// One rule for what is wrong with a camera's own IP configuration, seen from the host: each row
// is judged by the rule, and scan's marks and adopt's choice of the cameras it moves must say the
// same of it.
#include "operations/address_faults.h"

#include "hostnet/subnet.h"
#include "operations/adopt_plan.h"
#include "operations/scan_results.h"
#include "platform/net/ipv4.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace operations {
namespace {

// The rows name interfaces by these indexes, and kHost has to carry the same ones for a camera to
// be matched with its interface's addresses.
constexpr platform::InterfaceIndex kEth0 = 2;
constexpr platform::InterfaceIndex kEth1 = 3;

// eth0 is listed twice under one index, so a camera seen there may fit either of its subnets. The
// loopback entry is in the list but no row is seen on it.
const std::vector<platform::Ipv4Interface> kHost{
    {"lo", 1, 0x7F000001, 0xFF000000, true, true, false},
    {"eth0", kEth0, 0xC6336401, 0xFFFFFF00, true, false, true},   // 198.51.100.1/24
    {"eth0", kEth0, 0xC0000201, 0xFFFFFF00, true, false, true},   // and 192.0.2.1/24
    {"eth1", kEth1, 0xCB007101, 0xFFFFFF00, true, false, true}};  // 203.0.113.1/24

// Dereferences the result unchecked, so the text must be a valid dotted address; the callers pass
// the literals of the table below.
platform::Ipv4Value Ip(const char* text) { return *platform::ParseDottedIpv4(text); }

// The faults by name, the subnet's prefix beside an edge address; empty for none.
std::string Describe(const AddressFaults& faults) {
    // The order of the add calls is the order of the names in a row's expected text. A new fault
    // has to be added here as well, or the rows could not show it.
    std::string text;
    const auto add = [&text](bool marked, const std::string& name) {
        if (marked) {
            text += (text.empty() ? "" : " ") + name;
        }
    };
    // Built for each call but used only by the two edge faults. A mask without a prefix length
    // shows as /99, which no row expects, so it would fail visibly.
    std::string edge(1, '/');
    edge += std::to_string(hostnet::PrefixLength(faults.edgeMask).value_or(99));
    add(faults.offSubnet, "off-subnet");
    add(faults.hostOutsideMask, "host-outside-mask");
    add(faults.noMask, "no-mask");
    add(faults.maskNotContiguous, "mask-not-contiguous");
    add(faults.networkAddress, "network-address" + edge);
    add(faults.broadcastAddress, "broadcast-address" + edge);
    add(faults.gatewayOutsideSubnet, "gateway-outside-subnet");
    return text;
}

// The faults member is the exact text that Describe must give, so a row also fails when a fault
// appears that it does not list.
struct FaultCase {
    const char* name;
    const char* ip;
    const char* mask;
    const char* gateway;
    std::vector<platform::InterfaceIndex> seenOn;
    const char* faults;
    // Lets GoogleTest print a failing row by its name instead of dumping its bytes.
    friend void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.name; }
};

class CameraAddressFaults : public testing::TestWithParam<FaultCase> {};

// Takes each row down three paths: FaultsOf directly, MergeSightings as scan uses it, and
// PlanAdoption as adopt uses it. The first is compared with the table and the other two with the
// first, so a rule changed in one place alone makes a row fail.
TEST_P(CameraAddressFaults, AreJudgedOnceAndScanAndAdoptAgree) {
    const FaultCase& row = GetParam();
    const AddressFaults faults = FaultsOf(Ip(row.ip), Ip(row.mask), Ip(row.gateway), row.seenOn, kHost);
    EXPECT_EQ(Describe(faults), row.faults);

    // One sighting for each interface the row names, all with the same MAC and address.
    // ReachedFromItsSecondInterface makes two of them, and they must merge into one camera.
    std::vector<Sighting> sightings;
    for (const platform::InterfaceIndex on : row.seenOn) {
        Sighting sighting;
        sighting.ack.mac = gvcp::MacAddress({0x02, 0, 0x5E, 0x10, 0, 1});
        sighting.ack.ip = Ip(row.ip);
        sighting.ack.mask = Ip(row.mask);
        sighting.ack.gateway = Ip(row.gateway);
        sighting.interfaceIndex = on;
        sightings.push_back(sighting);
    }
    const auto scanned = MergeSightings(sightings, kHost);
    ASSERT_EQ(scanned.size(), 1u);
    const ScannedCamera& marked = scanned[0];
    // Compared flag by flag, so that a failure names the mark on which scan and the rule differ.
    EXPECT_EQ(marked.offSubnet, faults.offSubnet);
    EXPECT_EQ(marked.hostOutsideMask, faults.hostOutsideMask);
    EXPECT_EQ(marked.noMask, faults.noMask);
    EXPECT_EQ(marked.maskNotContiguous, faults.maskNotContiguous);
    EXPECT_EQ(marked.networkAddress, faults.networkAddress);
    EXPECT_EQ(marked.broadcastAddress, faults.broadcastAddress);
    EXPECT_EQ(marked.gatewayOutsideSubnet, faults.gatewayOutsideSubnet);

    // No interface name and no range are set, so the planner looks at all interfaces and picks
    // addresses from its default range.
    PlanInput input;
    input.interfaces = kHost;
    input.cameras.push_back(FoundCamera{marked.ack.mac, Ip(row.ip), Ip(row.mask), row.seenOn,
                                        Ip(row.gateway)});
    const auto plan = PlanAdoption(input);
    // A refusal instead of a plan would make std::get throw below; this stops the row with a plain
    // failure first.
    ASSERT_TRUE(std::holds_alternative<AdoptPlan>(plan));
    // The plan has a single camera, so an empty kept list means that it was not left at its
    // address. That must coincide with at least one fault.
    EXPECT_EQ(std::get<AdoptPlan>(plan).kept.empty(), faults.Any())
        << "adopt keeps a camera exactly when scan marks nothing wrong with its address";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CameraAddressFaults,
    testing::Values(
        FaultCase{"SameSubnetAsTheHost", "198.51.100.20", "255.255.255.0", "0.0.0.0", {kEth0}, ""},
        FaultCase{"GatewayInItsSubnet", "198.51.100.20", "255.255.255.0", "198.51.100.254", {kEth0},
                  ""},
        FaultCase{"WiderMaskThanTheHosts", "198.51.100.20", "255.255.0.0", "0.0.0.0", {kEth0}, ""},
        FaultCase{"NarrowMaskThatHoldsTheHost", "198.51.100.5", "255.255.255.248", "0.0.0.0",
                  {kEth0}, ""},
        FaultCase{"FitsTheInterfacesOtherAddress", "192.0.2.20", "255.255.255.0", "0.0.0.0", {kEth0},
                  ""},
        FaultCase{"ReachedFromItsSecondInterface", "203.0.113.7", "255.255.255.0", "0.0.0.0",
                  {kEth0, kEth1}, ""},
        FaultCase{"NoAddressIsOffSubnetAndNoMore", "0.0.0.0", "0.0.0.0", "0.0.0.0", {kEth0},
                  "off-subnet"},
        FaultCase{"NoAddressWithAStrayMaskAndGateway", "0.0.0.0", "255.0.255.0", "10.0.0.1", {kEth0},
                  "off-subnet"},
        FaultCase{"OffSubnetHasThatMarkAlone", "10.0.0.5", "255.255.255.128", "0.0.0.0", {kEth0},
                  "off-subnet"},
        FaultCase{"InTheSubnetOfAnotherInterfaceOnly", "198.51.100.20", "255.255.255.0", "0.0.0.0",
                  {kEth1}, "off-subnet"},
        FaultCase{"SlashThirtyBesideTheHost", "198.51.100.41", "255.255.255.252", "0.0.0.0", {kEth0},
                  "host-outside-mask"},
        // 198.51.100.200/25 is 198.51.100.128 to .255; the host is 198.51.100.1.
        FaultCase{"UpperHalfOfTheHostsSubnet", "198.51.100.200", "255.255.255.128", "0.0.0.0",
                  {kEth0}, "host-outside-mask"},
        FaultCase{"OnlyItself", "198.51.100.20", "255.255.255.255", "0.0.0.0", {kEth0},
                  "host-outside-mask"},
        FaultCase{"NoMask", "198.51.100.20", "0.0.0.0", "0.0.0.0", {kEth0}, "no-mask"},
        FaultCase{"MaskWithHolesThatHoldsTheHost", "198.51.100.20", "255.0.255.0", "0.0.0.0",
                  {kEth0}, "mask-not-contiguous"},
        FaultCase{"MaskWithHolesThatLeavesTheHostOut", "198.51.100.20", "255.255.0.255", "0.0.0.0",
                  {kEth0}, "host-outside-mask mask-not-contiguous"},
        FaultCase{"NetworkAddressOfTheInterfacesSubnet", "198.51.100.0", "255.255.255.0", "0.0.0.0",
                  {kEth0}, "network-address/24"},
        FaultCase{"BroadcastAddressOfTheInterfacesSubnet", "198.51.100.255", "255.255.255.0",
                  "0.0.0.0", {kEth0}, "broadcast-address/24"},
        FaultCase{"InterfacesNetworkAddressUnderAWiderMask", "198.51.100.0", "255.255.0.0", "0.0.0.0",
                  {kEth0}, "network-address/24"},
        // 198.51.100.0/28 holds the host's 198.51.100.1, and ends at .15.
        FaultCase{"BroadcastAddressOfItsOwnNarrowSubnet", "198.51.100.15", "255.255.255.240",
                  "0.0.0.0", {kEth0}, "broadcast-address/28"},
        FaultCase{"GatewayOutsideItsSubnet", "198.51.100.20", "255.255.255.0", "198.51.101.1",
                  {kEth0}, "gateway-outside-subnet"},
        FaultCase{"GatewayOutsideItsOwnNarrowSubnet", "198.51.100.5", "255.255.255.248",
                  "198.51.100.254", {kEth0}, "gateway-outside-subnet"},
        FaultCase{"BroadcastAddressAndAGatewayOutside", "198.51.100.255", "255.255.255.0", "10.0.0.1",
                  {kEth0}, "broadcast-address/24 gateway-outside-subnet"}),
    testsupport::CaseName());

}  // namespace
}  // namespace operations

/*
 * Feeds PlanAdoption small made-up networks and checks which cameras it moves, for what reason, to
 * which address and through which interface. Most cases are table rows: Host builds the
 * interfaces, Camera turns each CameraRow into a FoundCamera, and Describe flattens the returned
 * plan or refusal into one line of text to compare with the row. Because that text holds the
 * adoptions in plan order, a change in order fails as surely as a change in address. The separate
 * tests at the end cover inputs that the table has no column for, and the parsing of address
 * ranges. Nothing here touches a real network.
 */
#include "operations/adopt_plan.h"

#include "platform/net/ipv4.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace operations {
namespace {

using platform::FormatDottedIpv4;

// A camera's interfaces are lists of these indexes, matched against the index in each Nic. The
// last two exist only in cases that set withOddNics.
constexpr unsigned kEth0 = 2;
constexpr unsigned kEth1 = 3;
constexpr unsigned kLinkLocalNic = 4;
constexpr unsigned kTinyNic = 5;

// Text that does not parse marks the test as failed and gives 0, so the case runs on to its end
// instead of reading an empty optional.
Ipv4Value Address(const char* text) {
    const auto address = platform::ParseDottedIpv4(text);
    EXPECT_TRUE(address.has_value()) << text;
    return address.value_or(0);
}

platform::Ipv4Interface Nic(const char* name, unsigned index, const char* address,
                            unsigned prefixLength) {
    return {name, index, Address(address), ~Ipv4Value{0} << (32 - prefixLength), true, false, true};
}

// eth0 198.51.100.1/24 and eth1 203.0.113.1/24, as in most hosts with two camera NICs; a
// link-local NIC and a /30 join in where a case needs them.
std::vector<platform::Ipv4Interface> Host(bool withOddNics) {
    std::vector<platform::Ipv4Interface> host{Nic("eth0", kEth0, "198.51.100.1", 24),
                                              Nic("eth1", kEth1, "203.0.113.1", 24)};
    // Added only on request, so that the other cases have just the two ordinary subnets to choose
    // from.
    if (withOddNics) {
        host.push_back(Nic("ll0", kLinkLocalNic, "169.254.1.1", 16));
        host.push_back(Nic("p2p", kTinyNic, "192.0.2.1", 30));
    }
    return host;
}

// The defaults describe a camera with nothing wrong in its mask or gateway on a /24, so a row
// spells these out only when they matter to the case.
struct CameraRow {
    std::uint8_t macTail;  // the MAC's last byte; the others are 02:00:00:00:00
    const char* address;
    // The order counts: when the address fits none of them, the reason and the new address come
    // from the first one listed.
    std::vector<unsigned> interfaces;
    const char* mask = "255.255.255.0";
    const char* gateway = "0.0.0.0";
};

FoundCamera Camera(const CameraRow& row) {
    return {gvcp::MacAddress({0x02, 0, 0, 0, 0, row.macTail}), Address(row.address),
            Address(row.mask), row.interfaces, Address(row.gateway)};
}

// Without a default label a compiler can warn when a new reason is not handled here. The fallback
// text matches no expected string, so such a reason would also fail its case.
const char* ReasonName(AdoptReason reason) {
    switch (reason) {
        case AdoptReason::NoAddress: return "NoAddress";
        case AdoptReason::LinkLocal: return "LinkLocal";
        case AdoptReason::OutsideSubnet: return "OutsideSubnet";
        case AdoptReason::NetworkAddress: return "NetworkAddress";
        case AdoptReason::BroadcastAddress: return "BroadcastAddress";
        case AdoptReason::HostAddress: return "HostAddress";
        case AdoptReason::NoMask: return "NoMask";
        case AdoptReason::MaskNotContiguous: return "MaskNotContiguous";
        case AdoptReason::HostOutsideMask: return "HostOutsideMask";
        case AdoptReason::GatewayOutsideSubnet: return "GatewayOutsideSubnet";
        case AdoptReason::SharedAddress: return "SharedAddress";
    }
    return "?";
}

// Handled like ReasonName: the names become part of the expected text, so they have to match the
// table word for word.
const char* RefusalName(PlanRefusal refusal) {
    switch (refusal) {
        case PlanRefusal::NoInterface: return "NoInterface";
        case PlanRefusal::UnknownInterface: return "UnknownInterface";
        case PlanRefusal::EmptyRange: return "EmptyRange";
        case PlanRefusal::RangeOutsideSubnet: return "RangeOutsideSubnet";
        case PlanRefusal::TooFewAddresses: return "TooFewAddresses";
        case PlanRefusal::StillAnswered: return "StillAnswered";
    }
    return "?";
}

// "MAC-tail OLD>NEW REASON INTERFACE" per adoption (the reason with "/PREFIX" of the subnet whose
// network or broadcast address the camera holds), then "kept MAC-tail" per kept camera; or
// "refused REFUSAL INTERFACE FIRST-LAST need N have M".
std::string Describe(const std::variant<AdoptPlan, PlanError>& result) {
    std::string text;
    // Puts the separator only between parts, so a plan with a single entry has no comma and an
    // empty plan gives an empty string.
    const auto add = [&text](const std::string& part) {
        text += (text.empty() ? "" : ", ") + part;
    };
    // A refusal carries no plan, so its text is complete here and returned before the variant is
    // read as a plan.
    if (const auto* error = std::get_if<PlanError>(&result)) {
        // The space after the refusal is written even when the interface name is empty. That is
        // why one expected text ends in a space and another has two spaces before its range.
        text = std::string("refused ") + RefusalName(error->refusal) + " " + error->interfaceName;
        // The range is shown only for the refusals that are about a range, and the two counts only
        // when addresses ran out.
        if (error->refusal == PlanRefusal::RangeOutsideSubnet ||
            error->refusal == PlanRefusal::EmptyRange || error->refusal == PlanRefusal::TooFewAddresses) {
            text += " " + FormatDottedIpv4(error->range.first) + "-" +
                    FormatDottedIpv4(error->range.last);
        }
        if (error->refusal == PlanRefusal::TooFewAddresses) {
            text += " need " + std::to_string(error->needed) + " have " +
                    std::to_string(error->available);
        }
        return text;
    }
    const auto& plan = std::get<AdoptPlan>(result);
    // Adoptions keep the plan's own order, which the cases pin down: interface by interface, and
    // by MAC within each.
    for (const Adoption& adoption : plan.adoptions) {
        std::string reason = ReasonName(adoption.reason);
        if (adoption.edgeMask != 0) {
            reason += '/';
            reason += std::to_string(std::popcount(adoption.edgeMask));
        }
        add(std::to_string(adoption.camera.mac.bytes()[5]) + " " +
            FormatDottedIpv4(adoption.camera.address) + ">" +
            FormatDottedIpv4(adoption.newAddress) + " " + reason + " " + adoption.interfaceName);
    }
    for (const FoundCamera& camera : plan.kept) {
        add("kept " + std::to_string(camera.mac.bytes()[5]));
    }
    // Cameras left alone because another device showed the same MAC come last, with their address,
    // since the MAC alone would not tell them apart.
    for (const FoundCamera& camera : plan.sharedMac) {
        add("shared MAC " + std::to_string(camera.mac.bytes()[5]) + " " +
            FormatDottedIpv4(camera.address));
    }
    return text;
}

// One planning problem and the exact text that Describe must give for its answer. The odd
// interfaces come last with a default, so rows that do not need them can leave the member out.
struct PlanCase {
    const char* name;
    std::vector<CameraRow> cameras;
    const char* interfaceName;  // null: every interface
    const char* range;          // null: the default
    // Addresses that something answered for on the link although no camera of the row holds them;
    // they must not be handed out.
    std::vector<const char*> answeredOnLink;
    const char* expected;
    bool withOddNics = false;
    friend void PrintTo(const PlanCase& row, std::ostream* out) { *out << row.name; }
};

class AdoptPlanTest : public testing::TestWithParam<PlanCase> {};

// Turns a row into a PlanInput, leaving each optional input unset where the row has null, and
// compares the described result in one step.
TEST_P(AdoptPlanTest, DecidesWhoMovesWhyAndWhere) {
    const PlanCase& c = GetParam();
    PlanInput input;
    input.interfaces = Host(c.withOddNics);
    for (const CameraRow& row : c.cameras) {
        input.cameras.push_back(Camera(row));
    }
    // Null leaves the name unset, which means every interface; an interface name that exists
    // nowhere is a case of its own under Refusals.
    if (c.interfaceName != nullptr) {
        input.interfaceName = c.interfaceName;
    }
    if (c.range != nullptr) {
        input.range = ParseAddressRange(c.range);
        // Fatal, because a range that failed to parse would be the same as no range, and the case
        // would quietly test the default instead.
        ASSERT_TRUE(input.range.has_value()) << c.range;
    }
    for (const char* answered : c.answeredOnLink) {
        input.answeredOnLink.insert(Address(answered));
    }
    EXPECT_EQ(Describe(PlanAdoption(input)), c.expected);
}

// Without a range, addresses come from the upper half of the subnet: .128 on for a /24, and .2 for
// the /30. In the range .1 to .9 the host has .1, camera 1 has .3, and .2 and .4 answered, so
// camera 2 gets .5. When two cameras share an address the lower MAC keeps it, unless only the
// other can use it on its interface. A range without an interface name limits the plan to the
// interface whose subnet holds it, and cameras elsewhere are not even listed as kept.
INSTANTIATE_TEST_SUITE_P(
    Reasons, AdoptPlanTest,
    testing::Values(
        PlanCase{"WellAddressedCameraIsKept", {{1, "198.51.100.10", {kEth0}}}, nullptr, nullptr, {},
                 "kept 1"},
        PlanCase{"OutsideSubnet", {{1, "192.0.2.20", {kEth0}}}, nullptr, nullptr, {},
                 "1 192.0.2.20>198.51.100.128 OutsideSubnet eth0"},
        PlanCase{"NoAddress", {{1, "0.0.0.0", {kEth0}}}, nullptr, nullptr, {},
                 "1 0.0.0.0>198.51.100.128 NoAddress eth0"},
        PlanCase{"LinkLocalOnAnOrdinaryInterface", {{1, "169.254.7.9", {kEth0}}}, nullptr, nullptr,
                 {}, "1 169.254.7.9>198.51.100.128 LinkLocal eth0"},
        PlanCase{"LinkLocalOnALinkLocalInterfaceIsKept",
                 {{1, "169.254.7.9", {kLinkLocalNic}, "255.255.0.0"}},
                 nullptr, nullptr, {}, "kept 1", true},
        PlanCase{"NetworkAddress", {{1, "198.51.100.0", {kEth0}}}, nullptr, nullptr, {},
                 "1 198.51.100.0>198.51.100.128 NetworkAddress/24 eth0"},
        PlanCase{"BroadcastAddress", {{1, "198.51.100.255", {kEth0}}}, nullptr, nullptr, {},
                 "1 198.51.100.255>198.51.100.128 BroadcastAddress/24 eth0"},
        PlanCase{"BroadcastAddressOfItsOwnNarrowSubnet",
                 {{1, "198.51.100.15", {kEth0}, "255.255.255.240"}}, nullptr, nullptr, {},
                 "1 198.51.100.15>198.51.100.128 BroadcastAddress/28 eth0"},
        PlanCase{"NoMask", {{1, "198.51.100.10", {kEth0}, "0.0.0.0"}}, nullptr, nullptr, {},
                 "1 198.51.100.10>198.51.100.128 NoMask eth0"},
        PlanCase{"MaskNotContiguous", {{1, "198.51.100.10", {kEth0}, "255.0.255.0"}}, nullptr,
                 nullptr, {}, "1 198.51.100.10>198.51.100.128 MaskNotContiguous eth0"},
        PlanCase{"HostOutsideMask", {{1, "198.51.100.41", {kEth0}, "255.255.255.252"}}, nullptr,
                 nullptr, {}, "1 198.51.100.41>198.51.100.128 HostOutsideMask eth0"},
        PlanCase{"GatewayOutsideSubnet", {{1, "198.51.100.10", {kEth0}, "255.255.255.0", "10.0.0.1"}},
                 nullptr, nullptr, {}, "1 198.51.100.10>198.51.100.128 GatewayOutsideSubnet eth0"},
        PlanCase{"HostAddress", {{1, "198.51.100.1", {kEth0}}}, nullptr, nullptr, {},
                 "1 198.51.100.1>198.51.100.128 HostAddress eth0"},
        PlanCase{"SharedAddressLowerMacKeepsIt",
                 {{9, "198.51.100.10", {kEth0}}, {3, "198.51.100.10", {kEth0}}}, nullptr, nullptr,
                 {}, "9 198.51.100.10>198.51.100.128 SharedAddress eth0, kept 3"},
        PlanCase{"SharedAddressKeptByTheOneThatCanUseIt",
                 {{1, "198.51.100.10", {kEth1}}, {2, "198.51.100.10", {kEth0}}}, nullptr, nullptr,
                 {}, "1 198.51.100.10>203.0.113.128 OutsideSubnet eth1, kept 2"},
        PlanCase{"UsableFromASecondInterfaceIsKept", {{1, "203.0.113.7", {kEth0, kEth1}}}, nullptr,
                 nullptr, {}, "kept 1"},
        PlanCase{"ReasonFromTheFirstInterface", {{1, "192.0.2.20", {kEth1, kEth0}}}, nullptr,
                 nullptr, {}, "1 192.0.2.20>203.0.113.128 OutsideSubnet eth1"},
        PlanCase{"TakenInTurnByMac",
                 {{7, "0.0.0.0", {kEth0}}, {5, "192.0.2.9", {kEth0}}, {6, "0.0.0.0", {kEth1}}},
                 nullptr, nullptr, {},
                 "5 192.0.2.9>198.51.100.128 OutsideSubnet eth0, "
                 "7 0.0.0.0>198.51.100.129 NoAddress eth0, "
                 "6 0.0.0.0>203.0.113.128 NoAddress eth1"},
        PlanCase{"SkipsCamerasHostsAndWhatAnswersOnTheLink",
                 {{1, "198.51.100.3", {kEth0}}, {2, "0.0.0.0", {kEth0}}}, nullptr,
                 "198.51.100.1-198.51.100.9", {"198.51.100.2", "198.51.100.4"},
                 "2 0.0.0.0>198.51.100.5 NoAddress eth0, kept 1"},
        PlanCase{"RangeSkipsNetworkAndBroadcast", {{1, "0.0.0.0", {kEth0}}, {2, "0.0.0.0", {kEth0}}},
                 nullptr, "198.51.100.0-198.51.100.255", {"198.51.100.2"},
                 "1 0.0.0.0>198.51.100.3 NoAddress eth0, 2 0.0.0.0>198.51.100.4 NoAddress eth0"},
        PlanCase{"RangeNamesTheInterface", {{1, "192.0.2.20", {kEth0}}, {2, "0.0.0.0", {kEth1}}},
                 nullptr, "203.0.113.200-203.0.113.210", {},
                 "2 0.0.0.0>203.0.113.200 NoAddress eth1"},
        PlanCase{"InterfaceNameLimitsTheScope", {{1, "192.0.2.20", {kEth0}}, {2, "0.0.0.0", {kEth1}}},
                 "eth1", nullptr, {}, "2 0.0.0.0>203.0.113.128 NoAddress eth1"},
        PlanCase{"SmallSubnetUpperHalf", {{1, "0.0.0.0", {kTinyNic}}}, "p2p", nullptr, {},
                 "1 0.0.0.0>192.0.2.2 NoAddress p2p", true},
        PlanCase{"TwoDevicesWithOneMacAreLeftAlone",
                 {{1, "198.51.100.10", {kEth0}}, {1, "192.0.2.20", {kEth0}}, {2, "0.0.0.0", {kEth0}}},
                 nullptr, nullptr, {},
                 "2 0.0.0.0>198.51.100.128 NoAddress eth0, kept 1, shared MAC 1 192.0.2.20"},
        PlanCase{"NothingToDo", {}, nullptr, nullptr, {}, ""}),
    testsupport::CaseName());

// A refusal replaces the whole plan, so no camera is moved when only some could be. In
// MoreCamerasThanFreeAddresses .200 answered and camera 3 sits on .201, which leaves .202 for two
// cameras: need 2, have 1. A range has to lie wholly in one interface's subnet, and reversed ends
// count as empty. When the default range runs out, the message names the range that was tried,
// here the single address .2.
INSTANTIATE_TEST_SUITE_P(
    Refusals, AdoptPlanTest,
    testing::Values(
        PlanCase{"UnknownInterface", {}, "eth9", nullptr, {}, "refused UnknownInterface eth9"},
        PlanCase{"EmptyRange", {}, "eth0", "198.51.100.200-198.51.100.100", {},
                 "refused EmptyRange eth0 198.51.100.200-198.51.100.100"},
        PlanCase{"RangeInAnotherInterfacesSubnet", {}, "eth0", "203.0.113.200-203.0.113.210", {},
                 "refused RangeOutsideSubnet eth0 203.0.113.200-203.0.113.210"},
        PlanCase{"RangeAcrossTheSubnetsEnd", {}, "eth0", "198.51.100.250-198.51.101.5", {},
                 "refused RangeOutsideSubnet eth0 198.51.100.250-198.51.101.5"},
        PlanCase{"RangeOnNoInterface", {}, nullptr, "192.0.2.100-192.0.2.110", {},
                 "refused RangeOutsideSubnet  192.0.2.100-192.0.2.110"},
        PlanCase{"MoreCamerasThanFreeAddresses",
                 {{1, "0.0.0.0", {kEth0}}, {2, "0.0.0.0", {kEth0}}, {3, "198.51.100.201", {kEth0}}},
                 nullptr, "198.51.100.200-198.51.100.202", {"198.51.100.200"},
                 "refused TooFewAddresses eth0 198.51.100.200-198.51.100.202 need 2 have 1"},
        PlanCase{"RangeOfNetworkAddressOnly", {{1, "0.0.0.0", {kEth0}}}, nullptr,
                 "198.51.100.0-198.51.100.0", {},
                 "refused TooFewAddresses eth0 198.51.100.0-198.51.100.0 need 1 have 0"},
        PlanCase{"DefaultRangeFull",
                 {{1, "0.0.0.0", {kTinyNic}}, {2, "0.0.0.0", {kTinyNic}}}, nullptr, nullptr, {},
                 "refused TooFewAddresses p2p 192.0.2.2-192.0.2.2 need 2 have 1", true}),
    testsupport::CaseName());

// The subnet and the camera are fine; only the broadcast flag is taken away. The interface name in
// the refusal is empty, which leaves the space at the end of the expected text.
TEST(AdoptPlanTest, NoInterfaceThatCanBroadcastIsRefused) {
    PlanInput input;
    input.interfaces = {Nic("eth0", kEth0, "198.51.100.1", 24)};
    input.interfaces[0].broadcast = false;
    input.cameras.push_back(Camera({1, "0.0.0.0", {kEth0}}));
    EXPECT_EQ(Describe(PlanAdoption(input)), "refused NoInterface ");
}

// A gateway or a neighbour the host knows may belong to a device that missed the scan and
// ignores ARP: its address is never given out.
TEST(AdoptPlanTest, PassesOverWhatTheHostKnowsDevicesBy) {
    PlanInput input;
    input.interfaces = Host(false);
    input.cameras = {Camera({1, "0.0.0.0", {kEth0}}), Camera({2, "0.0.0.0", {kEth0}})};
    // The first and third addresses of the default range are taken out, so the two cameras get
    // .129 and .131 instead of .128 and .129.
    input.knownToHost = {Address("198.51.100.128"), Address("198.51.100.130")};
    EXPECT_EQ(Describe(PlanAdoption(input)),
              "1 0.0.0.0>198.51.100.129 NoAddress eth0, 2 0.0.0.0>198.51.100.131 NoAddress eth0");
}

// The camera starts with a /8 mask of its own. Keeping that mask at the new address would not
// match the interface, so the plan must carry eth0's /24. Describe does not show masks, hence the
// separate test.
TEST(AdoptPlanTest, NewAddressTakesTheInterfacesMask) {
    PlanInput input;
    input.interfaces = Host(false);
    FoundCamera camera = Camera({1, "10.1.2.3", {kEth0}});
    camera.mask = 0xFF000000;
    input.cameras.push_back(camera);
    // If the planner refused, std::get would throw, and GoogleTest reports that as a failure of
    // this test.
    const auto plan = std::get<AdoptPlan>(PlanAdoption(input));
    ASSERT_EQ(plan.adoptions.size(), 1u);
    EXPECT_EQ(plan.adoptions[0].newMask, 0xFFFFFF00u);
}

// A rerun sees the cameras in another order; it must decide the same.
TEST(AdoptPlanTest, SameDecisionWhateverTheScanOrder) {
    // Three cameras claim .10 and a fourth has no address. MAC 1 keeps .10, and the others are
    // served by MAC: 2 gets .128, 3 gets .129 and 4 gets .130, although the list starts with 4.
    PlanInput input;
    input.interfaces = Host(false);
    for (const CameraRow& row : std::vector<CameraRow>{{4, "198.51.100.10", {kEth0}},
                                                       {2, "198.51.100.10", {kEth0}},
                                                       {3, "0.0.0.0", {kEth0}},
                                                       {1, "198.51.100.10", {kEth0}}}) {
        input.cameras.push_back(Camera(row));
    }
    const std::string first = Describe(PlanAdoption(input));
    // Reversing puts MAC 1 first and MAC 4 last, so a planner that followed the input order would
    // give a different text.
    std::reverse(input.cameras.begin(), input.cameras.end());
    EXPECT_EQ(Describe(PlanAdoption(input)), first);
    // The two runs could agree on a wrong plan, so the text itself is checked as well.
    EXPECT_EQ(first,
              "2 198.51.100.10>198.51.100.128 SharedAddress eth0, "
              "3 0.0.0.0>198.51.100.129 NoAddress eth0, "
              "4 198.51.100.10>198.51.100.130 SharedAddress eth0, kept 1");
}

// Parsing looks only at the form. Ends in the wrong order are accepted here and come back
// unchanged; it is PlanAdoption that refuses them, as EmptyRange.
TEST(AddressRangeTest, ParsesTwoDottedAddressesAroundADash) {
    EXPECT_EQ(ParseAddressRange("198.51.100.200-198.51.100.220"),
              (AddressRange{Address("198.51.100.200"), Address("198.51.100.220")}));
    EXPECT_EQ(ParseAddressRange("198.51.100.9-198.51.100.1"),
              (AddressRange{Address("198.51.100.9"), Address("198.51.100.1")}));
    // Each text breaks the form in its own way: an end left out, spaces around the dash, a third
    // address, or a number above 255. None may yield a range, not even from its valid half.
    for (const char* bad : {"", "-", "198.51.100.200", "198.51.100.200-", "-198.51.100.2",
                            "198.51.100.1 - 198.51.100.2", "198.51.100.1-198.51.100.2-198.51.100.3",
                            "198.51.100.1-300.0.0.1"}) {
        EXPECT_FALSE(ParseAddressRange(bad).has_value()) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace operations

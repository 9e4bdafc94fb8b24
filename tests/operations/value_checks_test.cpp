// Every value a person gives, checked before anything is sent: a refusal says what is wrong, in
// which field, and with what value, for each front end to word.
#include "operations/value_checks.h"

#include "platform/net/ipv4.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace operations {
namespace {

// Dereferences the parse result unchecked, so the text must be a well-formed dotted address.
// Malformed texts in the rows below stay plain strings for that reason.
platform::Ipv4Value Ip(const char* text) { return *platform::ParseDottedIpv4(text); }

// One set of texts as a person would give them, and the refusal expected. Apart from the value at
// fault the texts are meant to pass, so that the fault named can come from one field.
struct RefusalCase {
    const char* name;
    const char* mac;
    const char* ip;
    const char* mask;
    // No value means that no gateway was given at all, which is different from a malformed one
    // such as "gw".
    std::optional<const char*> gateway;
    ValueFault fault;
    ValueField field;
    const char* given;
    Subnet subnet;  // where the fault names one
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
    // instead of the bytes of the struct.
    friend void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }
};

class AssignmentRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(AssignmentRefusal, SaysWhatIsWrongInWhichField) {
    const RefusalCase& row = GetParam();
    const std::optional<std::string_view> gateway =
        row.gateway ? std::optional<std::string_view>(*row.gateway) : std::nullopt;
    const auto checked = CheckAssignment(row.mac, row.ip, row.mask, gateway);
    const ValueRefusal* refusal = RefusalOf(checked);
    // An accepted assignment gives a null pointer here, and the lines below dereference it, so the
    // test has to end at this point.
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->fault, row.fault);
    EXPECT_EQ(refusal->field, row.field);
    // The text comes back exactly as typed, separators included: "FF-FF-FF-FF-FF-FF" is not
    // rewritten with colons.
    EXPECT_EQ(refusal->given, row.given);
    if (row.subnet.mask != 0) {
        EXPECT_EQ(refusal->subnet.mask, row.subnet.mask);
        EXPECT_EQ(refusal->subnet.address & row.subnet.mask, row.subnet.address);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AssignmentRefusal,
    testing::Values(
        RefusalCase{"MalformedMac", "02:00:5E:10:00", "192.168.0.10", "255.255.255.0", std::nullopt,
                    ValueFault::NotMac, ValueField::Mac, "02:00:5E:10:00", {}},
        RefusalCase{"BroadcastMac", "FF-FF-FF-FF-FF-FF", "192.168.0.10", "255.255.255.0", std::nullopt,
                    ValueFault::GroupMac, ValueField::Mac, "FF-FF-FF-FF-FF-FF", {}},
        RefusalCase{"MalformedIp", "02005E100001", "192.168.0", "255.255.255.0", std::nullopt,
                    ValueFault::NotDotted, ValueField::Ip, "192.168.0", {}},
        RefusalCase{"MalformedMask", "02005E100001", "192.168.0.10", "/24", std::nullopt,
                    ValueFault::NotDotted, ValueField::Mask, "/24", {}},
        RefusalCase{"MaskWithHoles", "02005E100001", "192.168.0.10", "255.0.255.0", std::nullopt,
                    ValueFault::MaskNotContiguous, ValueField::Mask, "255.0.255.0", {}},
        RefusalCase{"SlashZero", "02005E100001", "10.0.0.5", "0.0.0.0", std::nullopt,
                    ValueFault::MaskLeavesNoSubnet, ValueField::Mask, "0.0.0.0", {}},
        RefusalCase{"SlashThirtyOne", "02005E100001", "10.0.0.0", "255.255.255.254", std::nullopt,
                    ValueFault::MaskLeavesNoSubnet, ValueField::Mask, "255.255.255.254", {}},
        RefusalCase{"SlashThirtyTwo", "02005E100001", "10.0.0.1", "255.255.255.255", std::nullopt,
                    ValueFault::MaskLeavesNoSubnet, ValueField::Mask, "255.255.255.255", {}},
        RefusalCase{"ZeroIp", "02005E100001", "0.0.0.0", "255.255.255.0", std::nullopt,
                    ValueFault::Unspecified, ValueField::Ip, "0.0.0.0", {}},
        RefusalCase{"LimitedBroadcastIp", "02005E100001", "255.255.255.255", "255.255.255.0", std::nullopt,
                    ValueFault::LimitedBroadcast, ValueField::Ip, "255.255.255.255", {}},
        RefusalCase{"MulticastIp", "02005E100001", "239.1.2.3", "255.255.255.0", std::nullopt,
                    ValueFault::Multicast, ValueField::Ip, "239.1.2.3", {}},
        RefusalCase{"LoopbackIp", "02005E100001", "127.0.0.5", "255.0.0.0", std::nullopt,
                    ValueFault::Loopback, ValueField::Ip, "127.0.0.5", {}},
        RefusalCase{"NetworkAddress", "02005E100001", "192.168.0.0", "255.255.255.0", std::nullopt,
                    ValueFault::NetworkAddress, ValueField::Ip, "192.168.0.0",
                    {Ip("192.168.0.0"), Ip("255.255.255.0")}},
        RefusalCase{"BroadcastAddress", "02005E100001", "10.1.255.255", "255.255.0.0", std::nullopt,
                    ValueFault::BroadcastAddress, ValueField::Ip, "10.1.255.255",
                    {Ip("10.1.0.0"), Ip("255.255.0.0")}},
        RefusalCase{"MalformedGateway", "02005E100001", "192.168.0.10", "255.255.255.0", "gw",
                    ValueFault::NotDotted, ValueField::Gateway, "gw", {}},
        RefusalCase{"GatewayOutsideTheSubnet", "02005E100001", "192.168.0.10", "255.255.255.0", "192.168.1.1",
                    ValueFault::OutsideSubnet, ValueField::Gateway, "192.168.1.1",
                    {Ip("192.168.0.0"), Ip("255.255.255.0")}},
        RefusalCase{"GatewayIsTheBroadcastAddress", "02005E100001", "192.168.0.10", "255.255.255.0",
                    "192.168.0.255", ValueFault::BroadcastAddress, ValueField::Gateway, "192.168.0.255",
                    {Ip("192.168.0.0"), Ip("255.255.255.0")}}),
    testsupport::CaseName());

TEST(AddressingCheck, TakesTheNarrowestAndWidestCameraSubnetAndNoGateway) {
    const auto narrow = CheckAddressing("10.0.0.1", "255.255.255.252", "0.0.0.0");
    // std::get below throws if the result holds a refusal, so that has to be ruled out first.
    ASSERT_EQ(RefusalOf(narrow), nullptr);
    EXPECT_EQ(std::get<Addressing>(narrow).gateway, 0u);
    EXPECT_EQ(RefusalOf(CheckAddressing("10.0.0.5", "128.0.0.0", std::nullopt)), nullptr);
    EXPECT_EQ(RefusalOf(CheckAddressing("10.0.0.5", "255.0.0.0", "")), nullptr);
}

// Two NICs, one with a second address, and a point-to-point link.
const std::vector<platform::Ipv4Interface> kHost{
    {"eth0", 2, Ip("198.51.100.1"), Ip("255.255.255.0"), true, false, true},
    {"eth0", 2, Ip("192.0.2.1"), Ip("255.255.255.0"), true, false, true},
    {"tun0", 4, Ip("198.18.0.1"), Ip("255.255.255.255"), true, false, false}};

// eth0 with a second address in the upper half of its own subnet, eth1, and a point-to-point
// link.
const std::vector<platform::Ipv4Interface> kPlacementHost{
    {"eth0", 2, Ip("192.0.2.1"), Ip("255.255.255.0"), true, false, true},
    {"eth0", 2, Ip("192.0.2.129"), Ip("255.255.255.128"), true, false, true},
    {"eth1", 3, Ip("198.51.100.1"), Ip("255.255.255.0"), true, false, true},
    {"tun0", 4, Ip("198.18.0.1"), Ip("255.255.255.255"), true, false, false}};

// A camera address and mask judged against kPlacementHost. The interface name and host address
// matter only in rows that expect a fault.
struct PlacementCase {
    const char* name;
    const char* ip;
    const char* mask;
    std::optional<ValueFault> fault;  // none: accepted
    const char* interfaceName = "";
    // Rows for HostsOwnAddress leave this default, and it is compared too: that refusal carries
    // its address in another field and must leave hostAddress at zero.
    const char* hostAddress = "0.0.0.0";
    friend void PrintTo(const PlacementCase& row, std::ostream* out) { *out << row.name; }
};

class HostAddressCheck : public testing::TestWithParam<PlacementCase> {};

TEST_P(HostAddressCheck, RefusesTheHostsAddressAndAMaskThatLeavesTheHostOut) {
    const PlacementCase& row = GetParam();
    const auto refusal = HostAddressRefusal(Ip(row.ip), Ip(row.mask), kPlacementHost);
    // Both sides must agree on whether there is a refusal before either is dereferenced. An
    // accepted row has nothing more to compare and returns just below.
    ASSERT_EQ(refusal.has_value(), row.fault.has_value());
    if (!refusal) {
        return;
    }
    EXPECT_EQ(refusal->fault, *row.fault);
    EXPECT_EQ(refusal->interfaceName, row.interfaceName);
    EXPECT_EQ(refusal->hostAddress, Ip(row.hostAddress));
    if (refusal->fault == ValueFault::MaskLeavesHostOut) {
        EXPECT_EQ(refusal->field, ValueField::Mask);
        EXPECT_EQ(refusal->given, row.mask);
        EXPECT_EQ(refusal->subnet, (Subnet{Ip(row.ip), Ip(row.mask)}));
    } else {
        // Here the address itself is at fault, whatever the mask, so the refusal points at the IP
        // field and carries the address as a number.
        EXPECT_EQ(refusal->field, ValueField::Ip);
        EXPECT_EQ(refusal->address, Ip(row.ip));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HostAddressCheck,
    testing::Values(
        PlacementCase{"HostsOwnAddress", "198.51.100.1", "255.255.255.0", ValueFault::HostsOwnAddress,
                      "eth1"},
        PlacementCase{"SecondAddressOfOneNic", "192.0.2.129", "255.255.255.0",
                      ValueFault::HostsOwnAddress, "eth0"},
        PlacementCase{"SlashThirtyBesideTheHost", "198.51.100.41", "255.255.255.252",
                      ValueFault::MaskLeavesHostOut, "eth1", "198.51.100.1"},
        PlacementCase{"NarrowerMaskThatTakesTheHostIn", "198.51.100.5", "255.255.255.248",
                      std::nullopt},
        PlacementCase{"WiderMaskThanTheHosts", "198.51.100.41", "255.255.0.0", std::nullopt},
        PlacementCase{"SameMaskAsTheHosts", "198.51.100.41", "255.255.255.0", std::nullopt},
        PlacementCase{"MaskThatTakesInTheNicsSecondAddress", "192.0.2.131", "255.255.255.192",
                      std::nullopt},
        PlacementCase{"MaskThatLeavesOutBothAddressesOfTheNic", "192.0.2.41", "255.255.255.252",
                      ValueFault::MaskLeavesHostOut, "eth0", "192.0.2.1"},
        PlacementCase{"AddressInNoSubnetOfTheHost", "203.0.113.41", "255.255.255.252",
                      std::nullopt},
        PlacementCase{"PeerOfAPointToPointLink", "198.18.0.2", "255.255.255.252", std::nullopt}),
    testsupport::CaseName());

TEST(HostSubnetBroadcastCheck, NamesTheSubnetWhoseBroadcastAddressItIs) {
    const auto refusal = HostSubnetBroadcastRefusal(Ip("192.0.2.255"), kHost);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->fault, ValueFault::HostSubnetBroadcast);
    EXPECT_EQ(refusal->subnet, (Subnet{Ip("192.0.2.1"), Ip("255.255.255.0")}));
    EXPECT_EQ(refusal->interfaceName, "eth0");
    EXPECT_FALSE(HostSubnetBroadcastRefusal(Ip("198.18.0.1"), kHost));
    EXPECT_FALSE(HostSubnetBroadcastRefusal(Ip("203.0.113.255"), kHost));
}

TEST(UserDefinedNameCheck, RefusesALongNameAndAnUnprintableOne) {
    EXPECT_FALSE(UserDefinedNameRefusal("Line 3 camera"));
    EXPECT_FALSE(UserDefinedNameRefusal(""));
    EXPECT_EQ(UserDefinedNameRefusal("seventeen bytes!!")->fault, ValueFault::NameTooLong);
    // At 8 bytes this name is short enough, so only the tab can be the reason.
    EXPECT_EQ(UserDefinedNameRefusal("tab\there")->fault, ValueFault::NameNotPrintable);
    EXPECT_EQ(UserDefinedNameRefusal("tab\there")->field, ValueField::Name);
}

}  // namespace
}  // namespace operations

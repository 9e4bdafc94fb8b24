// Each interface's state as getifaddrs gives it: whether it is up, has a carrier, and lets a
// broadcast leave; the pure reading on made-up flags, and the live query on links of the test's
// own.
#include "platform/net/ifaddrs_interfaces.h"
#include "platform/net/ipv4_interfaces.h"

#include "tests/platform/net/interface_list.h"
#include "tests/platform/net/own_interfaces.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

struct StateCase {
    const char* name;
    unsigned flags;
    bool up, carrier, loopback, broadcast;
    friend void PrintTo(const StateCase& row, std::ostream* out) { *out << row.name; }
};

class InterfaceState : public testing::TestWithParam<StateCase> {};

TEST_P(InterfaceState, ComesFromTheFlags) {
    const StateCase& row = GetParam();
    InterfaceList list;
    list.Ipv4("if0", 0xC6336401, row.flags);
    const std::vector<Ipv4Interface> interfaces =
        Ipv4InterfacesOf(list.First(), [](const char*) { return 5u; });
    ASSERT_EQ(interfaces.size(), 1u);
    EXPECT_EQ(interfaces[0].up, row.up);
    EXPECT_EQ(interfaces[0].carrier, row.carrier);
    EXPECT_EQ(interfaces[0].loopback, row.loopback);
    EXPECT_EQ(interfaces[0].broadcast, row.broadcast);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InterfaceState,
    testing::Values(
        StateCase{"UpWithACarrier", IFF_UP | IFF_RUNNING | IFF_BROADCAST, true, true, false, true},
        StateCase{"UpWithoutACarrier", IFF_UP | IFF_BROADCAST, true, false, false, false},
        StateCase{"Down", IFF_BROADCAST, false, false, false, false},
        // The kernel clears RUNNING on the way down; a list that still has it is down all the same.
        StateCase{"DownButRunning", IFF_RUNNING | IFF_BROADCAST, false, false, false, false},
        StateCase{"Loopback", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, true, true, true, false},
        StateCase{"PointToPoint", IFF_UP | IFF_RUNNING | IFF_POINTOPOINT, true, true, false, false}),
    testsupport::CaseName());

TEST_F(OwnInterfaces, QueryIpv4InterfacesTellsEachInterfacesStateAsTheSystemHasIt) {
    const Ipv4InterfaceQuery query = QueryIpv4Interfaces();
    ASSERT_TRUE(query.status) << query.status.Text();
    std::map<std::string, std::vector<bool>> states;
    for (const Ipv4Interface& entry : query.interfaces) {
        if (!entry.loopback) {
            states[entry.name] = {entry.up, entry.carrier, entry.broadcast};
        }
    }
    const std::map<std::string, std::vector<bool>> expected{
        {"vt0", {true, true, true}},
        {"vt1", {true, true, true}},
        {"vt2", {false, false, false}},
        {"vt4", {true, false, false}}};
    EXPECT_EQ(states, expected);
}

}  // namespace
}  // namespace platform

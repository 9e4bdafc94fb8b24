// The address offered to a camera: the next one after the host's own on the NIC's subnet, held by
// no listed camera or host address, and free on the link where it can be asked.
#include "ui/address_suggestion.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace ui {
namespace {

// The text must be a valid address, as the optional is dereferenced without a check.
platform::Ipv4Value Ip(const std::string& text) { return *platform::ParseDottedIpv4(text); }

std::vector<std::string> Dotted(const std::vector<platform::Ipv4Value>& addresses) {
    std::vector<std::string> texts;
    for (const platform::Ipv4Value address : addresses) {
        texts.push_back(platform::FormatDottedIpv4(address));
    }
    return texts;
}

// `held` lists addresses already taken, and `offered` is the complete expected answer in order. It
// is shorter than three where the subnet runs out.
struct CandidateCase {
    const char* name;
    const char* address;  // the NIC's
    const char* mask;
    std::vector<std::string> held;
    std::vector<std::string> offered;  // the first three
    friend void PrintTo(const CandidateCase& row, std::ostream* out) { *out << row.name; }
};

class Candidates : public testing::TestWithParam<CandidateCase> {};

// The held addresses go into a set, so their order in a row has no effect; the order of the
// offered ones is compared.
TEST_P(Candidates, FollowTheHostsAddressAndSkipWhatIsHeld) {
    const platform::Ipv4Interface nic{"eth0", 2, Ip(GetParam().address), Ip(GetParam().mask), true, false, true};
    std::set<platform::Ipv4Value> held;
    for (const std::string& address : GetParam().held) {
        held.insert(Ip(address));
    }
    EXPECT_EQ(Dotted(CandidateAddresses(nic, held, 3)), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Candidates,
    testing::Values(
        CandidateCase{"NextAfterTheHost", "192.0.2.1", "255.255.255.0", {},
                      {"192.0.2.2", "192.0.2.3", "192.0.2.4"}},
        CandidateCase{"SkipsHeldAddresses", "192.0.2.1", "255.255.255.0", {"192.0.2.2", "192.0.2.4"},
                      {"192.0.2.3", "192.0.2.5", "192.0.2.6"}},
        CandidateCase{"WrapsPastTheBroadcastAddress", "192.0.2.253", "255.255.255.0", {},
                      {"192.0.2.254", "192.0.2.1", "192.0.2.2"}},
        CandidateCase{"HostOnTheLastAddress", "192.0.2.254", "255.255.255.0", {"192.0.2.1"},
                      {"192.0.2.2", "192.0.2.3", "192.0.2.4"}},
        CandidateCase{"SlashThirty", "203.0.113.1", "255.255.255.252", {}, {"203.0.113.2"}},
        CandidateCase{"FullSubnetOffersNone", "203.0.113.1", "255.255.255.248",
                      {"203.0.113.2", "203.0.113.3", "203.0.113.4", "203.0.113.5", "203.0.113.6"}, {}},
        CandidateCase{"PointToPointOffersNone", "198.18.0.1", "255.255.255.254", {}, {}},
        CandidateCase{"HostRouteOffersNone", "198.18.0.1", "255.255.255.255", {}, {}}),
    testsupport::CaseName());

const platform::Ipv4Interface kNic{"eth0", 2, 0xC0000201, 0xFFFFFF00, true, false, true};  // 192.0.2.1/24

// Both filters act here. Counting up from the host's .1, the link reports .2 in use, .3 is held by
// the list, and .4 is again in use, so .5 is the first one left.
TEST(SuggestAddress, TakesTheFirstCandidateNothingAnswersFor) {
    std::vector<platform::InterfaceIndex> opened;
    // Stands in for opening the probes and notes which interfaces were asked for. It captures
    // `opened` by reference, so it must not outlive this test's locals.
    const OpenLinkProbes probes = [&opened](const std::vector<platform::InterfaceIndex>& indices,
                                            const std::function<bool()>&) -> operations::LinkProbeOpening {
        opened = indices;
        // Gives the same two addresses as in use whatever it is asked, so the code under test has
        // to match them against its own candidates.
        return operations::LinkProber([](platform::InterfaceIndex, std::span<const platform::Ipv4Value>) {
            hostnet::ProbeResult result;
            result.inUse = {Ip("192.0.2.2"), Ip("192.0.2.4")};
            return result;
        });
    };
    const Suggestion suggestion = SuggestAddress(kNic, {Ip("192.0.2.3")}, probes);
    // Probing is opened on the NIC's own index, 2, and on no other interface.
    EXPECT_EQ(opened, std::vector<platform::InterfaceIndex>{2});
    ASSERT_TRUE(suggestion.address);
    EXPECT_EQ(platform::FormatDottedIpv4(*suggestion.address), "192.0.2.5");
    EXPECT_TRUE(suggestion.probed);
}

// A link that cannot be probed does not prevent a suggestion: the first candidate, .2, is still
// offered, and `probed` is false so that a caller can tell it was not confirmed.
TEST(SuggestAddress, OffersTheFirstCandidateUnprobedWhereTheLinkCannotBeAsked) {
    const OpenLinkProbes refused = [](const std::vector<platform::InterfaceIndex>& indices,
                                      const std::function<bool()>&) -> operations::LinkProbeOpening {
        // front() needs at least one index, so this double relies on being called with a non-empty
        // list.
        return hostnet::LinkProbeFailure{indices.front(), platform::SystemStatus{}, false, true};
    };
    const Suggestion suggestion = SuggestAddress(kNic, {}, refused);
    ASSERT_TRUE(suggestion.address);
    EXPECT_EQ(platform::FormatDottedIpv4(*suggestion.address), "192.0.2.2");
    EXPECT_FALSE(suggestion.probed);
}

}  // namespace
}  // namespace ui

/*
 * Runs PlanWithProbes against a pretend network and checks which addresses it settles on, how
 * often it asks and when it gives up. Each test builds its input with TwoNicsWithCameras, tells a
 * FakeLinks which addresses are taken, and passes its Prober() to the planner. The planner calls
 * back into the fake, which reports the taken candidates and logs the call as text. Comparing that
 * log with the returned plan pins both the outcome and the rounds that led to it.
 */
#include "operations/adopt_probing.h"

#include "platform/net/ipv4.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace operations {
namespace {

using platform::FormatDottedIpv4;

constexpr unsigned kEth0 = 2;
constexpr unsigned kEth1 = 3;
// Planning starts at the middle of each /24, while the interfaces themselves sit at .1.
constexpr Ipv4Value kEth0Upper = 0xC6336480;  // 198.51.100.128
constexpr Ipv4Value kEth1Upper = 0xCB007180;  // 203.0.113.128

// A link where the addresses in `answering` are held by devices that are no cameras, and a
// record of every probe asked for.
class FakeLinks {
public:
    explicit FakeLinks(std::set<Ipv4Value> answering) : answering_(std::move(answering)) {}

    // The returned function holds a pointer to this object, so the FakeLinks must outlive every
    // use of it.
    LinkProber Prober() {
        return [this](unsigned interfaceIndex, std::span<const Ipv4Value> candidates) {
            std::string call = std::to_string(interfaceIndex) + ":";
            hostnet::ProbeResult result;
            for (const Ipv4Value candidate : candidates) {
                call += ' ';
                call += FormatDottedIpv4(candidate);
                if (answering_.contains(candidate)) {
                    result.inUse.insert(candidate);
                }
            }
            // A probe that is set to fail is logged too, which lets a test count the calls made up
            // to a failure.
            calls_.push_back(call);
            result.status = failure_;
            return result;
        };
    }
    void FailWith(platform::SystemStatus failure) { failure_ = failure; }
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::set<Ipv4Value> answering_;
    platform::SystemStatus failure_;
    std::vector<std::string> calls_;
};

PlanInput TwoNicsWithCameras(int onEth0, int onEth1) {
    PlanInput input;
    input.interfaces = {{"eth0", kEth0, 0xC6336401, 0xFFFFFF00, true, false, true},
                        {"eth1", kEth1, 0xCB007101, 0xFFFFFF00, true, false, true}};
    std::uint8_t tail = 0;
    for (int i = 0; i < onEth0 + onEth1; ++i) {
        // The tail is raised before use, so the MACs are distinct and end in 01, 02 and so on; the
        // first onEth0 cameras go to eth0, the rest to eth1.
        input.cameras.push_back(
            {gvcp::MacAddress({0x02, 0, 0, 0, 0, ++tail}), 0, 0, {i < onEth0 ? kEth0 : kEth1}});
    }
    return input;
}

std::vector<std::string> NewAddresses(const ProbedPlan& probed) {
    std::vector<std::string> addresses;
    // std::get throws when the plan holds a PlanError, so an unexpected refusal fails the test
    // here.
    for (const Adoption& adoption : std::get<AdoptPlan>(probed.plan).adoptions) {
        addresses.push_back(FormatDottedIpv4(adoption.newAddress));
    }
    return addresses;
}

TEST(AdoptProbingTest, AQuietLinkIsAskedOnceAboutEachInterfacesAddresses) {
    FakeLinks links({});
    const ProbedPlan probed = PlanWithProbes(TwoNicsWithCameras(2, 1), links.Prober());
    EXPECT_EQ(NewAddresses(probed),
              (std::vector<std::string>{"198.51.100.128", "198.51.100.129", "203.0.113.128"}));
    EXPECT_EQ(links.Calls(),
              (std::vector<std::string>{"2: 198.51.100.128 198.51.100.129", "3: 203.0.113.128"}));
    EXPECT_TRUE(probed.answered.empty());
}

TEST(AdoptProbingTest, AnAnsweredAddressIsPlannedAroundAndOnlyNewOnesAreProbed) {
    // .128 and .130 are taken. Round one asks about .128 and .129 and loses .128; round two keeps
    // .129 and asks only about .130, which is taken as well; round three asks about .131 and hears
    // nothing.
    FakeLinks links({kEth0Upper, kEth0Upper + 2});
    const ProbedPlan probed = PlanWithProbes(TwoNicsWithCameras(2, 0), links.Prober());
    EXPECT_EQ(NewAddresses(probed), (std::vector<std::string>{"198.51.100.129", "198.51.100.131"}));
    EXPECT_EQ(links.Calls(), (std::vector<std::string>{"2: 198.51.100.128 198.51.100.129",
                                                       "2: 198.51.100.130", "2: 198.51.100.131"}));
    EXPECT_EQ(probed.answered, (std::set<Ipv4Value>{kEth0Upper, kEth0Upper + 2}));
}

TEST(AdoptProbingTest, NothingToAdoptProbesNothing) {
    FakeLinks links({});
    const ProbedPlan probed = PlanWithProbes(TwoNicsWithCameras(0, 0), links.Prober());
    EXPECT_TRUE(std::get<AdoptPlan>(probed.plan).adoptions.empty());
    EXPECT_TRUE(links.Calls().empty());
}

TEST(AdoptProbingTest, TooFewAddressesOnceTheLinkIsHeard) {
    PlanInput input = TwoNicsWithCameras(2, 0);
    // Both ends of the range count, so it holds .128, .129 and .130. With the last two answered,
    // one address is left for two cameras.
    input.range = AddressRange{kEth0Upper, kEth0Upper + 2};
    FakeLinks links({kEth0Upper + 1, kEth0Upper + 2});
    const ProbedPlan probed = PlanWithProbes(input, links.Prober());
    const auto* error = std::get_if<PlanError>(&probed.plan);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->refusal, PlanRefusal::TooFewAddresses);
    EXPECT_EQ(error->needed, 2u);
    EXPECT_EQ(error->available, 1u);
}

// A device that answers for every address it hears about (proxy ARP gone wrong).
TEST(AdoptProbingTest, GivesUpAfterBoundedRoundsWhenEverythingAnswers) {
    std::set<Ipv4Value> everything;
    // Covers .128 to .254, leaving out the broadcast address .255. With one camera each round
    // costs one call, so the number of calls equals the number of rounds.
    for (Ipv4Value address = kEth1Upper; address < kEth1Upper + 127; ++address) {
        everything.insert(address);
    }
    FakeLinks links(everything);
    const ProbedPlan probed = PlanWithProbes(TwoNicsWithCameras(0, 1), links.Prober());
    const auto* error = std::get_if<PlanError>(&probed.plan);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->refusal, PlanRefusal::StillAnswered);
    EXPECT_EQ(error->interfaceName, "eth1");
    EXPECT_EQ(links.Calls().size(), static_cast<std::size_t>(kMostProbeRounds));
}

TEST(AdoptProbingTest, AFailedProbeStopsThePlan) {
    FakeLinks links({});
    links.FailWith(platform::SystemStatus::Failure(ENETDOWN));
    const ProbedPlan probed = PlanWithProbes(TwoNicsWithCameras(1, 1), links.Prober());
    EXPECT_EQ(probed.probeStatus, platform::SystemStatus::Failure(ENETDOWN));
    // Both interfaces have a camera, yet the failure on the first one asked keeps the second from
    // being probed.
    EXPECT_EQ(links.Calls().size(), 1u);
}

}  // namespace
}  // namespace operations

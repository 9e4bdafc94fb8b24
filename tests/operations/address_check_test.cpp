// The checks around a change of address: who holds a new address before, and what the
// discovery after says became of each acknowledge.
#include "operations/address_check.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace operations {
namespace {

// Scanned cameras and the host's interfaces below refer to each other by these indexes, so both
// sides have to use the same constants.
constexpr platform::InterfaceIndex kEth0 = 2;
constexpr platform::InterfaceIndex kEth1 = 3;
constexpr platform::Ipv4Value kMask24 = 0xFFFFFF00;

// The last byte is the camera's number in these tests; 0x02 in front marks a locally administered
// address.
gvcp::MacAddress Mac(std::uint8_t last) { return gvcp::MacAddress({0x02, 0, 0, 0, 0, last}); }

// 192.0.2.x, or 203.0.113.x from 256 up.
platform::Ipv4Value At(unsigned host) {
    return host < 256 ? 0xC0000200 | host : 0xCB007100 | (host - 256);
}

// A camera as one scan reports it, seen on a single interface. A mask other than /24 is passed
// only where a case is about the mask.
ScannedCamera Scanned(std::uint8_t mac, unsigned host,
                      platform::Ipv4Value mask = kMask24) {
    ScannedCamera camera;
    camera.ack.mac = Mac(mac);
    camera.ack.ip = At(host);
    camera.ack.mask = mask;
    // Name and index hang on the same limit as At, so a camera numbered 256 or higher appears on
    // eth1 with an eth1 address.
    camera.seenOn.push_back(SeenOn{host < 256 ? "eth0" : "eth1", host < 256 ? kEth0 : kEth1,
                                   0, true});
    return camera;
}

// One line of a batch: the camera with this MAC is to get At(host) with a /24 mask. The line
// number only has to come back in a refusal.
PlannedCamera Planned(std::size_t line, std::uint8_t mac, unsigned host) {
    return PlannedCamera{line, Assignment{Mac(mac), At(host), kMask24, 0}};
}

TEST(RefuseHeldAddresses, RefusesAnAddressAnotherMacHoldsAndNamesBothLinesOfASwap) {
    const std::vector<ScannedCamera> before{Scanned(1, 10), Scanned(2, 11), Scanned(3, 12),
                                            Scanned(4, 13), Scanned(5, 14), Scanned(6, 300)};
    const std::vector<PlannedCamera> batch{
        Planned(2, 1, 11),   // camera 2 holds .11 and moves to .10: a swap
        Planned(3, 3, 12),   // its own address again
        Planned(4, 4, 40),   // free
        Planned(5, 2, 10),   // the other half of the swap
        Planned(6, 5, 300),  // held by camera 6, which stays where it is
    };
    const auto refusals = RefuseHeldAddresses(batch, before);
    // Fatal, since the checks below index three entries.
    ASSERT_EQ(refusals.size(), 3u);
    EXPECT_EQ(refusals[0].kind, AddressRefusal::Kind::Swapped);
    EXPECT_EQ(refusals[0].line, 2u);
    // Each half of the swap names the other's line, so 2 points to 5 and 5 back to 2.
    EXPECT_EQ(refusals[0].otherLine, 5u);
    // The holder is the camera found at the wanted address by the scan, here camera 2 on .11, and
    // not the camera that the line is about.
    EXPECT_EQ(refusals[0].holder.mac, Mac(2));
    EXPECT_EQ(refusals[1].kind, AddressRefusal::Kind::Swapped);
    EXPECT_EQ(refusals[1].line, 5u);
    EXPECT_EQ(refusals[1].otherLine, 2u);
    EXPECT_EQ(refusals[2].kind, AddressRefusal::Kind::Held);
    EXPECT_EQ(refusals[2].line, 6u);
    EXPECT_EQ(refusals[2].holder.mac, Mac(6));
    EXPECT_EQ(refusals[2].holder.interfaceName, "eth1");
}

TEST(RefuseHeldAddresses, AHolderMovingOnToAThirdAddressIsNoSwapButStillHolds) {
    const auto refusals = RefuseHeldAddresses({Planned(2, 1, 11), Planned(3, 2, 50)},
                                              {Scanned(1, 10), Scanned(2, 11)});
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].kind, AddressRefusal::Kind::Held);
    EXPECT_EQ(refusals[0].line, 2u);
}

// The result is a flat list of pairs of camera and interface, where the camera is its position in
// the vector passed in. One camera may therefore give several targets or none.
TEST(ProbeTargets, ProbesOnTheInterfacesWhoseSubnetHoldsTheAddressElseOnEveryOne) {
    Host host;
    // eth1 appears twice with one index, as an interface with two addresses does. That checks that
    // a probe on every interface goes out of eth1 once. The loopback entry must never become a
    // target.
    host.interfaces = {{"lo", 1, 0x7F000001, 0xFF000000, true, true, false},
                       {"eth0", kEth0, At(1), kMask24, true, false, true},
                       {"eth1", kEth1, At(257), kMask24, true, false, true},
                       {"eth1", kEth1, 0xC6336401, kMask24, true, false, true}};
    const std::vector<PlannedCamera> cameras{
        Planned(0, 1, 20),               // eth0's subnet
        Planned(0, 2, 12),               // where the camera is already: not probed
        {0, {Mac(3), 0x0A000001, 0xFF000000, 0}}};  // no host subnet: every interface, eth1 once
    const auto targets = ProbeTargets(cameras, {Scanned(2, 12)}, host);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].camera, 0u);
    EXPECT_EQ(targets[0].interfaceIndex, kEth0);
    EXPECT_EQ(targets[1].camera, 2u);
    EXPECT_EQ(targets[1].interfaceIndex, kEth0);
    EXPECT_EQ(targets[2].camera, 2u);
    EXPECT_EQ(targets[2].interfaceIndex, kEth1);

    // With the host limited to eth1's first address, the subnet no longer picks the interface:
    // even camera 0, whose new address lies in eth0's subnet, is probed on eth1. The scan is empty
    // this time, so camera 1 is probed too and the count is three again.
    host.only = host.interfaces[2];
    const auto onlyEth1 = ProbeTargets(cameras, {}, host);
    ASSERT_EQ(onlyEth1.size(), 3u);
    for (const ProbeTarget& target : onlyEth1) {
        EXPECT_EQ(target.interfaceIndex, kEth1);
    }
}

// One outcome of a set command and one later scan, with the verdict that must follow. The last two
// members are counts: places where the camera itself was seen, and other devices found at its new
// address.
struct JudgeRow {
    const char* name;
    SetOutcome::Kind acknowledge;
    std::vector<ScannedCamera> after;
    // False passes no scan at all, which differs from a scan that found nothing: the first gives
    // Unchecked after an acknowledge, the second would be evidence that the camera is gone.
    bool checkScanMade;
    CheckedSet::Kind expected;
    std::size_t seenAt;
    std::size_t sharesWith;
};

class JudgeSetsTest : public testing::TestWithParam<JudgeRow> {};

// Camera 1 is to move to 192.0.2.40/24.
TEST_P(JudgeSetsTest, SaysDoneOnlyForACameraSeenAtItsNewAddressAlone) {
    const JudgeRow& row = GetParam();
    SetOutcome sent;
    sent.assignment = Assignment{Mac(1), At(40), kMask24, 0};
    sent.kind = row.acknowledge;
    const auto judged =
        JudgeSets({sent}, row.checkScanMade ? std::optional(row.after) : std::nullopt);
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0].kind, row.expected);
    EXPECT_EQ(judged[0].seenAt.size(), row.seenAt);
    EXPECT_EQ(judged[0].sharesWith.size(), row.sharesWith);
}

using Ack = SetOutcome::Kind;
using Judged = CheckedSet::Kind;
// Refused and NotSent stand even when the camera is seen at .40. For the rest the scan decides:
// another device at .40 turns a success into Shares, but only if camera 1 is there as well. The
// right address with a /16 mask is still NotSeen. Without an acknowledge, being seen at .40 gives
// DoneWithoutAck, and anything less stays NoAnswer.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, JudgeSetsTest,
    testing::Values(
        JudgeRow{"SeenThere", Ack::Done, {Scanned(1, 40), Scanned(2, 41)}, true, Judged::Done, 1, 0},
        JudgeRow{"StayedWhereItWas", Ack::Done, {Scanned(1, 10)}, true, Judged::NotSeen, 1, 0},
        JudgeRow{"MovedElsewhere", Ack::Done, {Scanned(1, 77)}, true, Judged::NotSeen, 1, 0},
        JudgeRow{"NewAddressOldMask", Ack::Done, {Scanned(1, 40, 0xFFFF0000)}, true,
                 Judged::NotSeen, 1, 0},
        JudgeRow{"Vanished", Ack::Done, {Scanned(2, 41)}, true, Judged::NotSeen, 0, 0},
        JudgeRow{"AnotherDeviceThereToo", Ack::Done, {Scanned(1, 40), Scanned(9, 40)}, true,
                 Judged::Shares, 1, 1},
        JudgeRow{"NotThereButAnotherIs", Ack::Done, {Scanned(1, 10), Scanned(9, 40)}, true,
                 Judged::NotSeen, 1, 1},
        JudgeRow{"ThereWithoutAcknowledge", Ack::NoAnswer, {Scanned(1, 40)}, true,
                 Judged::DoneWithoutAck, 1, 0},
        JudgeRow{"SilentAndNotThere", Ack::NoAnswer, {Scanned(1, 10)}, true, Judged::NoAnswer, 1,
                 0},
        JudgeRow{"SilentThereButShared", Ack::NoAnswer, {Scanned(1, 40), Scanned(9, 40)}, true,
                 Judged::Shares, 1, 1},
        JudgeRow{"RefusedStaysRefused", Ack::Refused, {Scanned(1, 40)}, true, Judged::Refused, 1,
                 0},
        JudgeRow{"NotSentStaysNotSent", Ack::NotSent, {Scanned(1, 40)}, true, Judged::NotSent, 1,
                 0},
        JudgeRow{"NoCheckScan", Ack::Done, {}, false, Judged::Unchecked, 0, 0},
        JudgeRow{"NoCheckScanSilent", Ack::NoAnswer, {}, false, Judged::NoAnswer, 0, 0}),
    testsupport::CaseName());

// The scan finds camera 1 at exactly the address it was meant to get, and the verdict must still
// be NotSent, since this command did not put it there.
TEST(JudgeSets, AStoppedCommandIsNotSentWhateverTheScanSays) {
    SetOutcome stopped;
    stopped.assignment = Assignment{Mac(1), At(40), kMask24, 0};
    stopped.kind = SetOutcome::Kind::NotSent;
    stopped.stopped = true;
    EXPECT_EQ(JudgeSets({stopped}, std::vector{Scanned(1, 40)})[0].kind, Judged::NotSent);
}

}  // namespace
}  // namespace operations

// The verdict of each check on tables of the values it reads.
#include "operations/host_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace operations {
namespace {

// An address holds its first octet in the highest byte, so 0xC6336401 splits into C6, 33, 64, 01
// and reads 198.51.100.1. The bare hex values in the tables below are read the same way.
constexpr platform::Ipv4Value kEth0 = 0xC6336401;  // 198.51.100.1
constexpr platform::Ipv4Value kEth1 = 0xCB007101;  // 203.0.113.1
constexpr platform::Ipv4Value kMask24 = 0xFFFFFF00;
// Lies in neither /24 above, so what happens to an answer from here depends on the route back that
// the row supplies.
constexpr platform::Ipv4Value kOffSubnet = 0xC0000232;  // 192.0.2.50

// The three flags are the same for every interface built here. The loopback entry further down is
// written out by hand because its last two flags are the other way round.
platform::Ipv4Interface Nic(const char* name, platform::InterfaceIndex index,
                            platform::Ipv4Value address, platform::Ipv4Value mask = kMask24) {
    return {name, index, address, mask, true, false, true};
}

// An empty `all` or `own` means the setting could not be read, while an empty `routeBack` means
// the host has no route to the sender. An empty `fix` means the finding must hold std::monostate.
struct ReversePathCase {
    const char* name;
    std::optional<int> all, own;
    std::optional<platform::InterfaceIndex> routeBack;  // of the one off-subnet answer
    Verdict verdict;
    std::optional<SysctlFix> fix;
};

class ReversePath : public testing::TestWithParam<ReversePathCase> {};

// The interface under test is eth1 with index 3, so a row with routeBack 3 returns through the
// same interface and one with 2 returns through another.
TEST_P(ReversePath, DropsOnlyWhatTheEffectiveSettingDrops) {
    const ReversePathCase& row = GetParam();
    const Finding finding =
        CheckReversePath(Nic("eth1", 3, kEth1), row.all, row.own, {{kOffSubnet, row.routeBack}});
    EXPECT_EQ(finding.verdict, row.verdict);
    // The ASSERT has to come before std::get, which throws when the variant holds another
    // alternative. The list of senders is compared only in rows that expect a fix.
    if (row.fix) {
        ASSERT_TRUE(std::holds_alternative<SysctlFix>(finding.fix));
        EXPECT_EQ(std::get<SysctlFix>(finding.fix), *row.fix);
        EXPECT_EQ(finding.senders, std::vector<platform::Ipv4Value>{kOffSubnet});
    } else {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(finding.fix));
    }
}

// The higher of the two settings is the one in force. With all=1 and own=0 the filter is strict;
// writing 2 to eth1's own value makes the maximum 2, and loose mode accepts a sender with any
// route. With all=2, own=0 and no route, a change to eth1's value could not bring the maximum
// down, so the fix sets `all` to 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReversePath,
    testing::Values(
        ReversePathCase{"OffWhateverTheRoute", 0, 0, std::nullopt, Verdict::Ok, std::nullopt},
        ReversePathCase{"StrictWithTheRouteBackThroughItself", 0, 1, 3u, Verdict::Ok, std::nullopt},
        ReversePathCase{"StrictByAllWithTheRouteElsewhere", 1, 0, 2u, Verdict::Problem,
                        SysctlFix{"net.ipv4.conf.eth1.rp_filter", 2}},
        ReversePathCase{"StrictByItsOwnWithTheRouteElsewhere", 0, 1, 2u, Verdict::Problem,
                        SysctlFix{"net.ipv4.conf.eth1.rp_filter", 2}},
        ReversePathCase{"LooseWithSomeRoute", 2, 0, 2u, Verdict::Ok, std::nullopt},
        ReversePathCase{"LooseWithNoRouteAtAll", 2, 0, std::nullopt, Verdict::Problem,
                        SysctlFix{"net.ipv4.conf.all.rp_filter", 0}},
        ReversePathCase{"HigherOfTheTwoCounts", 2, 1, 2u, Verdict::Ok, std::nullopt},
        ReversePathCase{"NotReadable", std::nullopt, std::nullopt, 2u, Verdict::Skipped,
                        std::nullopt}),
    [](const testing::TestParamInfo<ReversePathCase>& row) { return std::string(row.param.name); });

// Strict filtering is on in both settings, but the list of off-subnet answers is empty, so there
// is no sender whose route back could be wrong.
TEST(ReversePath, AnAnswerFromItsOwnSubnetIsNoConcern) {
    EXPECT_EQ(CheckReversePath(Nic("eth1", 3, kEth1), 1, 1, {}).verdict, Verdict::Ok);
}

TEST(Subnets, OverlappingSubnetsOfTwoInterfacesAreAProblemAndTheSecondIsToldToLeave) {
    const auto findings = CheckSubnets({Nic("eth0", 2, kEth0), Nic("eth2", 4, 0xC6336402, 0xFFFF0000),
                                        Nic("eth1", 3, kEth1)});
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].check, Check::SharedSubnet);
    EXPECT_EQ(findings[0].verdict, Verdict::Problem);
    EXPECT_EQ(findings[0].interfaceName, "eth0");
    EXPECT_EQ(findings[0].otherInterface, "eth2");
    // The interface that comes later in the list loses its address. The 16 is the prefix length of
    // its own mask, 0xFFFF0000, not that of eth0.
    EXPECT_EQ(std::get<RemoveAddressFix>(findings[0].fix),
              (RemoveAddressFix{"eth2", 0xC6336402, 16}));
    EXPECT_EQ(findings[1].check, Check::LinkLocalTwice);
    EXPECT_EQ(findings[1].verdict, Verdict::Ok);
}

TEST(Subnets, TwoAddressesOfOneInterfaceLoopbackAndOneLinkLocalAreFine) {
    platform::Ipv4Interface loopback{"lo", 1, 0x7F000001, 0xFF000000, true, true, false};
    const auto findings = CheckSubnets({loopback, Nic("eth0", 2, kEth0), Nic("eth0", 2, 0xC6336402),
                                        Nic("eth1", 3, 0xA9FE0102, 0xFFFF0000)});
    for (const Finding& finding : findings) {
        EXPECT_EQ(finding.verdict, Verdict::Ok) << static_cast<int>(finding.check);
    }
}

TEST(Subnets, LinkLocalOnASecondAndThirdInterfaceIsAProblemEach) {
    const auto findings = CheckSubnets({Nic("eth0", 2, 0xA9FE0001, 0xFFFF0000),
                                        Nic("eth1", 3, 0xA9FE0002, 0xFFFF0000),
                                        Nic("wlan0", 4, 0xA9FE0003, 0xFFFF0000)});
    std::vector<std::string> others;
    for (const Finding& finding : findings) {
        if (finding.check == Check::LinkLocalTwice) {
            EXPECT_EQ(finding.verdict, Verdict::Problem);
            others.push_back(finding.otherInterface);
        } else {
            // The same three subnets also overlap, but the shared-subnet check must leave
            // link-local ranges out, or one fault would be reported under two checks.
            EXPECT_EQ(finding.verdict, Verdict::Ok) << "link-local is not a shared subnet twice";
        }
    }
    EXPECT_EQ(others, (std::vector<std::string>{"eth1", "wlan0"}));
}

// `wire` lists the senders whose answers were seen on the interface, `program` those whose answers
// reached the program. The two drop counters decide the cause when the lists differ.
struct AnswersCase {
    const char* name;
    bool opened;
    std::vector<platform::Ipv4Value> wire, program;
    std::uint64_t reversePathDrops;
    std::uint32_t socketDrops;
    Verdict verdict;
    Cause cause;
};

class Answers : public testing::TestWithParam<AnswersCase> {};

TEST_P(Answers, NameWhereTheLostAnswersWent) {
    // Without a way to watch, a failed watch gets the cause NotOnThisSystem instead, as the
    // separate test below expects, so the rows would not hold there.
    if (!platform::kArrivalWatch) {
        GTEST_SKIP() << "this system gives no way to watch an interface";
    }
    const AnswersCase& row = GetParam();
    AnswerWatch watch{row.opened ? platform::SystemStatus() : platform::SystemStatus::Failure(1),
                      row.wire, row.program, row.reversePathDrops, row.socketDrops};
    const Finding finding = CheckAnswers("eth0", watch);
    EXPECT_EQ(finding.verdict, row.verdict);
    EXPECT_EQ(finding.cause, row.cause);
}

// AllArrived lists the same senders in a different order, so order must not matter. When an answer
// is missing, a counter above zero names the cause. In the Firewall row one of two answers is
// missing and both counters are 0, which leaves DroppedBeforeProgram.
INSTANTIATE_TEST_SUITE_P(
    Rows, Answers,
    testing::Values(
        AnswersCase{"AllArrived", true, {kOffSubnet, kEth1}, {kEth1, kOffSubnet}, 0, 0, Verdict::Ok, Cause::None},
        AnswersCase{"NoneAtAll", true, {}, {}, 0, 0, Verdict::Ok, Cause::None},
        AnswersCase{"ReversePath", true, {kOffSubnet}, {}, 1, 0, Verdict::Problem, Cause::DroppedByReversePath},
        AnswersCase{"Socket", true, {kOffSubnet}, {}, 0, 3, Verdict::Problem, Cause::DroppedBySocket},
        AnswersCase{"Firewall", true, {kOffSubnet, kEth1}, {kEth1}, 0, 0, Verdict::Problem, Cause::DroppedBeforeProgram},
        AnswersCase{"NoCapability", false, {}, {}, 0, 0, Verdict::Skipped, Cause::NoRawCapability}),
    [](const testing::TestParamInfo<AnswersCase>& row) { return std::string(row.param.name); });

// Runs on every system, unlike the table above, and picks the expected cause by the same constant
// that the table uses to skip.
TEST(Answers, WhereNoInterfaceCanBeWatchedTheCheckSaysItDoesNotExist) {
    const Finding finding = CheckAnswers("eth0", AnswerWatch{platform::SystemStatus::Failure(1), {}, {}, 0, 0});
    EXPECT_EQ(finding.verdict, Verdict::Skipped);
    EXPECT_EQ(finding.cause, platform::kArrivalWatch ? Cause::NoRawCapability : Cause::NotOnThisSystem);
}

// The finding is computed while the table is built, so the test body has only to compare it.
// `fixed` says whether a fix is offered, not which one.
struct LimitCase {
    const char* name;
    Finding finding;
    Verdict verdict;
    bool fixed;
};

class Limits : public testing::TestWithParam<LimitCase> {};

TEST_P(Limits, WarnBelowWhatTheFixSets) {
    EXPECT_EQ(GetParam().finding.verdict, GetParam().verdict);
    EXPECT_EQ(!std::holds_alternative<std::monostate>(GetParam().finding.fix), GetParam().fixed);
}

const CameraRef kCamera{{}, 0xC633640A, "eth0", 2};

// A buffer of exactly kWantedSocketBuffer is Ok, so the limit itself passes. A value that cannot
// be read is Skipped for the buffer, but an unknown link speed is Ok. An interface that is down
// has a fix; a missing carrier has none. For packet size, 1500 arriving out of 9000 is a problem,
// and so is nothing arriving at all.
INSTANTIATE_TEST_SUITE_P(
    Rows, Limits,
    testing::Values(
        LimitCase{"SmallBuffer", CheckSocketBuffer(212992), Verdict::Warning, true},
        LimitCase{"LargeBuffer", CheckSocketBuffer(kWantedSocketBuffer), Verdict::Ok, false},
        LimitCase{"BufferUnread", CheckSocketBuffer(std::nullopt), Verdict::Skipped, false},
        LimitCase{"SmallBacklog", CheckBacklog(1000), Verdict::Warning, true},
        LimitCase{"LargeBacklog", CheckBacklog(30000), Verdict::Ok, false},
        LimitCase{"ShortRing", CheckRing("eth0", platform::ReceiveRing{256, 4096}), Verdict::Warning, true},
        LimitCase{"FullRing", CheckRing("eth0", platform::ReceiveRing{4096, 4096}), Verdict::Ok, false},
        LimitCase{"Down", CheckLink("eth0", {false, false, {}, {}}), Verdict::Problem, true},
        LimitCase{"NoCarrier", CheckLink("eth0", {true, false, {}, {}}), Verdict::Problem, false},
        LimitCase{"Up", CheckLink("eth0", {true, true, {}, {}}), Verdict::Ok, false},
        LimitCase{"FastEthernet", CheckLinkSpeed("eth0", {true, true, 100, {}}), Verdict::Warning, false},
        LimitCase{"SpeedUnknown", CheckLinkSpeed("eth0", {true, true, {}, {}}), Verdict::Ok, false},
        LimitCase{"TinyMtu", CheckMtu("eth0", {true, true, {}, 1280}), Verdict::Warning, false},
        LimitCase{"NoAddress", CheckHasAddress("eth3", false), Verdict::Warning, true},
        LimitCase{"SlowCamera", CheckCameraLinkSpeed(kCamera, 100), Verdict::Warning, false},
        LimitCase{"PathAsLargeAsTheNic", CheckPacketSize(kCamera, 9000, 9000), Verdict::Ok, false},
        LimitCase{"PathSmaller", CheckPacketSize(kCamera, 1500, 9000), Verdict::Problem, true},
        LimitCase{"NothingArrived", CheckPacketSize(kCamera, std::nullopt, 1500), Verdict::Problem, true}),
    [](const testing::TestParamInfo<LimitCase>& row) { return std::string(row.param.name); });

TEST(CameraRoute, AProblemWhenTheRouteLeavesThroughAnotherInterfaceOrThereIsNone) {
    const std::vector<platform::Ipv4Interface> host{Nic("eth0", 2, kEth0), Nic("eth1", 3, kEth1)};
    const CameraRef onEth1{{}, kOffSubnet, "eth1", 3};
    EXPECT_EQ(CheckCameraRoute(onEth1, 3u, host).verdict, Verdict::Ok);
    const Finding elsewhere = CheckCameraRoute(onEth1, 2u, host);
    EXPECT_EQ(elsewhere.verdict, Verdict::Problem);
    EXPECT_EQ(elsewhere.otherInterface, "eth0");
    EXPECT_EQ(std::get<HostRouteFix>(elsewhere.fix), (HostRouteFix{kOffSubnet, "eth1"}));
    EXPECT_EQ(CheckCameraRoute(onEth1, std::nullopt, host).cause, Cause::NoRoute);
}

}  // namespace
}  // namespace operations

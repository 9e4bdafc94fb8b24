// The firewall's verdict for this program's UDP, on tables of profiles and rules.
#include "operations/firewall_checks.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace operations {
namespace {

using platform::FirewallProfile;
using platform::FirewallProfileState;
using platform::FirewallRule;

constexpr const char* kProgram = "C:\\Program Files\\Vantrel\\vantrel-cli.exe";
// A rule holds its profiles as a bit mask, so the enum values are cast to be used as bits.
constexpr std::uint32_t kPublic = static_cast<std::uint32_t>(FirewallProfile::Public);
constexpr std::uint32_t kPrivate = static_cast<std::uint32_t>(FirewallProfile::Private);
constexpr std::uint32_t kAllProfiles = 0x7FFFFFFF;

// Each port list is asked two questions, as a rule may let in the cameras' answers without letting
// in everything.
struct PortsCase {
    const char* name;
    const char* list;
    bool coversAnswers;  // UDP from 3956
    bool coversAll;      // UDP from every port
};

class Ports : public testing::TestWithParam<PortsCase> {};

// std::nullopt asks whether the list takes in every port at once.
TEST_P(Ports, AListTakesInThePortsItNames) {
    EXPECT_EQ(PortsCover(GetParam().list, std::uint16_t{3956}), GetParam().coversAnswers);
    EXPECT_EQ(PortsCover(GetParam().list, std::nullopt), GetParam().coversAll);
}

// Only \"*\" and an empty list cover every port. Ranges include their ends, so 3000-3956 takes in
// 3956 while 3957-4000 just misses it, and a blank after a comma does no harm. An entry that is a
// name, is malformed or has a bound above 65535 matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, Ports,
    testing::Values(PortsCase{"Star", "*", true, true},
                    PortsCase{"Empty", "", true, true},
                    PortsCase{"ThePort", "3956", true, false},
                    PortsCase{"InARange", "3950-3960", true, false},
                    PortsCase{"RangeEnds", "3000-3956", true, false},
                    PortsCase{"LaterInAList", "80, 5000-5010,3956", true, false},
                    PortsCase{"OtherPorts", "80,3957-4000", false, false},
                    PortsCase{"NamedPort", "RPC", false, false},
                    PortsCase{"NotANumber", "39x6", false, false},
                    PortsCase{"BeyondAPort", "70000-3956", false, false}),
    testsupport::CaseName());

// Builds a UDP rule for the public profile that is open to all ports and senders, so that a row
// needs to change only the one property it tests. An empty application means every program. The
// fields not set here, such as enabled and service, keep their defaults.
FirewallRule Rule(const char* name, bool allow, const char* application = kProgram) {
    FirewallRule rule;
    rule.name = name;
    rule.allow = allow;
    rule.protocol = platform::kFirewallUdp;
    rule.profiles = kPublic;
    rule.application = application;
    rule.localPorts = "*";
    rule.remotePorts = "*";
    rule.remoteAddresses = "*";
    return rule;
}

// Takes the rule by value, so changing kAllow or kBlock for one row leaves the shared constant as
// it was for the others.
template <typename Change>
FirewallRule Changed(FirewallRule rule, Change change) {
    change(rule);
    return rule;
}

// The flags after the profile are, in order: firewall on, block everything inbound, inbound
// allowed by default, and no unicast answers. This is the ordinary state, on with nothing special
// set, where the rules decide.
FirewallProfileState On() { return {FirewallProfile::Public, true, false, false, false}; }

// A profile's state and its rules, with the single finding that they must lead to.
struct ProfileCase {
    const char* name;
    FirewallProfileState state;
    std::vector<FirewallRule> rules;
    Verdict verdict;
    Cause cause;
    const char* rule;                       // the rule the finding names; "" for none
    std::optional<WindowsFirewallFix> fix;  // its program and profile are filled in by the test
};

class Profiles : public testing::TestWithParam<ProfileCase> {};

TEST_P(Profiles, TheVerdictNamesTheDecidingRuleAndTheFix) {
    const ProfileCase& row = GetParam();
    platform::FirewallReading reading;
    // Spelled in other letter case than kProgram, so every row whose rule names this program also
    // shows that paths are compared without regard to case.
    reading.program = "c:\\program files\\vantrel\\VANTREL-CLI.EXE";
    reading.profiles = {row.state};
    reading.rules = row.rules;
    const std::vector<Finding> findings = CheckFirewall(reading);
    ASSERT_EQ(findings.size(), 1u);
    const Finding& finding = findings.front();
    EXPECT_EQ(finding.check, Check::Firewall);
    EXPECT_EQ(finding.verdict, row.verdict);
    EXPECT_EQ(finding.cause, row.cause);
    // Stops here if the finding carries no firewall details, because the next lines dereference
    // them.
    ASSERT_TRUE(finding.firewall);
    EXPECT_EQ(finding.firewall->profile, row.state);
    EXPECT_EQ(finding.firewall->rule, row.rule);
    if (row.fix) {
        // Works on a copy, as the row is const and shared; program and profile are the same for
        // every fix of a reading, so the rows leave them out.
        WindowsFirewallFix wanted = *row.fix;
        wanted.program = reading.program;
        wanted.profile = row.state.profile;
        ASSERT_TRUE(std::holds_alternative<WindowsFirewallFix>(finding.fix));
        EXPECT_EQ(std::get<WindowsFirewallFix>(finding.fix), wanted);
    } else {
        // std::monostate is the empty alternative: nothing needs fixing, and none may be offered.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(finding.fix));
    }
}

// The default fix, expected wherever no rule is in the way but none lets all of the program's UDP
// in.
WindowsFirewallFix AddRule() { return {}; }
// allowRule says whether an allow rule must be added as well. Both rows that use this pass false:
// in one kAllow is already there, in the other inbound traffic is allowed by default once the
// block is gone.
WindowsFirewallFix TurnOff(const char* rule, bool allowRule) {
    WindowsFirewallFix fix;
    fix.blockingRule = rule;
    fix.allowRule = allowRule;
    return fix;
}
// Here allowRule depends on the rules at hand: true when there are none, since lifting the block
// alone would still leave the program without an allow rule, and false when kAllow exists.
WindowsFirewallFix StopBlockingAll(bool allowRule) {
    WindowsFirewallFix fix;
    fix.blockAll = true;
    fix.allowRule = allowRule;
    return fix;
}

// Both carry the same name, so the row where a block beats an allow uses a block called
// \"blocked\" to show which of the two decided.
const FirewallRule kAllow = Rule("vantrel-cli.exe", true);
const FirewallRule kBlock = Rule("vantrel-cli.exe", false);

// The rows pin an order of precedence. A firewall that is off is fine whatever its rules say;
// blocking everything inbound defeats an allow rule; a matching block rule beats both an allow
// rule and an allowing default. A missing allow rule is a warning, but a problem when unicast
// answers are refused too. An allow for remote port 3956 alone is still a warning, with its own
// cause, and a block limited to some senders does not count as a block.
INSTANTIATE_TEST_SUITE_P(
    Rows, Profiles,
    testing::Values(
        ProfileCase{"Off", {FirewallProfile::Public, false, true, false, true}, {kBlock},
                    Verdict::Ok, Cause::None, "", std::nullopt},
        ProfileCase{"InboundAllowedByDefault", {FirewallProfile::Public, true, false, true, false},
                    {}, Verdict::Ok, Cause::None, "", std::nullopt},
        ProfileCase{"NoRule", On(), {}, Verdict::Warning, Cause::FirewallNoAllowRule, "",
                    AddRule()},
        ProfileCase{"NoRuleAndNoUnicastAnswers",
                    {FirewallProfile::Public, true, false, false, true}, {}, Verdict::Problem,
                    Cause::FirewallNoAllowRule, "", AddRule()},
        ProfileCase{"AllowForThisProgramWhateverTheCase", On(), {kAllow}, Verdict::Ok,
                    Cause::None, "vantrel-cli.exe", std::nullopt},
        ProfileCase{"AllowForEveryProgramAndProtocol", On(),
                    {Changed(Rule("cameras", true, ""),
                             [](FirewallRule& rule) {
                                 // The widest rule there can be: any protocol, with the port lists
                                 // empty as they have no meaning without one, and every profile
                                 // bit set.
                                 rule.protocol = platform::kFirewallAnyProtocol;
                                 rule.localPorts = rule.remotePorts = "";
                                 rule.profiles = kAllProfiles;
                                 // An allow limited to the local subnet is enough for an Ok
                                 // verdict, unlike a block limited to one sender, which is passed
                                 // over.
                                 rule.remoteAddresses = "LocalSubnet";
                             })},
                    Verdict::Ok, Cause::None, "cameras", std::nullopt},
        ProfileCase{"AllowForAnotherProgram", On(),
                    {Rule("viewer", true, "C:\\Viewer\\viewer.exe")}, Verdict::Warning,
                    Cause::FirewallNoAllowRule, "", AddRule()},
        ProfileCase{"AllowInAnotherProfile", On(),
                    {Changed(kAllow, [](FirewallRule& rule) { rule.profiles = kPrivate; })},
                    Verdict::Warning, Cause::FirewallNoAllowRule, "", AddRule()},
        ProfileCase{"AllowTurnedOff", On(),
                    {Changed(kAllow, [](FirewallRule& rule) { rule.enabled = false; })},
                    Verdict::Warning, Cause::FirewallNoAllowRule, "", AddRule()},
        ProfileCase{"AllowForTcp", On(),
                    {Changed(kAllow, [](FirewallRule& rule) { rule.protocol = 6; })},
                    Verdict::Warning, Cause::FirewallNoAllowRule, "", AddRule()},
        ProfileCase{"AllowForAService", On(),
                    {Changed(kAllow, [](FirewallRule& rule) { rule.service = "*"; })},
                    Verdict::Warning, Cause::FirewallNoAllowRule, "", AddRule()},
        ProfileCase{"AllowToOneLocalPort", On(),
                    {Changed(kAllow, [](FirewallRule& rule) { rule.localPorts = "50000"; })},
                    Verdict::Warning, Cause::FirewallNoAllowRule, "", AddRule()},
        ProfileCase{"AllowFromTheControlPortOnly", On(),
                    {Changed(Rule("gvcp", true, ""),
                             [](FirewallRule& rule) { rule.remotePorts = "3956"; })},
                    Verdict::Warning, Cause::FirewallAnswersOnly, "gvcp", AddRule()},
        ProfileCase{"BlockWinsOverAllow", On(), {kAllow, Rule("blocked", false)},
                    Verdict::Problem, Cause::FirewallRuleBlocks, "blocked",
                    TurnOff("blocked", false)},
        ProfileCase{"BlockWinsOverInboundAllowedByDefault",
                    {FirewallProfile::Public, true, false, true, false},
                    {Changed(Rule("no gvcp", false, ""),
                             [](FirewallRule& rule) { rule.remotePorts = "3956"; })},
                    Verdict::Problem, Cause::FirewallRuleBlocks, "no gvcp",
                    TurnOff("no gvcp", false)},
        ProfileCase{"BlockOfSomeSendersOnly", On(),
                    {kAllow, Changed(kBlock,
                                     [](FirewallRule& rule) { rule.remoteAddresses = "192.0.2.7"; })},
                    Verdict::Ok, Cause::None, "vantrel-cli.exe", std::nullopt},
        ProfileCase{"BlockOfAnotherPort", On(),
                    {Changed(kBlock, [](FirewallRule& rule) { rule.remotePorts = "53"; })},
                    Verdict::Warning, Cause::FirewallNoAllowRule, "", AddRule()},
        ProfileCase{"BlockAll", {FirewallProfile::Public, true, true, false, false}, {},
                    Verdict::Problem, Cause::FirewallBlocksAll, "", StopBlockingAll(true)},
        ProfileCase{"BlockAllDespiteARule", {FirewallProfile::Public, true, true, false, false},
                    {kAllow}, Verdict::Problem, Cause::FirewallBlocksAll, "",
                    StopBlockingAll(false)}),
    testsupport::CaseName());

// There is one finding for each profile, in the order of the reading, so a rule for the domain
// profile cannot hide that the public one has none.
TEST(Firewall, EachProfileInForceIsJudgedOnItsOwn) {
    platform::FirewallReading reading;
    reading.program = kProgram;
    reading.profiles = {{FirewallProfile::Domain, true, false, false, false}, On()};
    reading.rules = {Changed(kAllow, [](FirewallRule& rule) {
        // Replaces the public profile that Rule() had set, so the allow no longer applies to the
        // second profile.
        rule.profiles = static_cast<std::uint32_t>(FirewallProfile::Domain);
    })};
    const std::vector<Finding> findings = CheckFirewall(reading);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].firewall->profile.profile, FirewallProfile::Domain);
    EXPECT_EQ(findings[0].verdict, Verdict::Ok);
    EXPECT_EQ(findings[1].firewall->profile.profile, FirewallProfile::Public);
    EXPECT_EQ(findings[1].verdict, Verdict::Warning);
}

TEST(Firewall, AnUnknownProgramPathMatchesOnlyRulesForEveryProgram) {
    platform::FirewallReading reading;
    // The program is left empty. kAllow names a path and so cannot match, which gives the same
    // cause as having no rule at all.
    reading.profiles = {On()};
    reading.rules = {kAllow};
    EXPECT_EQ(CheckFirewall(reading).front().cause, Cause::FirewallNoAllowRule);
    // Added behind kAllow, yet it is the rule named in the finding, because an empty application
    // matches without a known path.
    reading.rules.push_back(Rule("every program", true, ""));
    EXPECT_EQ(CheckFirewall(reading).front().firewall->rule, "every program");
}

// An unreadable state is neither a pass nor a problem: the finding is Skipped and carries the
// system's status as the reason.
TEST(Firewall, SettingsThatCannotBeReadSkipTheCheckWithTheReason) {
    platform::FirewallReading reading;
    reading.status = platform::SystemStatus::Failure(5);
    // A profile is listed although the read failed, to show that the status is what decides and
    // the profile is not judged.
    reading.profiles = {On()};
    const std::vector<Finding> findings = CheckFirewall(reading);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].verdict, Verdict::Skipped);
    EXPECT_EQ(findings[0].cause, Cause::FirewallUnreadable);
    EXPECT_EQ(findings[0].firewall->failure, platform::SystemStatus::Failure(5));
    DoctorReport report;
    report.findings = findings;
    // A skipped check must not make the whole report count as having a problem.
    EXPECT_FALSE(AnyProblem(report));
}

}  // namespace
}  // namespace operations

// What doctor tells a person for each kind of fix, its exit statuses, and its refusals.
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/doctor_words.h"
#include "cli/render_json.h"
#include "operations/host_checks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace cli {
namespace {

using operations::Finding;

// One row of the table. The two strings are matched differently: `now` must be the start of the
// first command, while `lasting` may stand anywhere in the first lasting form. A row can therefore
// stop short of the whole text, as "WindowsAllowRule" does after "profile=public ".
struct FixCase {
    const char* name;
    operations::Fix fix;
    const char* now;      // the first command for now
    const char* lasting;  // part of the lasting form; "" for none
};

class FixWordsTable : public testing::TestWithParam<FixCase> {};

// The finding is the same in each row except for its fix, so the expected commands can differ only
// through the fix that WordsFor is given.
TEST_P(FixWordsTable, NameTheCommandForNowAndItsLastingForm) {
    Finding finding;
    finding.check = operations::Check::ReversePath;
    finding.verdict = operations::Verdict::Problem;
    finding.interfaceName = "eth1";
    finding.fix = GetParam().fix;
    const FindingWords words = WordsFor(finding);
    // This has to be an ASSERT: the next line calls front(), which is undefined on an empty
    // vector. The lasting form is guarded in the same way below.
    ASSERT_FALSE(words.now.empty());
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". A
    // command that merely contains the text gives npos and fails.
    EXPECT_EQ(words.now.front().rfind(GetParam().now, 0), 0u) << words.now.front();
    // An empty string would be found in any text, so "no lasting form" needs a branch of its own.
    // There the list must be empty, as for the "Release" row, whose only remedy is for now.
    if (std::string(GetParam().lasting).empty()) {
        EXPECT_TRUE(words.lasting.empty());
    } else {
        ASSERT_FALSE(words.lasting.empty());
        EXPECT_NE(words.lasting.front().find(GetParam().lasting), std::string::npos)
            << words.lasting.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FixWordsTable,
    testing::Values(
        FixCase{"Sysctl", operations::SysctlFix{"net.ipv4.conf.eth1.rp_filter", 2},
                "sysctl -w net.ipv4.conf.eth1.rp_filter=2",
                "'net.ipv4.conf.eth1.rp_filter = 2' to /etc/sysctl.d/"},
        FixCase{"SharedSubnet", operations::RemoveAddressFix{"eth2", 0xC6336402, 24},
                "ip addr del 198.51.100.2/24 dev eth2", "nmcli connection modify"},
        FixCase{"Ring", operations::RingFix{"eth0", 4096}, "ethtool -G eth0 rx 4096",
                "ethtool.ring-rx 4096"},
        FixCase{"Firewall", operations::FirewallFix{3956}, "nft -a list ruleset",
                "udp sport 3956 accept' to the same chain in /etc/nftables.conf"},
        FixCase{"Route", operations::HostRouteFix{0xC0000232, "eth1"},
                "ip route add 192.0.2.50/32 dev eth1", "+ipv4.routes 192.0.2.50/32"},
        FixCase{"PathMtu", operations::PathMtuFix{1500, 9000},
                "set the camera's packet size (GevSCPSPacketSize) to at most 1500", "to 9000"},
        FixCase{"Release", operations::ReleaseFix{3000}, "close the application", ""},
        FixCase{"WindowsAllowRule",
                operations::WindowsFirewallFix{platform::FirewallProfile::Public,
                                               "C:\\Program Files\\Vantrel\\vantrel-cli.exe",
                                               "", false, true},
                "netsh advfirewall firewall add rule name=\"Vantrel: UDP from cameras\" dir=in "
                "action=allow protocol=UDP program=\"C:\\Program Files\\Vantrel\\vantrel-cli.exe\" "
                "profile=public ",
                "a Group Policy manages the firewall"},
        FixCase{"WindowsBlockRule",
                operations::WindowsFirewallFix{platform::FirewallProfile::Private, "C:\\v.exe",
                                               "vantrel-cli.exe", false, false},
                "netsh advfirewall firewall set rule name=\"vantrel-cli.exe\" dir=in new enable=no",
                "private profile and Inbound Rules"},
        FixCase{"WindowsBlockAll",
                operations::WindowsFirewallFix{platform::FirewallProfile::Domain, "", "", true,
                                               true},
                "netsh advfirewall set domainprofile firewallpolicy blockinbound,allowoutbound",
                "Windows Defender Firewall with Advanced Security"}),
    [](const testing::TestParamInfo<FixCase>& row) { return std::string(row.param.name); });

TEST(DoctorText, AnOkFindingIsOneLineAndAProblemCarriesWhyAndFix) {
    operations::DoctorReport report;
    // No verdict is set: the text expected below shows that a finding starts out as "ok", and that
    // such a finding gets neither why nor fix.
    Finding ok;
    ok.check = operations::Check::Link;
    ok.interfaceName = "eth0";
    report.findings.push_back(ok);
    report.findings.push_back(operations::CheckReversePath(
        {"eth1", 3, 0xCB007101, 0xFFFFFF00, true, false, true}, 1, 0, {{0xC0000232, 2u}}));
    // The whole text is compared, so column widths, line order and the closing count are fixed
    // too. The count says 0 cameras because the report's camera list was left empty.
    EXPECT_EQ(DoctorText(report),
              "ok       eth0: link up\n"
              "problem  eth1: the reverse-path filter is strict (rp_filter 1) and drops the "
              "answers of 192.0.2.50\n"
              "         why: these cameras are outside eth1's subnet and the route back to them "
              "leaves through another interface, so the kernel takes their answers for forged; "
              "the kernel applies the higher of net.ipv4.conf.all.rp_filter and the interface's "
              "own. 2 (loose) lets in what any route leads back to\n"
              "         now: sysctl -w net.ipv4.conf.eth1.rp_filter=2\n"
              "         lasting: add the line 'net.ipv4.conf.eth1.rp_filter = 2' to "
              "/etc/sysctl.d/90-gige-vision.conf (read at every start; sysctl --system reads it "
              "now)\n"
              "0 cameras found; 1 problems, 0 warnings\n");
    // Findings keep the order in which they were pushed, so index 1 is the reverse-path one. The
    // parsed value is const, and nlohmann's [] does not add a missing key to a const object: a key
    // asked for here must exist.
    const auto json = nlohmann::json::parse(DoctorJson(report));
    EXPECT_EQ(json["problems"], 1);
    EXPECT_EQ(json["findings"][1]["check"], "reverse_path_filter");
    EXPECT_EQ(json["findings"][1]["cause"], "strict_reverse_path");
    EXPECT_EQ(json["findings"][1]["senders"], nlohmann::json::array({"192.0.2.50"}));
    EXPECT_EQ(json["findings"][1]["fix_now"][0], "sysctl -w net.ipv4.conf.eth1.rp_filter=2");
}

// Linux lets an interface be named with any bytes; the document stays valid UTF-8 all the same.
TEST(DoctorJson, AnInterfaceNameThatIsNotUtf8IsWrittenWithAReplacementCharacter) {
    operations::DoctorReport report;
    Finding down;
    down.check = operations::Check::Link;
    down.verdict = operations::Verdict::Problem;
    down.cause = operations::Cause::Down;
    // The byte 0xFF occurs nowhere in valid UTF-8, so it cannot be copied into the document as it
    // is.
    down.interfaceName = "eth\xFF";
    report.findings.push_back(down);
    // Parsing is a check in itself: nlohmann's parser throws on a string that is not valid UTF-8,
    // which would fail the test before the name is compared.
    const auto json = nlohmann::json::parse(DoctorJson(report));
    EXPECT_EQ(json["findings"][0]["interface"], "eth\uFFFD");
    EXPECT_EQ(json["format_version"], operations::kJsonFormatVersion);
}

TEST(DoctorWords, EachStepOfAWindowsFirewallFixIsACommandInTurn) {
    Finding finding;
    finding.check = operations::Check::Firewall;
    finding.verdict = operations::Verdict::Problem;
    finding.cause = operations::Cause::FirewallRuleBlocks;
    finding.firewall = operations::FirewallDetail{{}, "vantrel-cli.exe", {}};
    // Both flags are set and a rule is named, so the fix needs several steps in order: change the
    // profile's policy, turn off the blocking rule, then allow the program. The program's path is
    // left empty, which is why the third command is expected to carry a placeholder in angle
    // brackets.
    finding.fix = operations::WindowsFirewallFix{platform::FirewallProfile::Public, "", "vantrel-cli.exe",
                                                 true, true};
    const FindingWords words = WordsFor(finding);
    EXPECT_EQ(words.what, "firewall, public profile: the rule 'vantrel-cli.exe' blocks UDP to this "
                          "program");
    // The count is asserted first because the lines below index the list up to 3.
    ASSERT_EQ(words.now.size(), 4u);
    EXPECT_EQ(words.now[0].rfind("netsh advfirewall set publicprofile firewallpolicy", 0), 0u);
    EXPECT_EQ(words.now[1].rfind("netsh advfirewall firewall set rule name=\"vantrel-cli.exe\"", 0), 0u);
    EXPECT_NE(words.now[2].find("program=\"<path of vantrel-cli.exe>\""), std::string::npos);
    EXPECT_NE(words.now[3].find("receives a camera's stream"), std::string::npos);
}

TEST(DoctorText, AFirewallThatCannotBeReadIsSkippedWithTheReasonAndAbsentChecksAreNamed) {
    operations::DoctorReport report;
    Finding unreadable;
    unreadable.check = operations::Check::Firewall;
    unreadable.verdict = operations::Verdict::Skipped;
    unreadable.cause = operations::Cause::FirewallUnreadable;
    unreadable.firewall = operations::FirewallDetail{{}, {}, platform::SystemStatus::Failure(5)};
    report.findings.push_back(unreadable);
    report.notOnThisSystem = {operations::Check::ReversePath, operations::Check::Answers};
    // The words for error 5 depend on the platform, so the expected reason is taken from the same
    // call instead of being written out.
    const std::string reason = platform::SystemStatus::Failure(5).Text();
    // A skipped check counts neither as a problem nor as a warning. The checks this system lacks
    // share one line, in the order given, ahead of the closing count.
    EXPECT_EQ(DoctorText(report),
              "skipped  firewall: cannot read the firewall's settings: " + reason + "\n"
              "not on this system: the reverse-path filter, the watch of where the answers go\n"
              "0 cameras found; 0 problems, 0 warnings\n");
    const auto json = nlohmann::json::parse(DoctorJson(report));
    EXPECT_EQ(json["findings"][0]["check"], "firewall");
    EXPECT_EQ(json["findings"][0]["cause"], "firewall_unreadable");
    EXPECT_EQ(json["findings"][0]["firewall"]["reason"], reason);
    EXPECT_EQ(json["not_on_this_system"],
              nlohmann::json::array({"reverse_path_filter", "answers"}));
}

TEST(DoctorCommand, ABadCameraIsRefusedBeforeAnythingIsSentAndTheStreamTestTakesControl) {
    std::ostringstream out, err;
    Environment environment;
    environment.queryInterfaces = []() -> platform::Ipv4InterfaceQuery {
        // ADD_FAILURE records the failure without leaving the lambda, which must still return a
        // query. Run then goes on, and the checks on status and message below are reported as
        // well.
        ADD_FAILURE() << "the host was read before the input was checked";
        return {};
    };
    EXPECT_EQ(cli::Run(*ParseCommandLine({"doctor", "--camera", "224.0.0.1"}).request, environment, out,
                  err),
              ExitStatus::BadInput);
    EXPECT_EQ(err.str().rfind("vantrel-cli: --camera: ", 0), 0u) << err.str();
    // A plain doctor includes the stream test and so counts as taking control of a camera; only
    // the option that leaves the test out changes the answer.
    EXPECT_TRUE(TakesControl(*ParseCommandLine({"doctor"}).request));
    EXPECT_FALSE(TakesControl(*ParseCommandLine({"doctor", "--no-stream-test"}).request));
}

}  // namespace
}  // namespace cli

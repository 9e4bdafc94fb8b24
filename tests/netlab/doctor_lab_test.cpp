// vantrel-cli doctor on the test network: each cause made for real is named with its fix, and the
// fix applied as printed makes the check pass.
#include "gvcp/bootstrap_registers.h"
#include "gvcp/control_session.h"
#include "tests/netlab/cli_run.h"
#include "tests/netlab/lab_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#ifndef VANTREL_LAB_SH
#error "VANTREL_LAB_SH names the script that adds camera namespaces"
#endif

namespace netlab {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Checks the doctor command by its JSON report: a case breaks the lab's network or takes a
// camera's control, expects a finding with the matching cause, then removes the cause and expects
// the verdict ok. Changes to the host go through Make, and their reversals are queued with Undo
// for the end of the case. Doctor runs the command and parses its report, FindingOf picks one
// finding out of it, and ApplyFix feeds a printed fix back into Make. A camera namespace has to
// exist before the LabCamera of the same name is started in it. The last case runs the Windows
// build under Wine and checks only what it reports.
class DoctorInLab : public LabTest {
protected:
    void TearDown() override {
        // Newest first, so a later change is taken back before the one it was built on. The exit
        // statuses are not looked at, so one failed undo does not keep the rest from running.
        for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) {
            RunToEnd(*undo);
        }
    }

    // Runs a command that sets the cause up; `undo` puts the lab back after the case.
    static void Make(const std::vector<std::string>& command) {
        // Starts as a failure, so only a status of 0 written by the run passes. The ASSERT leaves
        // Make alone: the case is marked failed, but its next line still runs. The failure text
        // reads the second word, so a command needs at least two.
        int status = -1;
        const std::string output = RunToEnd(command, &status);
        ASSERT_EQ(status, 0) << command.front() << " " << command.at(1) << ": " << output;
    }
    // Only queues the command; nothing runs before TearDown. Queue it where an ASSERT that ends
    // the case early cannot skip it.
    void Undo(std::vector<std::string> command) { undo_.push_back(std::move(command)); }

    static std::string Namespace(const std::string& name) { return LabPrefix() + "-" + name; }

    // One more camera namespace on a bridge of the lab.
    static void AddCameraNamespace(const std::string& name, const std::string& bridge,
                                   const std::string& address) {
        Make({VANTREL_LAB_SH, "camera", LabPrefix(), name, bridge, address});
    }

    void SetSysctl(const std::string& key, const std::string& value) {
        // Read before the write, or the old value would be lost. The output ends in a newline that
        // must not reach the undo command: "0\n" becomes key=0. If a case sets a key twice, the
        // reverse order of the undos ends on the oldest value.
        const std::string before = RunToEnd({"sysctl", "-n", key});
        Make({"sysctl", "-q", "-w", key + "=" + value});
        Undo({"sysctl", "-q", "-w", key + "=" + before.substr(0, before.find('\n'))});
    }

    static json Doctor(std::vector<std::string> arguments) {
        // The subcommand goes in front and the format flag last: {"--interface", "eth1"} runs as
        // doctor --interface eth1 --json.
        arguments.insert(arguments.begin(), "doctor");
        arguments.push_back("--json");
        const CliRun run = Cli(arguments);
        // Status 1 is accepted because many cases expect problems in the report. A higher status
        // is recorded but parsing still goes on, and output that is not pure JSON makes the parse
        // throw, which fails the case.
        EXPECT_LE(run.status, 1) << run.output;
        return json::parse(run.output);
    }

    // The finding of `check` about `subject`: an interface's name, or a camera's address.
    static json FindingOf(const json& report, const std::string& check, const json& subject) {
        for (const json& finding : report["findings"]) {
            // A finding with a camera is matched by that camera's address alone, even if it names
            // an interface too. One without a camera must have the interface key, though its value
            // may be null, which a nullptr subject matches. The first match in report order is
            // returned.
            const bool named = (finding.contains("camera") && finding["camera"]["ip"] == subject) ||
                               (!finding.contains("camera") && finding["interface"] == subject);
            if (finding["check"] == check && named) {
                return finding;
            }
        }
        // ASSERT macros work only in functions returning void, so a missing finding is recorded as
        // a failure and an empty object handed back.
        ADD_FAILURE() << "no " << check << " finding for " << subject << " in " << report.dump(2);
        return json::object();
    }

    // Runs the first fix command as printed, up to the note that follows it.
    static void ApplyFix(const json& finding) {
        ASSERT_FALSE(finding["fix_now"].empty()) << finding.dump(2);
        std::string command = finding["fix_now"][0];
        // Two spaces and a parenthesis start the note. Without a note, find gives npos and the
        // whole text is kept.
        command = command.substr(0, command.find("  ("));
        // Split at whitespace with no shell in between, so quotes, pipes or a sudo prompt in a
        // printed fix would not work as they do in a terminal.
        std::istringstream words(command);
        std::vector<std::string> argv;
        for (std::string word; words >> word;) {
            argv.push_back(word);
        }
        Make(argv);
    }

private:
    std::vector<std::vector<std::string>> undo_;
};

TEST_F(DoctorInLab, AStrictReversePathFilterDropsAnOffSubnetCameraUntilLoosened) {
    AddCameraNamespace("rpf", "brB", "192.0.2.50/24");
    // Linux applies the larger of the "all" value and the interface's own. Here max(1, 0) = 1 is
    // strict, so eth1 drops a sender whose return route leads elsewhere. The fix sets eth1 to 2,
    // and max(1, 2) = 2 is loose, although "all" stays at 1.
    SetSysctl("net.ipv4.conf.all.rp_filter", "1");
    SetSysctl("net.ipv4.conf.eth1.rp_filter", "0");
    LabCamera camera("rpf", "192.0.2.50/24", "02005E100050", "Kestrel Optics", "KX-RPF");
    ASSERT_TRUE(camera.Ready()) << camera.Process().Output();

    const json before = Doctor({"--interface", "eth1", "--no-stream-test"});
    const json filter = FindingOf(before, "reverse_path_filter", "eth1");
    EXPECT_EQ(filter["verdict"], "problem");
    EXPECT_EQ(filter["senders"], json::array({"192.0.2.50"}));
    EXPECT_EQ(filter["fix_now"][0], "sysctl -w net.ipv4.conf.eth1.rp_filter=2");
    // The missing answers are a second finding, which must point to the filter as the cause rather
    // than report a silent camera.
    const json answers = FindingOf(before, "answers", "eth1");
    EXPECT_EQ(answers["cause"], "dropped_by_reverse_path_filter");

    ApplyFix(filter);
    const json after = Doctor({"--interface", "eth1", "--no-stream-test"});
    EXPECT_EQ(FindingOf(after, "reverse_path_filter", "eth1")["verdict"], "ok");
    EXPECT_EQ(FindingOf(after, "answers", "eth1")["verdict"], "ok");
    ASSERT_EQ(after["cameras"].size(), 1u) << after.dump(2);
    EXPECT_EQ(after["cameras"][0]["mac"], "02:00:5E:10:00:50");
}

TEST_F(DoctorInLab, AFirewallRuleDroppingTheAnswersIsNamedAndAnAcceptAheadOfItMendsIt) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    Make({"nft", "add", "table", "inet", "vtest"});
    // Deleting the table takes its chain and rule along, so this one undo covers the next two
    // commands as well.
    Undo({"nft", "delete", "table", "inet", "vtest"});
    Make({"nft", "add", "chain", "inet", "vtest", "input",
          "{ type filter hook input priority 0 ; }"});
    // The camera answers from the GVCP port, so matching the source port drops its replies and
    // leaves the host's requests alone.
    Make({"nft", "add", "rule", "inet", "vtest", "input", "udp", "sport", "3956", "drop"});

    const json before = Doctor({"--interface", "eth0", "--no-stream-test"});
    const json answers = FindingOf(before, "answers", "eth0");
    EXPECT_EQ(answers["verdict"], "problem");
    EXPECT_EQ(answers["cause"], "dropped_before_program");
    EXPECT_EQ(answers["senders"], json::array({"198.51.100.10"}));
    // ApplyFix would run only the first of the two fixes, so the case checks the second one's text
    // and issues the rule itself. It uses insert, which puts the accept ahead of the drop; add
    // would append it behind, where it is never reached.
    ASSERT_EQ(answers["fix_now"].size(), 2u) << answers.dump(2);
    EXPECT_NE(answers["fix_now"][1].get<std::string>().find("udp sport 3956 accept"),
              std::string::npos);

    // The fix as printed, in the chain that drops.
    Make({"nft", "insert", "rule", "inet", "vtest", "input", "udp", "sport", "3956", "accept"});
    EXPECT_EQ(FindingOf(Doctor({"--interface", "eth0", "--no-stream-test"}), "answers", "eth0")["verdict"],
              "ok");
}

TEST_F(DoctorInLab, TwoInterfacesInOneSubnetAreNamedUntilOneLeavesIt) {
    // A veth pair: eth2 stays on the host and its peer h2 becomes a port of the bridge eth0 is on.
    // Deleting eth2 in the undo removes the peer too.
    Make({"ip", "link", "add", "eth2", "type", "veth", "peer", "name", "h2", "netns", Namespace("sw")});
    Undo({"ip", "link", "del", "eth2"});
    Make({"ip", "-n", Namespace("sw"), "link", "set", "h2", "master", "brA", "up"});
    Make({"ip", "addr", "add", "198.51.100.2/24", "dev", "eth2"});
    Make({"ip", "link", "set", "eth2", "up"});

    const json before = Doctor({"--no-stream-test"});
    const json shared = FindingOf(before, "shared_subnet", "eth0");
    EXPECT_EQ(shared["verdict"], "problem");
    EXPECT_EQ(shared["other_interface"], "eth2");
    ApplyFix(shared);
    // Once nothing is shared, the finding names no interface, so it is looked up by null.
    EXPECT_EQ(FindingOf(Doctor({"--no-stream-test"}), "shared_subnet", nullptr)["verdict"], "ok");
}

TEST_F(DoctorInLab, ARouteThroughAnotherInterfaceIsNamedUntilAHostRouteLeadsBack) {
    AddCameraNamespace("offb", "brB", "192.0.2.60/24");
    // max(0, 0) = 0 turns the filter off on eth1, so the camera's answers get in and the route is
    // the only fault left.
    SetSysctl("net.ipv4.conf.all.rp_filter", "0");
    SetSysctl("net.ipv4.conf.eth1.rp_filter", "0");
    LabCamera camera("offb", "192.0.2.60/24", "02005E100060", "Kestrel Optics", "KX-OFFB");
    ASSERT_TRUE(camera.Ready()) << camera.Process().Output();

    const json before = Doctor({"--camera", "02:00:5E:10:00:60", "--no-stream-test"});
    const json route = FindingOf(before, "camera_route", "192.0.2.60");
    EXPECT_EQ(route["verdict"], "problem");
    EXPECT_EQ(route["interface"], "eth1");
    EXPECT_EQ(route["other_interface"], "eth0") << "the default route";
    // The camera is discovered on eth1, but requests sent to its address follow the default route
    // out of eth0 and never reach it.
    EXPECT_EQ(FindingOf(before, "camera_answers", "192.0.2.60")["verdict"], "problem");

    ApplyFix(route);
    // Queued only now because the fix is what creates the route. Being a /32, it wins over the
    // default route for this one camera.
    Undo({"ip", "route", "del", "192.0.2.60/32"});
    const json after = Doctor({"--camera", "02:00:5E:10:00:60", "--no-stream-test"});
    EXPECT_EQ(FindingOf(after, "camera_route", "192.0.2.60")["verdict"], "ok");
    EXPECT_EQ(FindingOf(after, "camera_answers", "192.0.2.60")["verdict"], "ok");
}

TEST_F(DoctorInLab, ABridgeHopOf1500BetweenJumboEndsIsFoundByThePacketSizeSearch) {
    AddCameraNamespace("jumbo", "brA", "198.51.100.70/24");
    // The camera's end, its bridge port and the host's NIC are raised to 9000, while h0, the
    // bridge port toward the host, stays at 1500. The path therefore carries min(9000, 1500) =
    // 1500, though both ends claim 9000.
    Make({"ip", "-n", Namespace("jumbo"), "link", "set", "eth0", "mtu", "9000"});
    Make({"ip", "-n", Namespace("sw"), "link", "set", "jumbo", "mtu", "9000"});
    Make({"ip", "link", "set", "eth0", "mtu", "9000"});
    Undo({"ip", "link", "set", "eth0", "mtu", "1500"});
    // Queued before the case raises h0 further down, so that an ASSERT in between cannot leave it
    // out. Setting 1500 again does no harm if h0 was never changed.
    Undo({"ip", "-n", Namespace("sw"), "link", "set", "h0", "mtu", "1500"});
    LabCamera camera("jumbo", "198.51.100.70/24", "02005E100070", "Kestrel Optics", "KX-JUMBO");
    ASSERT_TRUE(camera.Ready()) << camera.Process().Output();

    const json before = Doctor({"--camera", "198.51.100.70"});
    const json size = FindingOf(before, "stream_packet_size", "198.51.100.70");
    EXPECT_EQ(size["verdict"], "problem");
    EXPECT_EQ(size["cause"], "path_smaller");
    EXPECT_EQ(size["found"], 1500);
    EXPECT_EQ(size["limit"], 9000);
    // The camera logs this once control is released; waiting for it keeps the register reads below
    // from racing the end of doctor's session.
    EXPECT_TRUE(camera.Process().WaitForOutput("control nobody", 5s)) << camera.Process().Output();
    // 0xC6336446 is 198.51.100.70. The registers are read directly from the camera to show that
    // doctor left no stream port or destination set.
    gvcp::RegisterClient client({0xC6336446, gvcp::kGvcpPort, 250ms, 4});
    EXPECT_EQ(client.ReadRegister(gvcp::bootstrap::kStreamChannelPort).value, 0u);
    EXPECT_EQ(client.ReadRegister(gvcp::bootstrap::kStreamChannelPacketSize).value, 1500u);
    EXPECT_EQ(client.ReadRegister(gvcp::bootstrap::kStreamChannelDestination).value, 0u);

    // Raising the hop's MTU to the NIC's, as the fix says.
    Make({"ip", "-n", Namespace("sw"), "link", "set", "h0", "mtu", "9000"});
    const json after = FindingOf(Doctor({"--camera", "198.51.100.70"}), "stream_packet_size",
                                 "198.51.100.70");
    EXPECT_EQ(after["verdict"], "ok");
    EXPECT_EQ(after["found"], 9000);
}

TEST_F(DoctorInLab, ACameraAnotherApplicationControlsIsNotTouchedUntilItIsGivenBack) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    {
        gvcp::RegisterClient other({kNear, gvcp::kGvcpPort, 250ms, 4});
        // Holds control until the end of this block. The block must close before the second Doctor
        // run, or the camera would still count as held by another.
        gvcp::ControlSession holder(other);
        ASSERT_TRUE(holder.Held());
        const json held = Doctor({"--camera", "198.51.100.10"});
        EXPECT_EQ(FindingOf(held, "camera_control", "198.51.100.10")["cause"], "held_by_another");
        EXPECT_EQ(FindingOf(held, "stream_packet_size", "198.51.100.10")["cause"], "held_by_another");
        EXPECT_EQ(other.ReadRegister(gvcp::bootstrap::kStreamChannelDestination).value, 0u)
            << "nothing was written";
    }
    const json free = Doctor({"--camera", "198.51.100.10"});
    EXPECT_EQ(FindingOf(free, "camera_control", "198.51.100.10")["verdict"], "ok");
    const json size = FindingOf(free, "stream_packet_size", "198.51.100.10");
    EXPECT_EQ(size["verdict"], "ok");
    EXPECT_EQ(size["found"], 1500);
}

// The Windows build, as a Windows user runs it: the firewall's settings are read or the check
// says why not (Wine has the policy object but not its settings), the checks Windows does not
// have are named, and the camera is checked all the same.
TEST_F(DoctorInLab, TheWindowsProgramUnderWineNamesWhatItCannotCheckAndChecksTheCamera) {
    LabCamera camera("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(camera.Ready()) << camera.Process().Output();
    if (::access(VANTREL_WINDOWS_CLI, F_OK) != 0) {
        GTEST_SKIP() << "no Windows build at " VANTREL_WINDOWS_CLI " (make windows)";
    }

    ChildProcess wine({VANTREL_RUN_UNDER_WINE, "--here", VANTREL_WINE_DIR, VANTREL_WINDOWS_CLI,
                       "doctor", "--interface", "eth0", "--no-stream-test", "--json"});
    const int status = wine.Finish(120s);
    // The runner's status 77 becomes a skip, and has to be tested before the check below, which
    // would fail on it.
    if (status == 77) {
        GTEST_SKIP() << wine.Output();
    }
    EXPECT_LE(status, 1) << wine.Output();
    const json report = json::parse(wine.Output());

    // JSON arrays compare in order, so both the names and their sequence must match.
    EXPECT_EQ(report["not_on_this_system"],
              json::array({"ipv4_address", "reverse_path_filter", "receive_ring", "rmem_max",
                           "netdev_max_backlog", "answers"}));
    std::vector<json> firewall;
    for (const json& finding : report["findings"]) {
        if (finding["check"] == "firewall") {
            firewall.push_back(finding);
        }
    }
    ASSERT_FALSE(firewall.empty()) << report.dump(2);
    // Unreadable settings must give exactly one skipped finding that carries the reason; readable
    // ones may give several, each naming its profile.
    if (firewall[0]["verdict"] == "skipped") {
        EXPECT_EQ(firewall.size(), 1u);
        EXPECT_EQ(firewall[0]["cause"], "firewall_unreadable");
        const std::string reason = firewall[0]["firewall"]["reason"];
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(firewall[0]["what"], "firewall: cannot read the firewall's settings: " + reason);
    } else {
        for (const json& finding : firewall) {
            EXPECT_TRUE(finding["firewall"].contains("profile")) << finding.dump(2);
        }
    }
    ASSERT_EQ(report["cameras"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["cameras"][0]["mac"], "02:00:5E:10:00:01");
    EXPECT_EQ(FindingOf(report, "camera_answers", "198.51.100.10")["verdict"], "ok");
    EXPECT_EQ(FindingOf(report, "camera_route", "198.51.100.10")["verdict"], "ok");
}

}  // namespace
}  // namespace netlab

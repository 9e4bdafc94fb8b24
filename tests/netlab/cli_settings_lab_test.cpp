// vantrel-cli's info, config and name on the test network: a persistent address that comes up
// when the camera restarts, the configuration bits, another application holding the camera,
// control given back after an error, Ctrl+C once and twice, a hang-up and a camera falling silent
// mid-way (what the camera then holds, and what it received after the stop), slow cameras, the
// wrong camera behind an address, resends, names in a scan, a camera that must be given an
// address first, and an implementation nobody here wrote.
#include "gvcp/control_session.h"
#include "tests/netlab/cli_run.h"
#include "tests/netlab/lab_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace netlab {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The same MAC the cameras are started with as 02005E100001, in the form vantrel-cli takes and
// prints.
constexpr const char* kNearMac = "02:00:5E:10:00:01";

// Base of the suites below. A camera forgets its settings with its process unless it is started
// with Keeping(), which gives it a state file that a second camera process can read again.
class CliSettingsInLab : public LabTest {
protected:
    // Removes the state file so that a stored address cannot leak into the next test. The result
    // is ignored, since tests that start their camera without Keeping() have no such file.
    void TearDown() override { ::unlink(StateFile().c_str()); }

    static std::string StateFile() { return "/tmp/" + LabPrefix() + "-near.state"; }

    // Puts the state file ahead of the row's own options, so one call serves a plain camera and
    // one told to misbehave. A restart must pass the same path, or the camera comes up without
    // what was stored.
    static std::vector<std::string> Keeping(std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"--state", StateFile()});
        return options;
    }

    // A failed run is recorded but does not stop the test here; output that is not JSON makes the
    // parse throw, which also fails the test.
    static json Info(const std::string& target) {
        const CliRun run = Cli({"info", target, "--json"});
        EXPECT_EQ(run.status, 0) << run.output;
        return json::parse(run.output);
    }
};

TEST_F(CliSettingsInLab, APersistentAddressComesUpWhenTheCameraRestartsAndAScanShowsIt) {
    {
        // Lives only in this block: the first camera has to be gone before its successor starts
        // under the same name, on the same address and with the same state file.
        LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                       Keeping());
        ASSERT_TRUE(near.Ready()) << near.Process().Output();
        const CliRun config = Cli({"config", kNearMac, "--persistent", "198.51.100.20",
                                   "255.255.255.0", "--gateway", "198.51.100.254"});
        EXPECT_EQ(config.status, 0) << config.output;
        EXPECT_EQ(config.output,
                  "02:00:5E:10:00:01 at 198.51.100.10: stored persistent IP 198.51.100.20 mask "
                  "255.255.255.0 gateway 198.51.100.254, read back; the camera uses it from its "
                  "next start\n");
        const json info = Info("198.51.100.10");
        EXPECT_EQ(info["persistent"]["ip"], "198.51.100.20");
        EXPECT_EQ(info["current"]["ip"], "198.51.100.10") << "until the restart";
    }
    LabCamera restarted("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                        Keeping());
    ASSERT_TRUE(restarted.Ready()) << restarted.Process().Output();
    const json scan = ScanJson();
    const json* camera = CameraWithMac(scan, kNearMac);
    ASSERT_NE(camera, nullptr) << scan.dump(2);
    EXPECT_EQ((*camera)["ip"], "198.51.100.20");
    EXPECT_EQ((*camera)["gateway"], "198.51.100.254");
    EXPECT_EQ((*camera)["ip_config_current"]["persistent"], true);
}

// One option of config and the two bits expected after it; link-local is expected on in both rows,
// so it has no field.
struct BitsCase {
    const char* name;
    const char* option;
    bool persistent, dhcp;
};

class ConfigurationBits : public CliSettingsInLab, public testing::WithParamInterface<BitsCase> {};

TEST_P(ConfigurationBits, AreSetAsAskedWithLinkLocalAlwaysOn) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    // Stores a persistent address first, which turns the persistent bit on. Both rows expect that
    // bit to be off at the end, and without this step it could be off merely because nobody had
    // set it.
    ASSERT_EQ(Cli({"config", "198.51.100.10", "--persistent", "198.51.100.20", "255.255.255.0"}).status, 0);
    const CliRun run = Cli({"config", "198.51.100.10", GetParam().option, "--json"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(json::parse(run.output)["outcome"], "done");
    const json current = Info("198.51.100.10")["ip_config_current"];
    EXPECT_EQ(current["persistent"], GetParam().persistent);
    EXPECT_EQ(current["dhcp"], GetParam().dhcp);
    EXPECT_EQ(current["link_local"], true);
    // The scan must report the same DHCP bit as info, so a disagreement between the two commands
    // fails here.
    const json scan = ScanJson();
    const json* scanned = CameraWithMac(scan, kNearMac);
    ASSERT_NE(scanned, nullptr) << scan.dump(2);
    EXPECT_EQ((*scanned)["ip_config_current"]["dhcp"], GetParam().dhcp);
}

INSTANTIATE_TEST_SUITE_P(Rows, ConfigurationBits,
                         testing::Values(BitsCase{"Dhcp", "--dhcp", false, true},
                                         BitsCase{"LinkLocalOnly", "--link-local-only", false, false}),
                         [](const testing::TestParamInfo<BitsCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(CliSettingsInLab, ASecondControllerGivesTheAnotherApplicationMessageAndNothingChanges) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    {
        // The test itself plays the other application: it takes control in this process and keeps
        // it to the end of the block, so both commands below meet a held camera. The session is
        // declared after its client and is therefore destroyed before it.
        gvcp::RegisterClient other({kNear, gvcp::kGvcpPort, 250ms, 4});
        gvcp::ControlSession holder(other);
        ASSERT_TRUE(holder.Held());
        const CliRun run = Cli({"config", kNearMac, "--persistent", "198.51.100.20", "255.255.255.0"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "02:00:5E:10:00:01 at 198.51.100.10: persistent IP 198.51.100.20 mask "
                              "255.255.255.0 gateway 0.0.0.0 not stored: another application "
                              "controls the camera; nothing was changed\n");
        EXPECT_EQ(Cli({"name", kNearMac, "Cell 7"}).status, 1);
    }
    // Read once the holder is gone: the address and the name must still be as the camera started,
    // which shows that neither refused command left a partial write.
    const json info = Info("198.51.100.10");
    EXPECT_EQ(info["persistent"]["ip"], "0.0.0.0");
    EXPECT_EQ(info["user_defined_name"]["value"], "");
}

// The camera lacks DHCP but hides that by reading its capability as zero. The expected text shows
// every write acknowledged and the failure found only at the read-back, when control is already
// held and has to be given back on the error path.
TEST_F(CliSettingsInLab, ControlIsGivenBackAfterAnError) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   {"--without", "dhcp", "--capability-reads-zero"});
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    const CliRun run = Cli({"config", "198.51.100.10", "--dhcp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("not stored: the camera acknowledged every write but reads back "
                              "another network interface configuration (0x0014)"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(near.Process().WaitForOutput("control nobody", 5s)) << near.Process().Output();
    // Besides the camera's own log line, a fresh client must be able to take control, which fails
    // if the failed command left it held.
    gvcp::RegisterClient next({kNear, gvcp::kGvcpPort, 250ms, 4});
    EXPECT_TRUE(gvcp::ControlSession(next).Held());
}

// The camera's record of the register commands it received from the line `from` on.
std::vector<std::string> CommandsFrom(const std::string& output, const std::string& from) {
    std::istringstream lines(output);
    std::vector<std::string> commands;
    bool after = false;
    for (std::string line; std::getline(lines, line);) {
        // Once the line is seen, the flag stays set. The comparison is with the whole line, and
        // the matching line is itself part of the result, so each row has to list it as allowed.
        // The result is empty if the line never came.
        after = after || line == from;
        if (after && (line.rfind("write ", 0) == 0 || line.rfind("read ", 0) == 0)) {
            commands.push_back(line);
        }
    }
    return commands;
}

// One way for config to be cut short after the mask's write, with what it must say, what the
// camera must still hold after a restart, and which commands it may receive in between.
struct StopCase {
    const char* name;
    std::vector<std::string> camera;  // options after the state file
    // With 0, nothing is held back and no signal is sent; the camera's own options then cause the
    // failure.
    int interrupts;                   // Ctrl+C while the mask's acknowledge is held back
    int status;
    // Searched for within the output, so a row may leave out the MAC and address in front of it.
    const char* said;
    const char* persistentAfter;
    std::vector<std::string> allowedAfter;  // what the camera may receive once the mask's write came
    // Last and with a default, so that a row for Ctrl+C can leave it out.
    int signal = SIGINT;                    // how the stop is asked for
};

class StopsAndFailures : public CliSettingsInLab, public testing::WithParamInterface<StopCase> {
protected:
    // The camera holds back its acknowledge of the mask's write until this file exists. The test
    // creates it once its signals are sent.
    static std::string Release() { return "/tmp/" + LabPrefix() + "-release"; }
    // The override replaces the base's TearDown, so that one is called by hand to remove the state
    // file. Removing the release file is harmless when a row never created it.
    void TearDown() override {
        CliSettingsInLab::TearDown();
        std::filesystem::remove(Release());
    }
};

// The order of steps makes the stop land at a known point: the camera logs the mask's write and
// holds its acknowledge, the signal goes out, and only then is the acknowledge released. Releasing
// first would let the program go on to the gateway's write before it learned of the stop.
TEST_P(StopsAndFailures, SayWhatTheCameraHoldsAndSendNothingButThePutBackAndTheRelease) {
    const StopCase& row = GetParam();
    std::vector<std::string> options = row.camera;
    if (row.interrupts > 0) {
        options.insert(options.end(), {"--hold-after-write", "0x065C", Release()});
    }
    // Optional, so that the test can end this camera by reset() and start another under the same
    // name before it finishes.
    std::optional<LabCamera> camera;
    camera.emplace("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   Keeping(options));
    LabCamera& near = *camera;
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    // The signal is chosen here, as Signal() takes no argument. Standard error is merged in
    // because both the notice of stopping and the final report are looked for in the one output.
    ChildProcess cli({VANTREL_CLI, "config", kNearMac, "--persistent", "198.51.100.114",
                      "255.255.255.0", "--gateway", "198.51.100.254"},
                     true, row.signal);
    int status = -1;
    if (row.interrupts > 0) {
        // 0xFFFFFF00 is the mask 255.255.255.0. Seeing it in the camera's log proves that the
        // write arrived, although vantrel-cli has no acknowledge for it yet.
        ASSERT_TRUE(near.Process().WaitForOutput("write 0x065C 0xFFFFFF00", 20s)) << near.Process().Output();
        cli.Signal();
        if (row.interrupts > 1) {
            // Waits until the first signal has been acted on. Two equal signals sent back to back
            // can merge into one while the first is still pending, and the row would then test a
            // single Ctrl+C.
            ASSERT_TRUE(cli.WaitForOutput("stopping", 20s)) << cli.Output();
            cli.Signal();
        }
        std::ofstream(Release()).put('\n');
    }
    status = cli.Finish(60s);
    EXPECT_EQ(status, row.status) << cli.Output();
    EXPECT_NE(cli.Output().find(row.said), std::string::npos) << cli.Output();
    // In every row the mask has reached the camera by now, so a claim that nothing was changed
    // would be false.
    EXPECT_EQ(cli.Output().find("nothing was changed"), std::string::npos) << cli.Output();

    // Gives the camera time to log the release before its record is read. The result is not
    // asserted; the loop below judges only the commands that did arrive.
    near.Process().WaitForOutput("control nobody", 5s);
    const std::vector<std::string> after =
        CommandsFrom(near.Process().Output(), "write 0x065C 0xFFFFFF00");
    // The list is an upper bound: repeats pass, which leaves room for resends, and neither the
    // order nor the presence of a listed command is checked. Any command outside the list fails,
    // such as the gateway's write after a Ctrl+C.
    for (const std::string& command : after) {
        EXPECT_NE(std::find(row.allowedAfter.begin(), row.allowedAfter.end(), command),
                  row.allowedAfter.end())
            << command << " after the mask's write\n" << near.Process().Output();
    }
    // What the camera keeps, as it comes up again.
    camera.reset();
    LabCamera restarted("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                        Keeping());
    ASSERT_TRUE(restarted.Ready()) << restarted.Process().Output();
    const json info = Info("198.51.100.10");
    EXPECT_EQ(info["persistent"]["ip"], row.persistentAfter);
    // Off even where the new address stayed stored: no row allows a write to the configuration
    // after the mask's. That is also why the restarted camera is still reached at 198.51.100.10.
    EXPECT_EQ(info["ip_config_current"]["persistent"], false);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StopsAndFailures,
    testing::Values(
        StopCase{"CtrlCPutsBackWhatWasWritten", {}, 1, 130,
                 "not stored: interrupted before the next write; what it had written is put back",
                 "0.0.0.0",
                 {"write 0x065C 0xFFFFFF00", "write 0x065C 0x00000000", "write 0x064C 0x00000000",
                  "write 0x0A00 0x00000000"}},
        StopCase{"AHangUpPutsBackWhatWasWritten", {}, 1, 130,
                 "not stored: interrupted before the next write; what it had written is put back",
                 "0.0.0.0",
                 {"write 0x065C 0xFFFFFF00", "write 0x065C 0x00000000", "write 0x064C 0x00000000",
                  "write 0x0A00 0x00000000"},
                 SIGHUP},
        StopCase{"ASecondCtrlCLeavesItAndSaysSo", {}, 2, 130,
                 "persistent IP 198.51.100.114 is in the camera", "198.51.100.114",
                 {"write 0x065C 0xFFFFFF00", "write 0x065C 0x00000000", "write 0x0A00 0x00000000"}},
        StopCase{"ACameraFallingSilentLeavesTheStateUnknown", {"--silent-after-writes", "3"}, 0, 1,
                 "partly stored: the command on the persistent default gateway (0x066C) failed: no "
                 "answer; persistent IP 198.51.100.114 and mask are in the camera, gateway: state "
                 "unknown (no acknowledge)",
                 "198.51.100.114",
                 {"write 0x065C 0xFFFFFF00", "write 0x066C 0xC63364FE", "write 0x066C 0x00000000",
                  "read 0x0A00", "write 0x0A00 0x00000000"}}),
    [](const testing::TestParamInfo<StopCase>& row) { return std::string(row.param.name); });

// Rows for two suites: SlowCameras and LateCameras. The latter reads only the name and the
// camera's options.
struct SlowCase {
    const char* name;
    std::vector<std::string> camera;
    const char* pendingAckSwitch;  // the GVCP configuration written, or "" when never
};

class SlowCameras : public CliSettingsInLab, public testing::WithParamInterface<SlowCase> {};

TEST_P(SlowCameras, CompleteConfig) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   GetParam().camera);
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    const CliRun run = Cli({"config", "198.51.100.10", "--persistent", "198.51.100.20", "255.255.255.0"}, true);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("stored persistent IP 198.51.100.20"), std::string::npos) << run.output;
    // For rows that name a switch, both the write that turns pending acknowledges on and the one
    // that clears them must be in the log. The command has ended by now, so a second is enough for
    // the log to catch up.
    if (*GetParam().pendingAckSwitch != '\0') {
        EXPECT_TRUE(near.Process().WaitForOutput(GetParam().pendingAckSwitch, 1s)) << near.Process().Output();
        EXPECT_TRUE(near.Process().WaitForOutput("write 0x0954 0x00000000", 1s))
            << "put back before control is given back\n" << near.Process().Output();
    }
    EXPECT_EQ(Info("198.51.100.10")["persistent"]["ip"], "198.51.100.20");
}

// The first camera only answers late. The second takes 2500 ms over a write and announces it with
// a pending acknowledge, which the program has to enable by writing 2 to 0x0954.
INSTANTIATE_TEST_SUITE_P(
    Rows, SlowCameras,
    testing::Values(SlowCase{"EveryAnswer300MsLate", {"--register-ack-delay", "300"}, ""},
                    SlowCase{"SlowWritesAnnouncedWithPendingAck",
                             {"--slow-writes", "2500", "--pending-ack", "--heartbeat-timeout", "20000"},
                             "write 0x0954 0x00000002"}),
    [](const testing::TestParamInfo<SlowCase>& row) { return std::string(row.param.name); });

class LateCameras : public CliSettingsInLab, public testing::WithParamInterface<SlowCase> {};

// A camera that takes 800 ms over every command, the discovery too, one command at a time, and
// another that also offers a discovery acknowledge delay: found by their MAC, named, and named
// in a scan, however many copies of a command a resend has queued up ahead of the next.
TEST_P(LateCameras, AreNamedByTheirMacAndTheScanShowsTheName) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   GetParam().camera);
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    const CliRun run = Cli({"name", kNearMac, "Cell 7"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "02:00:5E:10:00:01 at 198.51.100.10: name \"Cell 7\" stored, read back\n");
    const json scan = ScanJson();
    const json* camera = CameraWithMac(scan, kNearMac);
    ASSERT_NE(camera, nullptr) << scan.dump(2);
    // A scan gives the name as a plain string, whereas info wraps it in an object with a value
    // field.
    EXPECT_EQ((*camera)["user_defined_name"], "Cell 7");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LateCameras,
    testing::Values(SlowCase{"EveryAnswer800MsLate", {"--late", "800"}, ""},
                    SlowCase{"WithADiscoveryAckDelay", {"--late", "300", "--discovery-ack-delay", "500"}, ""}),
    [](const testing::TestParamInfo<SlowCase>& row) { return std::string(row.param.name); });

struct WrongCase {
    const char* name;
    std::vector<std::string> camera;
    bool twin;  // a second camera on the same address
    // Without the leading program name and the final newline, which the test adds before it
    // compares the whole output.
    const char* refusal;
};

class WrongCameras : public CliSettingsInLab, public testing::WithParamInterface<WrongCase> {};

TEST_P(WrongCameras, AreRefusedAndNothingIsWritten) {
    const WrongCase& row = GetParam();
    LabCamera near("near", "198.51.100.20/24", "02005E100001", "Kestrel Optics", "KX-NEAR", row.camera);
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    std::optional<LabCamera> twin;
    if (row.twin) {
        const std::string prefix = LabPrefix();
        // The twin's network namespace is made by the lab script only when it is missing, so a
        // later run reuses it. The status starts at -1 so that it cannot pass for success unless
        // the script's run sets it.
        if (!std::filesystem::exists("/run/netns/" + prefix + "-twin")) {
            int made = -1;
            RunToEnd({VANTREL_LAB_SH, "camera", prefix, "twin", "brA", "198.51.100.20/24"}, &made);
            ASSERT_EQ(made, 0);
        }
        twin.emplace("twin", "198.51.100.20/24", "020000000077", "Kestrel Optics", "KX-TWIN");
        ASSERT_TRUE(twin->Ready()) << twin->Process().Output();
    }
    // Even info, which only reads, has to refuse with the same words, because its answer could
    // come from the wrong device.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"config", kNearMac, "--link-local-only"},
          std::vector<std::string>{"name", kNearMac, "Cell 7"},
          std::vector<std::string>{"info", kNearMac}}) {
        const CliRun run = Cli(command, true);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.output, std::string("vantrel-cli: ") + row.refusal + "\n");
    }
    // Looks through the whole log from the camera's start, so not even a write to 0x0A00 to take
    // control may have happened.
    EXPECT_EQ(near.Process().Output().find("write "), std::string::npos) << near.Process().Output();
    if (twin) {
        EXPECT_EQ(twin->Process().Output().find("write "), std::string::npos) << twin->Process().Output();
    }
}

// The twin's MAC is named first although it starts second, so the message needs a fixed order of
// the devices rather than the order in which they started. In the other row the camera's registers
// report a MAC ending in 99 while it is found under the one ending in 01, and the command has to
// notice the difference before it writes.
INSTANTIATE_TEST_SUITE_P(
    Rows, WrongCameras,
    testing::Values(
        WrongCase{"TwoCamerasOnOneAddress", {}, true,
                  "two devices answer at 198.51.100.20 (02:00:00:00:00:77, 02:00:5E:10:00:01): give "
                  "each its own address first: vantrel-cli set MAC IP MASK"},
        WrongCase{"TheAddressLeadsToAnotherDevice", {"--register-mac", "02005E100099"}, false,
                  "the device answering at 198.51.100.20 is 02:00:5E:10:00:99, not 02:00:5E:10:00:01: "
                  "two devices may share the address; give each its own address first: vantrel-cli "
                  "set MAC IP MASK; nothing was written"}),
    [](const testing::TestParamInfo<WrongCase>& row) { return std::string(row.param.name); });

struct LostCase {
    const char* name;
    // How many acknowledges the camera drops, as text because it goes straight onto its command
    // line.
    const char* lost;
    int status;
};

class LostAcknowledges : public CliSettingsInLab, public testing::WithParamInterface<LostCase> {};

TEST_P(LostAcknowledges, AreResentForUntilTheLastTry) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   {"--lose-register-acks", GetParam().lost});
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    const CliRun run = Cli({"info", "198.51.100.10"}, true);
    EXPECT_EQ(run.status, GetParam().status) << run.output;
    // Only the failure has a fixed text; a successful run prints the camera's report, which this
    // test does not compare.
    if (GetParam().status != 0) {
        EXPECT_EQ(run.output, "vantrel-cli: 198.51.100.10: no answer\n");
    }
}

// These rows pin the number of tries at four: with three acknowledges lost the fourth try is
// answered and the status is 0, with four lost there is no try left and it is 1.
INSTANTIATE_TEST_SUITE_P(Rows, LostAcknowledges,
                         testing::Values(LostCase{"OneLost", "1", 0},
                                         LostCase{"ThreeLost", "3", 0},
                                         LostCase{"AllFourLost", "4", 1}),
                         [](const testing::TestParamInfo<LostCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(CliSettingsInLab, ANameShowsInAScan) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    const CliRun run = Cli({"name", kNearMac, "Line 3 / Cell 12"});
    EXPECT_EQ(run.status, 0) << run.output;
    // If the camera is missing from the scan, RowOf returns an empty row, the name is not found in
    // it and the test fails.
    EXPECT_NE(RowOf(Cli({"scan"}).output, kNearMac).find("Line 3 / Cell 12"), std::string::npos);
}

TEST_F(CliSettingsInLab, ACameraOffEverySubnetIsGivenTheAddressFirstWhenAsked) {
    LabCamera off("off", "192.0.2.20/24", "02005E100002", "Kestrel Optics", "KX-OFF");
    ASSERT_TRUE(off.Ready()) << off.Process().Output();
    // Used twice, without and then with --set-first, so the flag is the only difference between
    // the refusal and the success.
    const std::vector<std::string> config{"config", "02:00:5E:10:00:02", "--persistent",
                                          "198.51.100.22", "255.255.255.0"};
    const CliRun refused = Cli(config, true);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("give it an address there first: vantrel-cli set 02:00:5E:10:00:02 "
                                  "IP MASK, or run config again with --set-first"),
              std::string::npos)
        << refused.output;

    std::vector<std::string> setFirst = config;
    setFirst.push_back("--set-first");
    const CliRun run = Cli(setFirst);
    EXPECT_EQ(run.status, 0) << run.output;
    // Two lines in a fixed order: the address is set first, as the camera cannot be reached for
    // the store before that, and the second line already names it at 198.51.100.22.
    EXPECT_EQ(run.output, "02:00:5E:10:00:02: set first, now 198.51.100.22 mask 255.255.255.0 gateway "
                          "0.0.0.0\n02:00:5E:10:00:02 at 198.51.100.22: stored persistent IP "
                          "198.51.100.22 mask 255.255.255.0 gateway 0.0.0.0, read back; the camera "
                          "uses it from its next start\n");
    const json scan = ScanJson();
    const json* scanned = CameraWithMac(scan, "02:00:5E:10:00:02");
    ASSERT_NE(scanned, nullptr) << scan.dump(2);
    EXPECT_EQ((*scanned)["ip"], "198.51.100.22");
    EXPECT_EQ((*scanned)["off_subnet"], false);
}

TEST_F(CliSettingsInLab, TheIndependentCameraReadsBackWhatConfigStored) {
    IndependentCamera arv;
    ASSERT_TRUE(arv.Ready());
    // Addressed by IP, so the report begins with the address alone, without the MAC that the
    // commands given a MAC print.
    const CliRun run = Cli({"config", "198.51.100.40", "--persistent", "198.51.100.41", "255.255.255.0"}, true);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "198.51.100.40: stored persistent IP 198.51.100.41 mask 255.255.255.0 "
                          "gateway 0.0.0.0, read back; the camera uses it from its next start\n");
    const std::string shown = RunToEnd({"arv-tool-0.8", "-a", "198.51.100.40", "control", "R[0x064C]"});
    EXPECT_NE(shown.find("R[0x0000064c] = 0xc6336429"), std::string::npos) << shown;
}

}  // namespace
}  // namespace netlab

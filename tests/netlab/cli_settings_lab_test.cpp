// vantrel-cli's info, config and name on the test network: a persistent address that comes up
// when the camera restarts, the configuration bits, another application holding the camera,
// control given back after an error and after Ctrl+C, resends, names in a scan, a camera that
// must be given an address first, and an implementation nobody here wrote.
#include "gvcp/control_session.h"
#include "tests/netlab/cli_run.h"
#include "tests/netlab/lab_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace netlab {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

constexpr const char* kNearMac = "02:00:5E:10:00:01";

class CliSettingsInLab : public LabTest {
protected:
    void TearDown() override { ::unlink(StateFile().c_str()); }

    static std::string StateFile() { return "/tmp/" + LabPrefix() + "-near.state"; }

    static std::vector<std::string> Keeping(std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"--state", StateFile()});
        return options;
    }

    static json Info(const std::string& target) {
        const CliRun run = Cli({"info", target, "--json"});
        EXPECT_EQ(run.status, 0) << run.output;
        return json::parse(run.output);
    }
};

TEST_F(CliSettingsInLab, APersistentAddressComesUpWhenTheCameraRestartsAndAScanShowsIt) {
    {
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

struct BitsCase {
    const char* name;
    const char* option;
    bool persistent, dhcp;
};

class ConfigurationBits : public CliSettingsInLab, public testing::WithParamInterface<BitsCase> {};

TEST_P(ConfigurationBits, AreSetAsAskedWithLinkLocalAlwaysOn) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    ASSERT_EQ(Cli({"config", "198.51.100.10", "--persistent", "198.51.100.20", "255.255.255.0"}).status, 0);
    const CliRun run = Cli({"config", "198.51.100.10", GetParam().option, "--json"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(json::parse(run.output)["outcome"], "done");
    const json current = Info("198.51.100.10")["ip_config_current"];
    EXPECT_EQ(current["persistent"], GetParam().persistent);
    EXPECT_EQ(current["dhcp"], GetParam().dhcp);
    EXPECT_EQ(current["link_local"], true);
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
    const json info = Info("198.51.100.10");
    EXPECT_EQ(info["persistent"]["ip"], "0.0.0.0");
    EXPECT_EQ(info["user_defined_name"]["value"], "");
}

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
    gvcp::RegisterClient next({kNear, gvcp::kGvcpPort, 250ms, 4});
    EXPECT_TRUE(gvcp::ControlSession(next).Held());
}

TEST_F(CliSettingsInLab, ControlIsGivenBackAfterCtrlC) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   Keeping({"--register-ack-delay", "150"}));
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    ChildProcess cli({VANTREL_CLI, "config", "198.51.100.10", "--persistent", "198.51.100.20",
                      "255.255.255.0"},
                     true, SIGINT);
    ASSERT_TRUE(near.Process().WaitForOutput("control 198.51.100.1:", 10s)) << near.Process().Output();
    EXPECT_EQ(cli.Stop(), 130) << cli.Output();
    EXPECT_NE(cli.Output().find("not stored: interrupted before the next write"), std::string::npos)
        << cli.Output();
    EXPECT_TRUE(near.Process().WaitForOutput("control nobody", 5s)) << near.Process().Output();
    EXPECT_EQ(Info("198.51.100.10")["ip_config_current"]["persistent"], false);
}

struct LostCase {
    const char* name;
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
    if (GetParam().status != 0) {
        EXPECT_EQ(run.output, "vantrel-cli: 198.51.100.10: no answer\n");
    }
}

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
    EXPECT_NE(RowOf(Cli({"scan"}).output, kNearMac).find("Line 3 / Cell 12"), std::string::npos);
}

TEST_F(CliSettingsInLab, ACameraOffEverySubnetIsGivenTheAddressFirstWhenAsked) {
    LabCamera off("off", "192.0.2.20/24", "02005E100002", "Kestrel Optics", "KX-OFF");
    ASSERT_TRUE(off.Ready()) << off.Process().Output();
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
    const CliRun run = Cli({"config", "198.51.100.40", "--persistent", "198.51.100.41", "255.255.255.0"}, true);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "198.51.100.40: stored persistent IP 198.51.100.41 mask 255.255.255.0 "
                          "gateway 0.0.0.0, read back; the camera uses it from its next start\n");
    const std::string shown = RunToEnd({"arv-tool-0.8", "-a", "198.51.100.40", "control", "R[0x064C]"});
    EXPECT_NE(shown.find("R[0x0000064c] = 0xc6336429"), std::string::npos) << shown;
}

}  // namespace
}  // namespace netlab

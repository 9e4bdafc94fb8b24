// info, config and name end to end against the device double's register map on loopback.
#include "gvcp/control_session.h"
#include "tests/cli/cli_fixture.h"
#include "cli/render_text.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace cli {
namespace {

using namespace std::chrono_literals;
using doubles::DeviceDoubleOptions;
using doubles::RegisterFeatures;
using nlohmann::json;

// Spelled with capitals and colons, as the command prints a MAC, so the same constant serves as a
// TARGET argument and as the expected JSON value.
constexpr const char* kDeviceMac = "00:1A:2B:3C:4D:5E";  // the double's own camera

// The double's camera at 127.0.0.1, inside the loopback interface's subnet.
DeviceDoubleOptions OnLoopback(RegisterFeatures features = {}) {
    // Every fixture here starts from these options. The `features` argument decides which
    // registers the double offers, and its default keeps the double's own set.
    DeviceDoubleOptions options;
    options.identity.ip = doubles::kLoopback;
    options.identity.mask = 0xFF000000;
    options.identity.gateway = 0;
    options.registerFeatures = features;
    return options;
}

class CameraCommands : public CliFixture {
protected:
    // The default argument lets TEST_F build the fixture without arguments, while
    // `WithoutFeatures` and `OffSubnet` pass a changed camera through the same constructor.
    explicit CameraCommands(DeviceDoubleOptions options = OnLoopback()) : CliFixture(std::move(options)) {}

    // Waits before it answers, because a datagram sent during the run may reach the double
    // slightly later. A test that expects false therefore spends up to 100 ms here.
    bool SentAny() const { return device_.WaitForReceived(1, 100ms); }
};

TEST_F(CameraCommands, InfoByAddressShowsWhatTheCameraSaysInTextAndTheSameInJson) {
    const Outcome text = Run({"info", "127.0.0.1"});
    EXPECT_EQ(text.status, ExitStatus::Done) << text.err;
    // The whole output is compared, so column widths and line order are part of the contract. An
    // empty name shows as "-", which differs from the "not supported" shown for a camera without
    // that register.
    EXPECT_EQ(text.out,
              "camera      00:1A:2B:3C:4D:5E at 127.0.0.1\n"
              "IP config   DHCP, link-local (offers: persistent, DHCP, link-local)\n"
              "current     127.0.0.1 mask 255.0.0.0 gateway 0.0.0.0\n"
              "persistent  0.0.0.0 mask 0.0.0.0 gateway 0.0.0.0\n"
              "link speed  1000 Mbit/s\n"
              "heartbeat   3000 ms\n"
              "name        -\n"
              "serial      SN-0001\n");

    // A second, separate run of the command. Output that is not valid JSON makes parse throw,
    // which fails the test.
    const json document = json::parse(Run({"info", "127.0.0.1", "--json"}).out);
    EXPECT_EQ(document["mac"], kDeviceMac) << "read from its registers";
    EXPECT_EQ(document["ip"], "127.0.0.1");
    EXPECT_EQ(document["ip_config_current"]["dhcp"], true);
    EXPECT_EQ(document["ip_config_options"]["persistent"], true);
    EXPECT_EQ(document["current"]["mask"], "255.0.0.0");
    EXPECT_EQ(document["link_speed_mbps"], 1000);
    EXPECT_EQ(document["heartbeat_timeout_ms"], 3000);
    EXPECT_EQ(document["serial_number"]["value"], "SN-0001");
    EXPECT_EQ(document["user_defined_name"]["supported"], true);
    // Empty because every register answered, so no value in the document is missing for want of a
    // reply.
    EXPECT_EQ(document["unread"].size(), 0u);
}

TEST_F(CameraCommands, InfoByMacFindsTheCameraByDiscoveryFirst) {
    // The MAC is given in lower case without separators here and with colons in the second run.
    // Both forms must lead to the same camera and come back in the colon form.
    const Outcome outcome = Run({"info", "001a2b3c4d5e", "--wait", "300"});
    EXPECT_EQ(outcome.status, ExitStatus::Done) << outcome.err;
    // The first line is exactly 43 characters: 12 for the label column, 17 for the MAC, 4 for " at
    // ", 9 for the address and 1 for the newline. On shorter output substr returns what there is,
    // so the comparison fails instead of throwing.
    EXPECT_EQ(outcome.out.substr(0, 43), "camera      00:1A:2B:3C:4D:5E at 127.0.0.1\n");
    EXPECT_EQ(json::parse(Run({"info", kDeviceMac, "--wait", "300", "--json"}).out)["mac"], kDeviceMac);
}

struct ModeCase {
    const char* name;
    std::vector<std::string> arguments;
    std::uint32_t stored;
    const char* line;
    const char* mode;
};

// WithParamInterface rather than TestWithParam, since CameraCommands already derives from
// testing::Test and a second Test base would make the fixture ambiguous.
class ConfigModes : public CameraCommands, public testing::WithParamInterface<ModeCase> {};

TEST_P(ConfigModes, AreStoredReadBackAndControlIsGivenBack) {
    std::vector<std::string> arguments{"config", "127.0.0.1"};
    // Both GetParam() calls return a reference to the same stored row, so the two iterators belong
    // to one vector.
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const Outcome text = Run(arguments);
    EXPECT_EQ(text.status, ExitStatus::Done) << text.err;
    EXPECT_EQ(text.out, std::string("00:1A:2B:3C:4D:5E at 127.0.0.1: stored ") + GetParam().line +
                            ", read back; the camera uses it from its next start\n");
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(device_.Stored().ipConfiguration, GetParam().stored);
    // No controller is left once the command returns. A command that kept control would lock out
    // the next application until the camera dropped it.
    EXPECT_FALSE(device_.Controller().has_value());

    // Repeats the command on a camera that already holds these values, so storing the same setting
    // twice must also end as done.
    arguments.push_back("--json");
    const json document = json::parse(Run(arguments).out);
    EXPECT_EQ(document["outcome"], "done");
    EXPECT_EQ(document["mode"], GetParam().mode);
    EXPECT_EQ(document["control_released"], true);
}

// The stored values are sums of bits: 0x4 is link-local, which stays set in each row, 0x1 adds
// persistent (0x5) and 0x2 adds DHCP (0x6).
INSTANTIATE_TEST_SUITE_P(
    Rows, ConfigModes,
    testing::Values(
        ModeCase{"Persistent", {"--persistent", "198.51.100.20", "255.255.255.0", "--gateway", "198.51.100.254"}, 0x5,
                 "persistent IP 198.51.100.20 mask 255.255.255.0 gateway 198.51.100.254", "persistent"},
        ModeCase{"Dhcp", {"--dhcp"}, 0x6, "DHCP (link-local as fallback)", "dhcp"},
        ModeCase{"LinkLocalOnly", {"--link-local-only"}, 0x4, "link-local only", "link_local_only"}),
    testsupport::CaseName{});

TEST_F(CameraCommands, ConfigPersistentStoresTheAddressWhichComesUpAfterARestart) {
    // ASSERT rather than EXPECT, because a restart shows nothing useful if the address was not
    // stored.
    ASSERT_EQ(Run({"config", kDeviceMac, "--persistent", "198.51.100.20", "255.255.255.0", "--wait", "300"}).status,
              ExitStatus::Done);
    EXPECT_EQ(device_.Stored().persistent, (doubles::IpConfiguration{0xC6336414, 0xFFFFFF00, 0}));
    device_.Restart();
    const json document = json::parse(Run({"info", "127.0.0.1", "--json"}).out);
    EXPECT_EQ(document["current"]["ip"], "198.51.100.20");
    EXPECT_EQ(document["ip_config_current"]["persistent"], true);
}

TEST_F(CameraCommands, ConfigPersistentFromAFileStoresEachCameraAndNamesTheLineOfEachFailure) {
    file_ = "MAC,Mask,IP,Gateway\n"
            "02:00:5E:10:00:09,255.255.255.0,198.51.100.21,\n"
            "00-1A-2B-3C-4D-5E,255.255.255.0,198.51.100.20,198.51.100.254\n";
    // `cameras.csv` is the one path the fixture's readFile answers, with the text in `file_`;
    // another path gives a "No such file or directory" error.
    const Outcome text = Run({"config", "--persistent", "--from", "cameras.csv", "--wait", "200"});
    // One failed camera makes the whole run NotDone, although the camera after it is still tried
    // and stored. The failure goes to stderr, the stored camera and the totals to stdout.
    EXPECT_EQ(text.status, ExitStatus::NotDone);
    EXPECT_EQ(text.err, "vantrel-cli: line 2: no camera with MAC 02:00:5E:10:00:09 answered within 200 ms\n");
    EXPECT_EQ(text.out,
              "line 3: 00:1A:2B:3C:4D:5E at 127.0.0.1: stored persistent IP 198.51.100.20 mask "
              "255.255.255.0 gateway 198.51.100.254, read back; the camera uses it from its next start\n"
              "1 stored, 1 not stored, 0 not started, of 2 cameras\n");
    // The last value is the gateway from the file: 0xC63364FE ends in FE = 254, so 198.51.100.254.
    EXPECT_EQ(device_.Stored().persistent, (doubles::IpConfiguration{0xC6336414, 0xFFFFFF00, 0xC63364FE}));
    EXPECT_FALSE(device_.Controller().has_value());

    const json document = json::parse(Run({"config", "--persistent", "--from", "cameras.csv", "--wait", "200", "--json"}).out);
    EXPECT_EQ(document["summary"], json::parse(R"({"stored": 1, "not_stored": 1, "not_started": 0})"));
    EXPECT_EQ(document["cameras"][0]["line"], 2);
    EXPECT_EQ(document["cameras"][0]["exit_status"], 1);
    EXPECT_EQ(document["cameras"][0]["result"]["error"], "not_done");
    EXPECT_EQ(document["cameras"][1]["result"]["outcome"], "done");
    EXPECT_EQ(document["cameras"][1]["result"]["persistent"]["ip"], "198.51.100.20");
}

// The stop condition reads the double's state instead of counting calls, so it turns true between
// the two cameras. The address alone would not do: it becomes non-zero while the command still
// holds control and may have more to write, and the stop would land in the middle of the first
// camera.
TEST_F(CameraCommands, ACtrlCStopsConfigFromAFileBeforeTheNextCamera) {
    // Asked once the first camera's address is stored and control is given back.
    stopRequested_ = [this] { return device_.Stored().persistent.ip != 0 && !device_.Controller(); };
    // The double's own camera must come first here. The second MAC belongs to no device, yet it
    // has to be reported as "not started" and not as unanswered, which shows that it was not
    // tried.
    file_ = "mac,ip,mask\n00:1A:2B:3C:4D:5E,198.51.100.20,255.255.255.0\n02:00:5E:10:00:09,198.51.100.21,255.255.255.0\n";
    const Outcome outcome = Run({"config", "--persistent", "--from", "cameras.csv", "--wait", "200"});
    EXPECT_EQ(outcome.status, ExitStatus::Interrupted) << outcome.err;
    EXPECT_EQ(outcome.out,
              "line 2: 00:1A:2B:3C:4D:5E at 127.0.0.1: stored persistent IP 198.51.100.20 mask "
              "255.255.255.0 gateway 0.0.0.0, read back; the camera uses it from its next start\n"
              "line 3: 02:00:5E:10:00:09: not started\n"
              "stopped by Ctrl+C: 1 stored, 0 not stored, 1 not started, of 2 cameras\n");
    EXPECT_EQ(device_.Stored().persistent, (doubles::IpConfiguration{0xC6336414, 0xFFFFFF00, 0}));
}

TEST_F(CameraCommands, AnotherApplicationInControlIsSaidAndNothingChanges) {
    // A second client with the same 100 ms window and 3 tries as the fixture gives the command's
    // own client. `holder` must stay in scope until the last Run, since it is what keeps the
    // camera taken.
    gvcp::RegisterClient other({device_.Address(), device_.Port(), 100ms, 3});
    gvcp::ControlSession holder(other);
    ASSERT_TRUE(holder.Held());
    // Taken after control was gained, so the comparison at the end covers just what the two
    // refused commands did.
    const auto before = device_.Stored();
    const Outcome outcome = Run({"config", "127.0.0.1", "--dhcp"});
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
    // The refusal is the command's result and goes to stdout, while stderr stays empty. A camera
    // that cannot be found or reached is reported on stderr instead.
    EXPECT_EQ(outcome.out, "00:1A:2B:3C:4D:5E at 127.0.0.1: DHCP (link-local as fallback) not stored: another application "
                           "controls the camera; nothing was changed\n");
    EXPECT_EQ(outcome.err, "");
    const json name = json::parse(Run({"name", "127.0.0.1", "Cell 7", "--json"}).out);
    EXPECT_EQ(name["outcome"], "held_by_another_application");
    EXPECT_EQ(name["command"]["status"]["name"], "GEV_STATUS_ACCESS_DENIED");
    // null is a third state beside true and false: there was no control to give back, so neither
    // of the others would be correct.
    EXPECT_EQ(name["control_released"], nullptr) << "control was never held";
    EXPECT_EQ(device_.Stored(), before);
}

TEST_F(CameraCommands, ACtrlCBeforeTheFirstCommandSendsNothingAndExits130) {
    // True from the first time it is asked. The target is an address, so no discovery is needed
    // and the stop takes effect before the first datagram.
    stopRequested_ = [] { return true; };
    const Outcome outcome = Run({"config", "127.0.0.1", "--persistent", "198.51.100.20", "255.255.255.0"});
    EXPECT_EQ(outcome.status, ExitStatus::Interrupted);
    EXPECT_EQ(outcome.err, "vantrel-cli: interrupted before anything was sent to 127.0.0.1\n");
    EXPECT_FALSE(SentAny());
}

TEST_F(CameraCommands, ACtrlCDuringTheLookUpEndsItAndSendsNothingToTheCamera) {
    stopRequested_ = [] { return true; };
    // A MAC target needs a discovery, so one datagram does go out although the stop is already
    // requested. The 30 s wait is far longer than the test should take, so the look-up has to ask
    // for the stop while it listens.
    const Outcome outcome = Run({"config", kDeviceMac, "--dhcp", "--wait", "30000"});
    EXPECT_EQ(outcome.status, ExitStatus::Interrupted);
    EXPECT_EQ(outcome.err, "vantrel-cli: interrupted while looking for the camera; nothing was sent to it\n");
    // Lets the discovery arrive before the count is taken; otherwise the size could be read as 0.
    ASSERT_TRUE(device_.WaitForReceived(1, 1s));
    EXPECT_EQ(device_.Received().size(), 1u) << "the discovery alone";
}

TEST_F(CameraCommands, NameIsStoredZeroPaddedAndReadBack) {
    // This name fills all 16 bytes a camera keeps. The shorter one stored next must overwrite the
    // rest with zeros; writing its six characters alone would leave "Cell 7 / Cell 12".
    const Outcome outcome = Run({"name", "127.0.0.1", "Line 3 / Cell 12"});
    EXPECT_EQ(outcome.status, ExitStatus::Done) << outcome.err;
    EXPECT_EQ(outcome.out, "00:1A:2B:3C:4D:5E at 127.0.0.1: name \"Line 3 / Cell 12\" stored, read back\n");
    ASSERT_EQ(Run({"name", "127.0.0.1", "Cell 7"}).status, ExitStatus::Done);
    EXPECT_EQ(device_.Stored().userDefinedName, (doubles::UserName{'C', 'e', 'l', 'l', ' ', '7'}));
    EXPECT_EQ(json::parse(Run({"info", "127.0.0.1", "--json"}).out)["user_defined_name"]["value"], "Cell 7");
}

TEST_F(CameraCommands, ACameraThatDoesNotAnswerIsSaidToBeSo) {
    const Outcome outcome = Run({"info", "127.0.0.3"});
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
    EXPECT_EQ(outcome.err, "vantrel-cli: 127.0.0.3: no answer\n");
}

// The double's identity with another MAC and the same IP address, as a second device on that
// address would announce itself.
doubles::DeviceIdentity Showing(std::array<std::uint8_t, 6> mac) {
    doubles::DeviceIdentity identity = OnLoopback().identity;
    identity.mac = mac;
    return identity;
}

// `discovery` is what the double answers to a look-up, which may differ from what its registers
// say. `refusal` is the stderr line without its program prefix.
struct WrongCameraCase {
    const char* name;
    std::vector<doubles::PlannedAnswer> discovery;
    const char* target;
    const char* refusal;
};

class WrongCamera : public CameraCommands, public testing::WithParamInterface<WrongCameraCase> {};

TEST_P(WrongCamera, IsRefusedBeforeAnythingIsWritten) {
    device_.SetPlan(GetParam().discovery);
    // The vector type is spelled out on each element because nested braces alone give the
    // range-for nothing to deduce a type from. info is included although it writes nothing:
    // showing the wrong camera's data is refused too.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"config", GetParam().target, "--link-local-only", "--wait", "300"},
          std::vector<std::string>{"name", GetParam().target, "Cell 7", "--wait", "300"},
          std::vector<std::string>{"info", GetParam().target, "--wait", "300"}}) {
        const Outcome outcome = Run(command);
        EXPECT_EQ(outcome.status, ExitStatus::NotDone) << command[0];
        EXPECT_EQ(outcome.err, std::string("vantrel-cli: ") + GetParam().refusal + "\n") << command[0];
        EXPECT_EQ(outcome.out, "") << command[0];
    }
    // Reads are allowed, since the second row can only be detected by reading the MAC from the
    // registers. Taking control is itself a register write, so this also shows that control was
    // not requested.
    for (const doubles::ReceivedCommand& command : device_.Received()) {
        EXPECT_NE(gvcp::ReadCode(command.bytes, gvcp::kCommandOffset), gvcp::MessageCode::WriteRegisterCommand);
        EXPECT_NE(gvcp::ReadCode(command.bytes, gvcp::kCommandOffset), gvcp::MessageCode::WriteMemoryCommand);
    }
    EXPECT_EQ(device_.Stored(), doubles::StoredConfiguration{});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WrongCamera,
    testing::Values(
        WrongCameraCase{"TwoDevicesAnswerAtItsAddress",
                        {doubles::PlannedAnswer{},
                         doubles::PlannedAnswer{}.Showing(Showing({0x02, 0, 0, 0, 0, 0x77}))},
                        kDeviceMac,
                        "two devices answer at 127.0.0.1 (00:1A:2B:3C:4D:5E, 02:00:00:00:00:77): give "
                        "each its own address first: vantrel-cli set MAC IP MASK"},
        WrongCameraCase{"ItsAddressLeadsToAnotherDevice",
                        {doubles::PlannedAnswer{}.Showing(Showing({0x02, 0, 0, 0, 0, 0x66}))},
                        "02:00:00:00:00:66",
                        "the device answering at 127.0.0.1 is 00:1A:2B:3C:4D:5E, not 02:00:00:00:00:66: "
                        "two devices may share the address; give each its own address first: "
                        "vantrel-cli set MAC IP MASK; nothing was written"}),
    testsupport::CaseName{});

TEST_F(CameraCommands, InfoWhoseEveryReadIsRefusedExitsOne) {
    gvcp::RegisterClient other({device_.Address(), device_.Port(), 100ms, 3});
    // The exclusive bit is what matters: under GigE Vision, control alone still lets other
    // applications read, while exclusive access refuses their reads as well. The camera does
    // answer here, but with nothing info can show.
    ASSERT_TRUE(other.WriteRegister(gvcp::bootstrap::kControlChannelPrivilege,
                                    gvcp::bootstrap::kPrivilegeControl | gvcp::bootstrap::kPrivilegeExclusive)
                    .Done());
    const Outcome outcome = Run({"info", "127.0.0.1"});
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
}

// `left` lists the pieces the command touched and what the camera holds of each. `readBack` adds
// ", read back" to the sentence and `abandoned` adds the note on the second Ctrl+C.
struct WordingCase {
    const char* name;
    std::vector<gvcp::PieceLeft> left;
    bool readBack, abandoned;
    const char* text;
};

// Needs no device: UnfinishedText is called directly with hand-made outcomes, including ones that
// are hard to provoke over a socket.
class UnfinishedWording : public testing::TestWithParam<WordingCase> {};

TEST_P(UnfinishedWording, SaysWhatTheCameraNowHolds) {
    gvcp::SettingOutcome outcome;
    // The same kind for every row, so the phrase "interrupted before the next write" stays fixed
    // and just the account of the pieces varies.
    outcome.kind = gvcp::SettingOutcome::Kind::Interrupted;
    outcome.left = GetParam().left;
    outcome.readBack = GetParam().readBack;
    outcome.abandoned = GetParam().abandoned;
    // The caller supplies the names, so the wording code does not have to know the registers. The
    // flag is set for the one name that is plural, "the configuration bits".
    const auto piece = [](gvcp::RegisterAddress address) {
        return address == gvcp::bootstrap::kPersistentIpAddress   ? PieceName{"persistent IP 192.0.2.114"}
               : address == gvcp::bootstrap::kPersistentSubnetMask ? PieceName{"mask"}
                                                                    : PieceName{"the configuration bits", true};
    };
    EXPECT_EQ(UnfinishedText(outcome, piece), GetParam().text);
}

constexpr gvcp::RegisterAddress kIp = gvcp::bootstrap::kPersistentIpAddress;
constexpr gvcp::RegisterAddress kMaskRegister = gvcp::bootstrap::kPersistentSubnetMask;
constexpr gvcp::RegisterAddress kBits = gvcp::bootstrap::kNetworkInterfaceConfiguration;

// An empty list means nothing was written, while a list with all pieces at Before means they were
// written and put back. A mix of Written and Before gives "partly stored": the IP and mask are
// joined as "are in the camera" and the bits follow as "are not". Unknown must not be worded as
// stored or as not stored.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnfinishedWording,
    testing::Values(
        WordingCase{"NothingWritten", {}, false, false, "not stored: interrupted before the next write"},
        WordingCase{"PutBack", {{kIp, gvcp::Held::Before}, {kMaskRegister, gvcp::Held::Before}}, false, false,
                    "not stored: interrupted before the next write; what it had written is put back"},
        WordingCase{"PartlyStored",
                    {{kIp, gvcp::Held::Written}, {kMaskRegister, gvcp::Held::Written}, {kBits, gvcp::Held::Before}},
                    false, true,
                    "partly stored: interrupted before the next write; persistent IP 192.0.2.114 and mask "
                    "are in the camera, the configuration bits are not; left so on a second Ctrl+C"},
        WordingCase{"Unanswered", {{kIp, gvcp::Held::Unknown}, {kMaskRegister, gvcp::Held::Unknown}}, true, false,
                    "state unknown: interrupted before the next write; persistent IP 192.0.2.114 and mask: "
                    "state unknown (no acknowledge), read back"},
        WordingCase{"NeitherValue", {{kBits, gvcp::Held::Other}}, true, false,
                    "not stored: interrupted before the next write; the configuration bits: neither "
                    "the old value nor the new, read back"}),
    testsupport::CaseName{});

class WithoutFeatures : public CameraCommands {
protected:
    // Static because it runs in the constructor's initializer list, before the base class and its
    // double exist.
    static RegisterFeatures Lacking() {
        RegisterFeatures features;
        // Just the link-local bit, the same 0x4 that --link-local-only stores, so persistent and
        // DHCP are both missing from the capability.
        features.ipCapability = 0x4;
        features.userDefinedName = false;
        return features;
    }
    WithoutFeatures() : CameraCommands(OnLoopback(Lacking())) {}
};

TEST_F(WithoutFeatures, WhatTheCameraCannotDoIsRefusedFromItsCapabilityAndNothingChanges) {
    const Outcome config = Run({"config", "127.0.0.1", "--persistent", "198.51.100.20", "255.255.255.0"});
    EXPECT_EQ(config.status, ExitStatus::NotDone);
    EXPECT_EQ(config.out, "00:1A:2B:3C:4D:5E at 127.0.0.1: persistent IP 198.51.100.20 mask 255.255.255.0 gateway 0.0.0.0 not "
                          "stored: the camera does not support it (its capability register reads "
                          "0x0004); nothing was changed\n");
    const Outcome dhcp = Run({"config", "127.0.0.1", "--dhcp", "--json"});
    EXPECT_EQ(json::parse(dhcp.out)["outcome"], "unsupported");
    EXPECT_EQ(Run({"name", "127.0.0.1", "Cell 7"}).status, ExitStatus::NotDone);
    // The one mode the capability does offer still succeeds, so the refusal depends on the mode
    // asked for and not on the camera as a whole.
    EXPECT_EQ(Run({"config", "127.0.0.1", "--link-local-only"}).status, ExitStatus::Done);
    EXPECT_EQ(Run({"info", "127.0.0.1"}).out.find("name        not supported\n") != std::string::npos, true);
}

class OffSubnet : public CameraCommands {
protected:
    // The address is only what the camera claims to have. The double still listens on loopback, so
    // discovery finds it there and reports 10.0.0.5.
    static DeviceDoubleOptions Elsewhere() {
        DeviceDoubleOptions options = OnLoopback();
        options.identity.ip = 0x0A000005;  // 10.0.0.5, in no subnet of the host
        return options;
    }
    OffSubnet() : CameraCommands(Elsewhere()) {}
};

TEST_F(OffSubnet, IsSaidToBeUnreachableWithTheWayToReachIt) {
    const Outcome config = Run({"config", kDeviceMac, "--persistent", "198.51.100.20", "255.255.255.0", "--wait", "300"});
    EXPECT_EQ(config.status, ExitStatus::NotDone);
    EXPECT_EQ(config.err, "vantrel-cli: 00:1A:2B:3C:4D:5E at 10.0.0.5 is not reachable: its address is in "
                          "the subnet of no interface (eth7 198.51.100.1/24); give it an address there "
                          "first: vantrel-cli set 00:1A:2B:3C:4D:5E IP MASK, or run config again with "
                          "--set-first\n");
    // Refused from the address alone, without a discovery, so no MAC is known and the advice says
    // "set MAC IP MASK". The single datagram counted below therefore comes from the config run.
    const Outcome byAddress = Run({"info", "10.0.0.5"});
    EXPECT_EQ(byAddress.status, ExitStatus::NotDone);
    EXPECT_EQ(byAddress.err, "vantrel-cli: 10.0.0.5 is not in the subnet of any interface (eth7 "
                             "198.51.100.1/24); give the camera an address there first: vantrel-cli "
                             "set MAC IP MASK\n");
    // Only the discovery went out.
    ASSERT_EQ(device_.Received().size(), 1u);
    // Eight bytes are a bare GVCP header without payload, which is the whole of a discovery
    // command. A register read or write would be longer.
    EXPECT_EQ(device_.Received()[0].bytes.size(), 8u);
}

TEST_F(OffSubnet, SetFirstNeedsThePersistentAddressInTheSubnetTheCameraAnswersOn) {
    const Outcome outcome = Run({"config", kDeviceMac, "--persistent", "192.0.2.7", "255.255.255.0",
                                 "--set-first", "--wait", "300"});
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
    EXPECT_EQ(outcome.err, "vantrel-cli: --set-first: 192.0.2.7 is not in the subnet of an interface "
                           "00:1A:2B:3C:4D:5E at 10.0.0.5 answers on (lo 127.0.0.1/8); give it "
                           "an address there first: vantrel-cli set 00:1A:2B:3C:4D:5E IP MASK\n");
    EXPECT_EQ(device_.Received().size(), 1u) << "the discovery alone";
}

// `message` is the complete stderr line apart from the program prefix and the newline.
struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

class CameraBadInput : public CameraCommands, public testing::WithParamInterface<BadInputCase> {};

TEST_P(CameraBadInput, IsOneLineNamingTheValueExitTwoAndNothingSent) {
    // The fixture's Run expects ParseCommandLine to accept the arguments, so these refusals must
    // come from running the request. A row that the parser itself rejects would fail there.
    const Outcome outcome = Run(GetParam().arguments);
    EXPECT_EQ(outcome.status, ExitStatus::BadInput);
    EXPECT_EQ(outcome.err, std::string("vantrel-cli: ") + GetParam().message + "\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(SentAny());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CameraBadInput,
    testing::Values(
        BadInputCase{"TargetNeitherMacNorAddress", {"info", "camera-1"},
                     "TARGET \"camera-1\" is neither a MAC (twelve hexadecimal digits) nor a dotted IPv4 address"},
        BadInputCase{"TargetBroadcast", {"info", "255.255.255.255"},
                     "TARGET 255.255.255.255 is not the address of one camera"},
        BadInputCase{"TargetMulticastMac", {"name", "01:00:5E:00:00:01", "x"},
                     "MAC 01:00:5E:00:00:01 is a multicast address, which names no camera"},
        BadInputCase{"NoMode", {"config", "127.0.0.1"},
                     "config needs one of --persistent IP MASK, --dhcp or --link-local-only"},
        BadInputCase{"TwoModes", {"config", "127.0.0.1", "--dhcp", "--link-local-only"},
                     "config needs one of --persistent IP MASK, --dhcp or --link-local-only"},
        BadInputCase{"GatewayWithoutPersistent", {"config", "127.0.0.1", "--dhcp", "--gateway", "198.51.100.254"},
                     "--gateway goes with --persistent"},
        BadInputCase{"SetFirstWithoutPersistent", {"config", "127.0.0.1", "--dhcp", "--set-first"},
                     "--set-first goes with --persistent, whose address the camera takes at once; "
                     "otherwise give it an address with vantrel-cli set"},
        BadInputCase{"PersistentNetworkAddress", {"config", "127.0.0.1", "--persistent", "192.168.0.0", "255.255.255.0"},
                     "IP 192.168.0.0 is the network address of 192.168.0.0/24"},
        BadInputCase{"PersistentMaskWithHoles", {"config", "127.0.0.1", "--persistent", "192.168.0.7", "255.0.255.0"},
                     "mask 255.0.255.0 is not contiguous ones followed by zeros"},
        BadInputCase{"PersistentGatewayOutside", {"config", "127.0.0.1", "--persistent", "192.168.0.7", "255.255.255.0", "--gateway", "10.0.0.1"},
                     "gateway 10.0.0.1 is outside the subnet 192.168.0.0/24"},
        BadInputCase{"NameTooLong", {"name", "127.0.0.1", "Line 3 / Cell 123"},
                     "NAME \"Line 3 / Cell 123\" is 17 bytes; a camera keeps at most 16"},
        BadInputCase{"NameNotAscii", {"name", "127.0.0.1", "Zelle \xC3\xA4"},
                     "NAME \"Zelle \xC3\xA4\" holds a character that is not printable ASCII (space to '~')"},
        BadInputCase{"NameControlCharacter", {"name", "127.0.0.1", "Cell\t7"},
                     "NAME \"Cell?7\" holds a character that is not printable ASCII (space to '~')"},
        BadInputCase{"BadWait", {"info", kDeviceMac, "--wait", "0"},
                     "--wait \"0\" is not a whole number of milliseconds from 1 to 60000"}),
    testsupport::CaseName{});

}  // namespace
}  // namespace cli

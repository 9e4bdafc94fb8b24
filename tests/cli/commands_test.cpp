// The commands run end to end against device doubles on loopback: the "broadcast" goes to
// 127.0.0.1, where a double answers for one or several cameras.
#include "cli/commands.h"

#include "cli/command_line.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace cli {
namespace {

using namespace std::chrono_literals;
using doubles::AnswerKind;
using doubles::DeviceIdentity;
using doubles::PlannedAnswer;
using nlohmann::json;

constexpr const char* kDeviceMac = "00:1A:2B:3C:4D:5E";  // the double's own camera

DeviceIdentity Camera(std::uint8_t macLast, platform::Ipv4Value ip) {
    DeviceIdentity identity;
    identity.mac = {0x02, 0x00, 0x5E, 0x10, 0x00, macLast};
    identity.ip = ip;
    identity.mask = 0xFF000000;
    identity.gateway = 0;
    identity.userDefinedName = "cell-" + std::to_string(macLast);
    return identity;
}

struct Outcome {
    ExitStatus status;
    std::string out;
    std::string err;
};

class Commands : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    Outcome Run(const std::vector<std::string>& arguments) {
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_TRUE(line.request.has_value()) << line.error;
        if (!line.request) {
            return Outcome{line.status, line.output, line.error};
        }
        Environment environment;
        environment.channel.destinationPort = device_.Port();
        environment.channel.broadcastAddress = doubles::kLoopback;
        environment.queryInterfaces = [] {
            return platform::Ipv4InterfaceQuery{
                {{"lo", ::if_nametoindex("lo"), 0x7F000001, 0xFF000000, true, true, false},
                 {"eth7", 4242, 0xC6336401, 0xFFFFFF00, true, false, true}},
                {}};
        };
        environment.readFile = [this](const std::string& path) {
            return path == "cameras.csv" ? FileText{file_, {}} : FileText{std::nullopt, "No such file or directory"};
        };
        std::ostringstream out;
        std::ostringstream err;
        const ExitStatus status = cli::Run(*line.request, environment, out, err);
        return Outcome{status, out.str(), err.str()};
    }

    doubles::GvcpDeviceDouble device_;
    std::string file_;
};

TEST_F(Commands, ScanListsEveryCameraOnceWithItsMarksInTextAndTheSameInJson) {
    device_.SetPlan({PlannedAnswer().Showing(Camera(2, 0x7F000014)), PlannedAnswer(AnswerKind::Junk),
                     PlannedAnswer().Showing(Camera(1, 0x7F00000A)),
                     PlannedAnswer().FromOtherAddress().Showing(Camera(3, 0x0A000005)),
                     PlannedAnswer().Showing(Camera(4, 0x7F000014)),
                     PlannedAnswer().Showing(Camera(1, 0x7F00000A))});
    const Outcome text = Run({"scan", "--wait", "300"});
    EXPECT_EQ(text.status, ExitStatus::Done);
    EXPECT_EQ(text.err, "");
    std::istringstream lines(text.out);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) {
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 6u) << text.out;
    EXPECT_EQ(rows[0].substr(0, 14), "INTERFACE  MAC");
    EXPECT_NE(rows[1].find("02:00:5E:10:00:03  10.0.0.5"), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find("OFF-SUBNET"), std::string::npos);
    EXPECT_NE(rows[2].find("02:00:5E:10:00:01  127.0.0.10"), std::string::npos) << rows[2];
    EXPECT_NE(rows[2].find("persistent, link-local  Kestrel Optics  KX-200  1.0      SN-0001  cell-1  -"),
              std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find("02:00:5E:10:00:02  127.0.0.20"), std::string::npos);
    EXPECT_NE(rows[3].find("DUPLICATE-IP"), std::string::npos);
    EXPECT_NE(rows[4].find("02:00:5E:10:00:04  127.0.0.20"), std::string::npos);
    EXPECT_EQ(rows[5], "4 cameras; OFF-SUBNET: 1 not reachable from the subnet of the interface it "
                       "answered on; DUPLICATE-IP: 2 sharing an address");

    const Outcome asJson = Run({"scan", "--wait", "300", "--json"});
    EXPECT_EQ(asJson.status, ExitStatus::Done);
    const json document = json::parse(asJson.out);
    ASSERT_EQ(document["cameras"].size(), 4u);
    EXPECT_EQ(document["count"], 4);
    const json& first = document["cameras"][0];
    EXPECT_EQ(first["mac"], "02:00:5E:10:00:03");
    EXPECT_EQ(first["ip"], "10.0.0.5");
    EXPECT_EQ(first["off_subnet"], true);
    EXPECT_EQ(first["interfaces"][0]["name"], "lo");
    EXPECT_EQ(first["interfaces"][0]["in_subnet"], false);
    const json& second = document["cameras"][1];
    EXPECT_EQ(second["mask"], "255.0.0.0");
    EXPECT_EQ(second["gateway"], "0.0.0.0");
    EXPECT_EQ(second["manufacturer"], "Kestrel Optics");
    EXPECT_EQ(second["device_version"], "1.0");
    EXPECT_EQ(second["serial_number"], "SN-0001");
    EXPECT_EQ(second["user_defined_name"], "cell-1");
    EXPECT_EQ(second["ip_config_current"]["persistent"], true);
    EXPECT_EQ(second["ip_config_current"]["dhcp"], false);
    EXPECT_EQ(document["cameras"][2]["duplicate_ip"], true);
    EXPECT_EQ(device_.Received().size(), 2u);
}

TEST_F(Commands, ScanWithoutAnswerSaysSoAndExitsOne) {
    device_.SetPlan({});
    const Outcome outcome = Run({"scan", "--wait", "50"});
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
    EXPECT_EQ(outcome.out, "no camera answered within 50 ms\n");
    EXPECT_EQ(json::parse(Run({"scan", "--wait", "50", "--json"}).out)["cameras"].size(), 0u);
}

TEST_F(Commands, ScanUnicastAsksOnlyTheTarget) {
    const Outcome outcome = Run({"scan", "--unicast", "127.0.0.1", "--wait", "100", "--json"});
    EXPECT_EQ(outcome.status, ExitStatus::Done);
    EXPECT_EQ(json::parse(outcome.out)["cameras"][0]["mac"], kDeviceMac);
}

struct SetCase {
    const char* name;
    std::vector<PlannedAnswer> plan;
    ExitStatus status;
    const char* line;
    const char* outcome;
    friend void PrintTo(const SetCase& row, std::ostream* out) { *out << row.name; }
};

class SetAgainstDevice : public Commands, public testing::WithParamInterface<SetCase> {};

TEST_P(SetAgainstDevice, SendsTheCommandAndReportsTheAcknowledge) {
    device_.SetPlan(GetParam().plan);
    const Outcome text = Run({"set", "001a2b3c4d5e", "192.168.0.77", "255.255.255.0", "--gateway",
                              "192.168.0.1", "--wait", "300"});
    EXPECT_EQ(text.status, GetParam().status);
    EXPECT_EQ(text.out, std::string(GetParam().line) + "\n");

    ASSERT_TRUE(device_.WaitForReceived(1, 10s));
    const doubles::Bytes sent = device_.Received()[0].bytes;
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(doubles::Bytes(sent.begin() + 10, sent.begin() + 16),
              (doubles::Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 28, sent.begin() + 32), (doubles::Bytes{192, 168, 0, 77}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 44, sent.begin() + 48), (doubles::Bytes{255, 255, 255, 0}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 60, sent.begin() + 64), (doubles::Bytes{192, 168, 0, 1}));

    const json document =
        json::parse(Run({"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300", "--json"}).out);
    EXPECT_EQ(document["cameras"][0]["outcome"], GetParam().outcome);
    EXPECT_EQ(document["cameras"][0]["mac"], kDeviceMac);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SetAgainstDevice,
    testing::Values(
        SetCase{"Done", {PlannedAnswer()}, ExitStatus::Done,
                "00:1A:2B:3C:4D:5E: done, now 192.168.0.77 mask 255.255.255.0 gateway 192.168.0.1", "done"},
        SetCase{"RefusedWithTheStatusByName", {PlannedAnswer(AnswerKind::Junk), PlannedAnswer(AnswerKind::ErrorStatus)},
                ExitStatus::NotDone,
                "00:1A:2B:3C:4D:5E: refused 192.168.0.77 mask 255.255.255.0 gateway 192.168.0.1, "
                "status 0x8006 GEV_STATUS_ACCESS_DENIED",
                "refused"},
        SetCase{"NoAnswer", {PlannedAnswer(AnswerKind::WrongAckId)}, ExitStatus::NotDone,
                "00:1A:2B:3C:4D:5E: no answer within 300 ms", "no_answer"}),
    testsupport::CaseName());

TEST_F(Commands, SetFromAFileAddressesEachCameraAndSumsUp) {
    file_ = "mac,ip,mask,gateway\n"
            "02:00:5E:10:00:09,192.168.0.79,255.255.255.0\n"
            "00-1A-2B-3C-4D-5E,192.168.0.78,255.255.255.0,192.168.0.1\n";
    const Outcome outcome = Run({"set", "--from", "cameras.csv", "--wait", "200"});
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
    EXPECT_EQ(outcome.out,
              "line 2: 02:00:5E:10:00:09: no answer within 200 ms\n"
              "line 3: 00:1A:2B:3C:4D:5E: done, now 192.168.0.78 mask 255.255.255.0 gateway 192.168.0.1\n"
              "1 done, 0 refused, 1 without answer, 0 not sent, of 2 cameras\n");
    EXPECT_EQ(device_.Received().size(), 2u);

    file_ = "mac,ip,mask\n00:1A:2B:3C:4D:5E,192.168.0.78,255.255.255.0\n";
    const json document = json::parse(Run({"set", "--from", "cameras.csv", "--json"}).out);
    EXPECT_EQ(document["summary"]["done"], 1);
    EXPECT_EQ(document["cameras"][0]["line"], 2);
}

TEST_F(Commands, ResetSendsAddressZeroAndDoesNotWait) {
    device_.SetPlan({PlannedAnswer(AnswerKind::Good, 50ms)});
    const Outcome outcome = Run({"reset", "001A2B3C4D5E"});
    EXPECT_EQ(outcome.status, ExitStatus::Done);
    EXPECT_EQ(outcome.out, "00:1A:2B:3C:4D:5E: reset sent (address 0.0.0.0); the camera restarts its "
                           "own IP configuration, and no answer is awaited\n");
    ASSERT_TRUE(device_.WaitForReceived(1, 10s));
    const doubles::Bytes sent = device_.Received()[0].bytes;
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(doubles::Bytes(sent.begin() + 16, sent.end()), doubles::Bytes(48, 0));
    EXPECT_EQ(json::parse(Run({"reset", kDeviceMac, "--json"}).out)["answer_awaited"], false);
}

struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
    friend void PrintTo(const BadInputCase& row, std::ostream* out) { *out << row.name; }
};

class BadInput : public Commands, public testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, IsOneLineNamingTheValueExitTwoAndNothingSent) {
    file_ = "mac,ip,mask\n02005E100001,192.168.0.0,255.255.255.0\n02005E10000G,192.168.0.5,255.255.255.0\n";
    const Outcome outcome = Run(GetParam().arguments);
    EXPECT_EQ(outcome.status, ExitStatus::BadInput);
    EXPECT_EQ(outcome.err, std::string(GetParam().message));
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(device_.WaitForReceived(1, 100ms));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadInput,
    testing::Values(
        BadInputCase{"MalformedMac", {"set", "00:1A:2B:3C:4D", "192.168.0.7", "255.255.255.0"},
                     "vantrel-cli: MAC \"00:1A:2B:3C:4D\" is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')\n"},
        BadInputCase{"MaskWithHoles", {"set", kDeviceMac, "192.168.0.7", "255.255.0.255"},
                     "vantrel-cli: mask 255.255.0.255 is not contiguous ones followed by zeros\n"},
        BadInputCase{"GatewayOutside", {"set", kDeviceMac, "192.168.0.7", "255.255.255.0", "--gateway", "10.0.0.1"},
                     "vantrel-cli: gateway 10.0.0.1 is outside the subnet 192.168.0.0/24\n"},
        BadInputCase{"UnknownInterface", {"set", kDeviceMac, "192.168.0.7", "255.255.255.0", "--interface", "eth9"},
                     "vantrel-cli: no IPv4 interface \"eth9\" (see vantrel-cli interfaces)\n"},
        BadInputCase{"BadWait", {"set", kDeviceMac, "192.168.0.7", "255.255.255.0", "--wait", "soon"},
                     "vantrel-cli: --wait \"soon\" is not a whole number of milliseconds from 1 to 60000\n"},
        BadInputCase{"FileAndPositionals", {"set", kDeviceMac, "192.168.0.7", "255.255.255.0", "--from", "cameras.csv"},
                     "vantrel-cli: give MAC IP MASK [--gateway GW] or --from FILE, not both\n"},
        BadInputCase{"MissingMask", {"set", kDeviceMac, "192.168.0.7"}, "vantrel-cli: set needs MAC IP MASK, or --from FILE\n"},
        BadInputCase{"BadFile", {"set", "--from", "cameras.csv"},
                     "vantrel-cli: cameras.csv:2: IP 192.168.0.0 is the network address of 192.168.0.0/24\n"
                     "vantrel-cli: cameras.csv:3: MAC \"02005E10000G\" is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')\n"},
        BadInputCase{"MissingFile", {"set", "--from", "other.csv"},
                     "vantrel-cli: cannot read other.csv: No such file or directory\n"},
        BadInputCase{"ResetMulticastMac", {"reset", "01:00:5E:00:00:01"},
                     "vantrel-cli: MAC 01:00:5E:00:00:01 is a multicast address, which names no camera\n"},
        BadInputCase{"ScanUnicastZero", {"scan", "--unicast", "0.0.0.0"},
                     "vantrel-cli: --unicast 0.0.0.0 is not the address of one camera\n"},
        BadInputCase{"ScanInterfaceThatCannotBroadcast", {"scan", "--interface", "lo"},
                     "vantrel-cli: interface \"lo\" is not up or cannot broadcast\n"},
        BadInputCase{"ScanUnicastAndInterface", {"scan", "--unicast", "127.0.0.1", "--interface", "eth7"},
                     "vantrel-cli: --unicast asks one address, --interface broadcasts: give one\n"}),
    testsupport::CaseName());

TEST_F(Commands, BadInputWithJsonIsAlsoADocumentOnStandardOutput) {
    const Outcome outcome = Run({"set", kDeviceMac, "0.0.0.0", "255.255.255.0", "--json"});
    EXPECT_EQ(outcome.status, ExitStatus::BadInput);
    const json document = json::parse(outcome.out);
    EXPECT_EQ(document["error"], "bad_input");
    EXPECT_EQ(document["messages"][0], "IP 0.0.0.0 is no address a camera can take");
}

TEST_F(Commands, ASendTheSystemRefusesIsASystemErrorWithItsReason) {
    const CommandLine line = ParseCommandLine({"scan", "--wait", "50"});
    Environment environment;
    environment.channel.destinationPort = 0;  // refused by the system before anything leaves
    environment.channel.broadcastAddress = doubles::kLoopback;
    environment.queryInterfaces = [] { return platform::Ipv4InterfaceQuery{}; };
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cli::Run(*line.request, environment, out, err), ExitStatus::SystemError);
    EXPECT_EQ(err.str(), "vantrel-cli: cannot send the discovery: Invalid argument\n");

    environment.queryInterfaces = [] {
        return platform::Ipv4InterfaceQuery{{}, platform::SystemStatus::Failure(ENOMEM)};
    };
    std::ostringstream listErr;
    EXPECT_EQ(cli::Run(*line.request, environment, out, listErr), ExitStatus::SystemError);
    EXPECT_EQ(listErr.str(), "vantrel-cli: cannot list the host's interfaces: Cannot allocate memory\n");
}

TEST_F(Commands, InterfacesListsTheHostsInterfacesByIndex) {
    const Outcome text = Run({"interfaces"});
    EXPECT_EQ(text.status, ExitStatus::Done);
    EXPECT_NE(text.out.find("eth7  4242   198.51.100.1  255.255.255.0  yes"), std::string::npos) << text.out;
    const json document = json::parse(Run({"interfaces", "--json"}).out);
    EXPECT_EQ(document["interfaces"][1]["name"], "eth7");
    EXPECT_EQ(document["interfaces"][1]["prefix_length"], 24);
    EXPECT_EQ(document["interfaces"][0]["broadcast"], false);
}

}  // namespace
}  // namespace cli

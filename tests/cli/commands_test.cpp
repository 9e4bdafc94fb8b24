// The commands run end to end against device doubles on loopback: the "broadcast" goes to
// 127.0.0.1, where a double answers for one or several cameras.
#include "cli/commands.h"

#include "cli/command_line.h"
#include "cli/validation.h"
#include "tests/cli/cli_fixture.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/support/loopback.h"
#include "tests/support/second_sender.h"
#include "tests/support/system_errors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ostream>
#include <set>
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

// Drives parsed command lines through the commands and compares the exit status, the text or JSON
// written, and the datagrams that reached the device double. A test first arranges the fixture's
// state: the double's answer plan, the host's interfaces, the ARP and by-MAC link doubles, the CSV
// text and the stop request. It then calls Run, often once for text and once for JSON, and reads
// back what device_ recorded. That record grows over the runs of one test, so the expected counts
// include earlier runs. Parameterized suites hold the cases that differ in input and expected
// message alone.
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

// Adds nothing to the fixture but a suite name and a common base, from which the parameterized
// suites and Adopt below derive.
class Commands : public CliFixture {};

TEST_F(Commands, ScanListsEveryCameraOnceWithItsMarksInTextAndTheSameInJson) {
    DeviceIdentity narrow = Camera(5, 0x7F00001E);  // 127.0.0.30/32: lo's 127.0.0.1 is outside
    narrow.mask = 0xFFFFFFFF;
    // Seven answers lead to five cameras: the junk one is dropped, and the second answer of camera
    // 1 is the same device again. The answers come in the order 2, 1, 3, 4, 5, while the rows
    // below are expected by ascending address and, at equal addresses, by MAC. So a listing in
    // order of arrival would fail.
    device_.SetPlan({PlannedAnswer().Showing(Camera(2, 0x7F000014)), PlannedAnswer(AnswerKind::Junk),
                     PlannedAnswer().Showing(Camera(1, 0x7F00000A)),
                     PlannedAnswer().FromOtherAddress().Showing(Camera(3, 0x0A000005)),
                     PlannedAnswer().Showing(Camera(4, 0x7F000014)),
                     PlannedAnswer().Showing(Camera(1, 0x7F00000A)),
                     PlannedAnswer().Showing(narrow)});
    const Outcome text = Run({"scan", "--wait", "300"});
    EXPECT_EQ(text.status, ExitStatus::Done);
    EXPECT_EQ(text.err, "");
    std::istringstream lines(text.out);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) {
        rows.push_back(row);
    }
    // One header row, five cameras and one summary row. The assertion stops the test here, since
    // the indexing below would otherwise run past the end of the vector.
    ASSERT_EQ(rows.size(), 7u) << text.out;
    EXPECT_EQ(rows[0].substr(0, 14), "INTERFACE  MAC");
    EXPECT_NE(rows[1].find("02:00:5E:10:00:03  10.0.0.5"), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find("OFF-SUBNET"), std::string::npos);
    EXPECT_NE(rows[2].find("02:00:5E:10:00:01  127.0.0.10"), std::string::npos) << rows[2];
    // The row ends in "-", which stands for a camera without marks.
    EXPECT_NE(rows[2].find("persistent, link-local  Kestrel Optics  KX-200  1.0      SN-0001  cell-1  -"),
              std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find("02:00:5E:10:00:02  127.0.0.20"), std::string::npos);
    EXPECT_NE(rows[3].find("DUPLICATE-IP"), std::string::npos);
    EXPECT_NE(rows[4].find("02:00:5E:10:00:04  127.0.0.20"), std::string::npos);
    EXPECT_EQ(rows[4].find("HOST-OUTSIDE-MASK"), std::string::npos);
    EXPECT_NE(rows[5].find("02:00:5E:10:00:05  127.0.0.30  255.255.255.255"), std::string::npos);
    // The mark has 17 characters and the two spaces of the column gap make 19. Comparing the end
    // of the row proves that HOST-OUTSIDE-MASK is the whole content of the last column, with no
    // other mark before it.
    EXPECT_EQ(rows[5].substr(rows[5].size() - 19), "  HOST-OUTSIDE-MASK") << rows[5];
    EXPECT_EQ(rows[6], "5 cameras; OFF-SUBNET: 1 not reachable from the subnet of the interface it "
                       "answered on; HOST-OUTSIDE-MASK: 1 whose own mask leaves out the host's "
                       "address, so it cannot answer a unicast command; DUPLICATE-IP: 2 sharing "
                       "an address");

    // The plan set above serves this second discovery as well, so text and JSON describe the same
    // five cameras.
    const Outcome asJson = Run({"scan", "--wait", "300", "--json"});
    EXPECT_EQ(asJson.status, ExitStatus::Done);
    const json document = json::parse(asJson.out);
    ASSERT_EQ(document["cameras"].size(), 5u);
    EXPECT_EQ(document["count"], 5);
    const json& first = document["cameras"][0];
    EXPECT_EQ(first["mac"], "02:00:5E:10:00:03");
    EXPECT_EQ(first["ip"], "10.0.0.5");
    // off_subnet sums up the camera, while in_subnet is given for each interface it answered on.
    // Here there is one interface, so the two must be opposites.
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
    for (std::size_t at = 0; at < 5; ++at) {
        EXPECT_EQ(document["cameras"][at]["host_outside_mask"], at == 4) << at;
    }
    // Two runs, two datagrams: a scan sends one discovery and does not repeat it while it waits.
    EXPECT_EQ(device_.Received().size(), 2u);
}

TEST_F(Commands, ScanKeepsTwoDevicesWithOneMacApartAndMarksBoth) {
    // The serial number is the one field that differs from Camera(1, ...), so it alone has to keep
    // the two answers from being merged as a repeat of one device.
    DeviceIdentity other = Camera(1, 0x7F00000A);
    other.serialNumber = "SN-0002";
    device_.SetPlan({PlannedAnswer().Showing(Camera(1, 0x7F00000A)), PlannedAnswer().Showing(other),
                     PlannedAnswer().Showing(Camera(2, 0x7F00000B))});
    const Outcome text = Run({"scan", "--wait", "300"});
    EXPECT_EQ(text.status, ExitStatus::Done);
    std::istringstream lines(text.out);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) {
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 5u) << text.out;
    EXPECT_NE(rows[1].find("SN-0001  cell-1  DUPLICATE-IP,SHARED-MAC"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("SN-0002  cell-1  DUPLICATE-IP,SHARED-MAC"), std::string::npos) << rows[2];
    // The third camera has its own MAC and address and must not pick up a mark from its neighbours
    // in the list.
    EXPECT_EQ(rows[3].substr(rows[3].size() - 3), "  -") << rows[3];
    EXPECT_EQ(rows[4], "3 cameras; DUPLICATE-IP: 2 sharing an address; SHARED-MAC: 2 devices answering "
                       "with one MAC, which a command by MAC reaches together");

    const json document = json::parse(Run({"scan", "--wait", "300", "--json"}).out);
    ASSERT_EQ(document["count"], 3);
    EXPECT_EQ(document["cameras"][0]["shared_mac"], true);
    EXPECT_EQ(document["cameras"][1]["shared_mac"], true);
    EXPECT_EQ(document["cameras"][2]["shared_mac"], false);
}

TEST_F(Commands, ScanWithoutAnswerSaysSoAndExitsOne) {
    // An empty plan makes the double receive commands and stay silent, which is different from the
    // default, where it answers as its own camera.
    device_.SetPlan({});
    const Outcome outcome = Run({"scan", "--wait", "50"});
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
    // The message goes to standard output: an empty network is a result of the scan, not an error.
    // The JSON form below keeps its shape and has an empty array of cameras.
    EXPECT_EQ(outcome.out, "no camera answered within 50 ms\n");
    EXPECT_EQ(json::parse(Run({"scan", "--wait", "50", "--json"}).out)["cameras"].size(), 0u);
}

// The host's interfaces in each state a broadcast meets: lo, eth7 up, eth8 up without a carrier,
// eth9 down.
const platform::Ipv4Interface kLo{"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001,
                                  0xFF000000, true, true, false, true};
const platform::Ipv4Interface kUp{"eth7", 4242, 0xC6336401, 0xFFFFFF00, true, false, true, true};
// 0xC0000201 is 192.0.2.1. The interface is up and has an address, so the missing carrier is what
// rules it out.
const platform::Ipv4Interface kNoCarrier{"eth8", 4243, 0xC0000201, 0xFFFFFF00,
                                         true, false, false, false};
// 0xCB007101 is 203.0.113.1. Being down is the reason given for it, although it has no carrier
// either.
const platform::Ipv4Interface kDown{"eth9", 4244, 0xCB007101, 0xFFFFFF00,
                                    false, false, false, false};

constexpr const char* kWhatToDo =
    "vantrel-cli: connect a NIC to the cameras' network, switch it on and give it an IPv4 address; "
    "vantrel-cli interfaces shows the state of each\n";
// The bracket names each interface with its reason in the order of the host's list, so this text
// fits the host {kLo, kNoCarrier, kDown} and no other order. A row with another host needs its own
// message.
const std::string kNothingCanBroadcast =
    "vantrel-cli: no interface can broadcast: none is up, with a carrier, an IPv4 address and a "
    "broadcast address (lo: loopback, eth8: no carrier, eth9: down)\n" +
    std::string(kWhatToDo);

struct HostCase {
    const char* name;
    std::vector<platform::Ipv4Interface> host;
    std::vector<std::string> arguments;
    // False empties the double's plan; true leaves the default, in which it answers as its own
    // camera.
    bool cameraAnswers;
    ExitStatus status;
    std::string err;
    std::string outStart;  // what standard output starts with
    // Whether any datagram is to reach the double. For a refused command this is the proof that
    // the refusal came before the sending.
    bool sent;
    friend void PrintTo(const HostCase& row, std::ostream* out) { *out << row.name; }
};

class OnAHost : public Commands, public testing::WithParamInterface<HostCase> {};

// Sets the host's interfaces, runs one command and checks the status, the whole of standard error,
// the start of standard output and whether anything was sent.
TEST_P(OnAHost, ABroadcastSaysWhichInterfacesItPassesOverAndWhyWhenNoneCanCarryIt) {
    const HostCase& row = GetParam();
    // This replaces the fixture's default interfaces and must come before Run, which looks them
    // up.
    host_ = row.host;
    if (!row.cameraAnswers) {
        device_.SetPlan({});
    }
    const Outcome outcome = Run(row.arguments);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.err, row.err);
    // Only the given prefix is compared, because a table of cameras follows it in some rows. An
    // empty outStart compares two empty strings and so says nothing about standard output.
    EXPECT_EQ(outcome.out.substr(0, row.outStart.size()), row.outStart) << outcome.out;
    if (row.sent) {
        // The wait ends as soon as the datagram is recorded, so the two seconds are spent only
        // when the test is going to fail.
        EXPECT_TRUE(device_.WaitForReceived(1, 2s));
    } else {
        // Absence can only be observed for a time: each row that expects no datagram spends these
        // 100 ms.
        EXPECT_FALSE(device_.WaitForReceived(1, 100ms));
    }
}

// The first rows give the same hopeless host to scan, set, reset, info by MAC and adopt, which
// must all refuse with the same text. --unicast passes with that kind of host, and without a
// warning about eth9, because it needs no broadcast. When eth7 can carry the scan, interfaces that
// are down or lack a carrier become warnings and the exit status stays Done, while lo is passed
// over silently. An interface named by the user gets no such leniency: its state is bad input.
INSTANTIATE_TEST_SUITE_P(
    Rows, OnAHost,
    testing::Values(
        HostCase{"NothingCanBroadcast", {kLo, kNoCarrier, kDown}, {"scan", "--wait", "50"},
                 true, ExitStatus::SystemError, kNothingCanBroadcast, "", false},
        HostCase{"NothingCanBroadcastAsJson", {kLo, kNoCarrier, kDown},
                 {"scan", "--wait", "50", "--json"}, true, ExitStatus::SystemError,
                 kNothingCanBroadcast, "{\n  \"error\": \"system_error\"", false},
        HostCase{"NoIpv4Interface", {}, {"scan", "--wait", "50"}, true, ExitStatus::SystemError,
                 "vantrel-cli: no interface can broadcast: none is up, with a carrier, an IPv4 "
                 "address and a broadcast address (the host has no IPv4 interface)\n" +
                     std::string(kWhatToDo),
                 "", false},
        HostCase{"SetWhereNothingCanBroadcast", {kLo, kNoCarrier, kDown},
                 {"set", kDeviceMac, "192.168.0.7", "255.255.255.0", "--wait", "50"}, true,
                 ExitStatus::SystemError, kNothingCanBroadcast, "", false},
        HostCase{"ResetWhereNothingCanBroadcast", {kLo, kNoCarrier, kDown},
                 {"reset", kDeviceMac}, true, ExitStatus::SystemError, kNothingCanBroadcast, "",
                 false},
        HostCase{"InfoByMacWhereNothingCanBroadcast", {kLo, kNoCarrier, kDown},
                 {"info", kDeviceMac, "--wait", "50"}, true, ExitStatus::SystemError,
                 kNothingCanBroadcast, "", false},
        HostCase{"AdoptWhereNothingCanBroadcast", {kLo, kNoCarrier, kDown},
                 {"adopt", "--wait", "50"}, true, ExitStatus::SystemError, kNothingCanBroadcast,
                 "", false},
        HostCase{"UnicastNeedsNoBroadcast", {kLo, kDown},
                 {"scan", "--unicast", "127.0.0.1", "--wait", "300"}, true, ExitStatus::Done, "",
                 "INTERFACE", true},
        HostCase{"InterfaceDown", {kLo, kUp, kDown}, {"scan", "--wait", "300"}, true,
                 ExitStatus::Done, "vantrel-cli: warning: eth9: down, not scanned\n", "INTERFACE",
                 true},
        HostCase{"InterfaceWithoutCarrier", {kLo, kNoCarrier, kUp}, {"scan", "--wait", "300"},
                 true, ExitStatus::Done,
                 "vantrel-cli: warning: eth8: no carrier, not scanned\n", "INTERFACE", true},
        HostCase{"UpWithoutCamera", {kLo, kUp}, {"scan", "--wait", "50"}, false,
                 ExitStatus::NotDone, "", "no camera answered within 50 ms\n", true},
        HostCase{"NamedInterfaceDown", {kLo, kUp, kDown}, {"scan", "--interface", "eth9"}, true,
                 ExitStatus::BadInput,
                 "vantrel-cli: interface \"eth9\" is down: switch it on, or name another (see "
                 "vantrel-cli interfaces)\n",
                 "", false},
        HostCase{"NamedInterfaceWithoutCarrier", {kLo, kUp, kNoCarrier},
                 {"scan", "--interface", "eth8"}, true, ExitStatus::BadInput,
                 "vantrel-cli: interface \"eth8\" is up but has no carrier: connect it to the "
                 "cameras' network, or name another (see vantrel-cli interfaces)\n",
                 "", false}),
    testsupport::CaseName());

TEST_F(Commands, ScanUnicastAsksOnlyTheTarget) {
    const Outcome outcome = Run({"scan", "--unicast", "127.0.0.1", "--wait", "100", "--json"});
    EXPECT_EQ(outcome.status, ExitStatus::Done);
    EXPECT_EQ(json::parse(outcome.out)["cameras"][0]["mac"], kDeviceMac);
}

struct SetCase {
    const char* name;
    std::vector<PlannedAnswer> plan;
    ExitStatus status;
    // The exact text output, without its final newline, which the test adds.
    const char* line;
    // The word that the JSON report uses for the same result.
    const char* outcome;
    friend void PrintTo(const SetCase& row, std::ostream* out) { *out << row.name; }
};

class SetAgainstDevice : public Commands, public testing::WithParamInterface<SetCase> {};

// Sends one address command in a text run, checks its bytes, and then repeats the command with
// --json to compare the outcome word.
TEST_P(SetAgainstDevice, SendsTheCommandAndReportsTheAcknowledge) {
    device_.SetPlan(GetParam().plan);
    // The MAC is given bare and in lower case here and with colons in the JSON run. The reports
    // must show the one form, 00:1A:2B:3C:4D:5E, for both.
    const Outcome text = Run({"set", "001a2b3c4d5e", "192.168.0.77", "255.255.255.0", "--gateway",
                              "192.168.0.1", "--wait", "300"});
    EXPECT_EQ(text.status, GetParam().status);
    EXPECT_EQ(text.out, std::string(GetParam().line) + "\n");

    // AddressCommands leaves out the discoveries that set sends before and after, so exactly one
    // entry is expected even when the camera refuses or is silent: the command is not repeated.
    ASSERT_EQ(AddressCommands().size(), 1u);
    const doubles::Bytes sent = AddressCommands()[0].bytes;
    // The size is asserted before the slices are taken, since iterators past the end of a shorter
    // datagram would be undefined behaviour.
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(doubles::Bytes(sent.begin() + 10, sent.begin() + 16),
              (doubles::Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 28, sent.begin() + 32), (doubles::Bytes{192, 168, 0, 77}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 44, sent.begin() + 48), (doubles::Bytes{255, 255, 255, 0}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 60, sent.begin() + 64), (doubles::Bytes{192, 168, 0, 1}));

    // No --gateway is given this time, so only the outcome and the MAC are compared, not the
    // addresses.
    const json document =
        json::parse(Run({"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300", "--json"}).out);
    EXPECT_EQ(document["cameras"][0]["outcome"], GetParam().outcome);
    EXPECT_EQ(document["cameras"][0]["mac"], kDeviceMac);
}

// In the refused row a junk answer comes before the error status: the junk must neither end the
// wait nor count as the acknowledge. With an empty plan the wait runs out, and its length, 300 ms,
// appears in the message.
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
        SetCase{"NoAnswer", {}, ExitStatus::NotDone,
                "00:1A:2B:3C:4D:5E: no answer within 300 ms", "no_answer"}),
    testsupport::CaseName());

// An acknowledge comes from the address the camera had: "done" waits for the discovery after
// to see it at its new address with its new mask.
TEST_F(Commands, SetSaysNotSeenForACameraThatAcknowledgesWithoutMovingAndExitsOne) {
    // The double now acknowledges an address command but keeps 192.168.0.10. The acknowledge alone
    // would look like success, so the exit status depends on the discovery that follows.
    device_.TakeAddresses(false);
    const Outcome text = Run({"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300"});
    EXPECT_EQ(text.status, ExitStatus::NotDone);
    EXPECT_EQ(text.out, "00:1A:2B:3C:4D:5E: acknowledged, but not seen at 192.168.0.77 mask "
                        "255.255.255.0; seen at 192.168.0.10 mask 255.255.255.0 on lo instead\n");

    // The element is copied into a json value. A reference would point into the parsed temporary,
    // which is gone at the end of this statement.
    const json camera = json::parse(Run({"set", kDeviceMac, "192.168.0.77", "255.255.255.0",
                                         "--wait", "300", "--json"}).out)["cameras"][0];
    EXPECT_EQ(camera["outcome"], "not_seen");
    // The two facts are reported side by side: the command was acknowledged, and the camera was
    // not seen where it was sent.
    EXPECT_EQ(camera["acknowledged"], true);
    EXPECT_EQ(camera["seen_at"],
              json::parse(R"([{"ip": "192.168.0.10", "mask": "255.255.255.0", "interface": "lo"}])"));
    // An empty array, not null: the discovery ran to its end and found no other device at the
    // address.
    EXPECT_EQ(camera["shares_with"], json::array());
}

struct HeldCase {
    const char* name;
    std::vector<std::string> arguments;  // after "set"
    // Addresses for which the link double answers an ARP probe, as numbers in host order:
    // 0xC0A8004D is 192.168.0.77.
    std::set<platform::Ipv4Value> answersArp;
    // The whole of standard error, including the closing line that nothing was sent.
    const char* err;
};

class SetRefusesAHeldAddress : public CliFixture, public testing::WithParamInterface<HeldCase> {};

// The address is held when the discovery before sending hears another MAC at it, or an ARP
// probe is answered for it: nothing is sent, exit 1.
TEST_P(SetRefusesAHeldAddress, NamesTheHolderAndSendsNothing) {
    links_.held = GetParam().answersArp;
    file_ = "mac,ip,mask\n02:00:5E:10:00:09,192.168.0.10,255.255.255.0\n";
    std::vector<std::string> arguments{"set"};
    // The row's arguments follow "set", so a row lists just what distinguishes it.
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, GetParam().err);
    // The discovery before sending does reach the double, so the check is on address commands and
    // not on an empty record.
    EXPECT_TRUE(AddressCommands().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SetRefusesAHeldAddress,
    testing::Values(
        HeldCase{"HeldByTheCameraOfAnotherMac",
                 {"02:00:5E:10:00:09", "192.168.0.10", "255.255.255.0", "--wait", "300"},
                 {},
                 "vantrel-cli: 02:00:5E:10:00:09: 192.168.0.10 is held by 00:1A:2B:3C:4D:5E on lo, "
                 "which answered the discovery before sending; give a free address\n"
                 "vantrel-cli: nothing was sent\n"},
        HeldCase{"HeldInAFileNamesItsLine",
                 {"--from", "cameras.csv", "--wait", "300"},
                 {},
                 "vantrel-cli: cameras.csv:2: 02:00:5E:10:00:09: 192.168.0.10 is held by "
                 "00:1A:2B:3C:4D:5E on lo, which answered the discovery before sending; give a "
                 "free address\n"
                 "vantrel-cli: nothing was sent\n"},
        HeldCase{"AnsweredAnArpProbe",
                 {"00:1A:2B:3C:4D:5E", "192.168.0.77", "255.255.255.0", "--wait", "300"},
                 {0xC0A8004D},
                 "vantrel-cli: 00:1A:2B:3C:4D:5E: 192.168.0.77 answered an ARP probe on eth7: "
                 "another device holds it; give a free address\n"
                 "vantrel-cli: nothing was sent\n"}),
    testsupport::CaseName());

// Without the privilege to probe, set still sends (unlike adopt) and says the addresses were
// not probed.
TEST_F(Commands, WithoutThePrivilegeToProbeSetSendsAndSaysNotProbed) {
    // Makes opening the probe fail with EPERM on interface index 4242, which is eth7 in the test's
    // host.
    links_.openFailure = hostnet::LinkProbeFailure{4242, platform::SystemStatus::Failure(EPERM)};
    const Outcome text = Run({"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300"});
    // The missing probe is a warning on standard error and does not change the exit status, since
    // the discovery before sending still ran.
    EXPECT_EQ(text.status, ExitStatus::Done);
    EXPECT_EQ(text.out, "00:1A:2B:3C:4D:5E: done, now 192.168.0.77 mask 255.255.255.0 gateway 0.0.0.0\n");
    EXPECT_EQ(text.err, "vantrel-cli: warning: not probed: the new addresses were not asked about by "
                        "ARP (ARP probes need CAP_NET_RAW; run as root or with that capability to "
                        "have them); only the discovery before sending checked that no other "
                        "device holds them\n");
    const json document = json::parse(Run({"set", kDeviceMac, "192.168.0.78", "255.255.255.0",
                                           "--wait", "300", "--json"}).out);
    // A script that reads the JSON can tell by this field that the address was not probed,
    // although the outcome is "done".
    EXPECT_EQ(document["probed"], false);
    EXPECT_EQ(document["cameras"][0]["outcome"], "done");
}

TEST_F(Commands, SetFromAFileAddressesEachCameraAndSumsUp) {
    file_ = "mac,ip,mask,gateway\n"
            "02:00:5E:10:00:09,192.168.0.79,255.255.255.0\n"
            "00-1A-2B-3C-4D-5E,192.168.0.78,255.255.255.0,192.168.0.1\n";
    const Outcome outcome = Run({"set", "--from", "cameras.csv", "--wait", "200"});
    // One camera of two without an answer is enough for NotDone, even though the other one was
    // moved.
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
    EXPECT_EQ(outcome.out,
              "line 2: 02:00:5E:10:00:09: no answer within 200 ms\n"
              "line 3: 00:1A:2B:3C:4D:5E: done, now 192.168.0.78 mask 255.255.255.0 gateway 192.168.0.1\n"
              "1 done, 0 refused, 1 without answer, 0 not sent, of 2 cameras\n");
    // One discovery before the batch, one command a camera, one discovery after.
    EXPECT_EQ(device_.Received().size(), 4u);
    EXPECT_EQ(AddressCommands().size(), 2u);

    // The file is replaced by one without the gateway column, to show that the column itself is
    // optional.
    file_ = "mac,ip,mask\n00:1A:2B:3C:4D:5E,192.168.0.78,255.255.255.0\n";
    const json document = json::parse(Run({"set", "--from", "cameras.csv", "--json"}).out);
    EXPECT_EQ(document["summary"]["done"], 1);
    EXPECT_EQ(document["cameras"][0]["line"], 2);
}

// A long command draws its progress over one line of standard error, and wipes it, only when
// that is a terminal and the output is text; standard output stays the same either way.
struct ProgressCase {
    const char* name;
    bool terminal;
    bool json;
    // Whether the progress line is expected; true only for text output on a terminal.
    bool drawn;
    friend void PrintTo(const ProgressCase& row, std::ostream* out) { *out << row.name; }
};

class ProgressOnATerminal : public CliFixture, public testing::WithParamInterface<ProgressCase> {};

// Runs the same one-camera batch with and without a terminal and checks that progress goes to
// standard error alone.
TEST_P(ProgressOnATerminal, IsShownOnlyThereAndNeverInJson) {
    const ProgressCase& row = GetParam();
    // Replaces the question whether standard error is a terminal, so the test gives the same
    // result wherever it is run.
    errIsTerminal_ = row.terminal;
    file_ = "mac,ip,mask\n00:1A:2B:3C:4D:5E,192.168.0.78,255.255.255.0\n";
    std::vector<std::string> arguments{"set", "--from", "cameras.csv", "--wait", "200"};
    if (row.json) {
        arguments.push_back("--json");
    }
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, ExitStatus::Done) << outcome.err;
    const std::string line = "vantrel-cli: addressing cameras: 1 of 1";
    // As many spaces as the line has characters, here 39. Fewer would leave the end of the
    // progress text on the terminal.
    const std::string blank(line.size(), ' ');
    // The carriage return brings the cursor back each time: draw the line, overwrite it with
    // blanks, and return to the first column, so that the next output starts on a clean row. In
    // the other rows standard error must be completely empty.
    EXPECT_EQ(outcome.err, row.drawn ? "\r" + line + "\r" + blank + "\r" : "");
    if (row.json) {
        EXPECT_EQ(json::parse(outcome.out)["summary"]["done"], 1);
    } else {
        EXPECT_EQ(outcome.out,
                  "line 2: 00:1A:2B:3C:4D:5E: done, now 192.168.0.78 mask 255.255.255.0 gateway "
                  "0.0.0.0\n1 done, 0 refused, 0 without answer, 0 not sent, of 1 camera\n");
    }
}

// The JSON row keeps the terminal on, which shows that the format alone is enough to switch the
// progress off.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProgressOnATerminal,
    testing::Values(ProgressCase{"TextOnATerminal", true, false, true},
                    ProgressCase{"JsonOnATerminal", true, true, false},
                    ProgressCase{"TextIntoAPipe", false, false, false}),
    testsupport::CaseName());

TEST_F(Commands, ResetSendsAddressZeroAndDoesNotWait) {
    // The answer is delayed by 50 ms, so it cannot already be there when the command has sent its
    // datagram and returns.
    device_.SetPlan({PlannedAnswer(AnswerKind::Good, 50ms)});
    const Outcome outcome = Run({"reset", "001A2B3C4D5E"});
    EXPECT_EQ(outcome.status, ExitStatus::Done);
    EXPECT_EQ(outcome.out, "00:1A:2B:3C:4D:5E: reset sent (address 0.0.0.0); the camera restarts its "
                           "own IP configuration, and no answer is awaited\n");
    // reset returns without waiting for the device, so the double may not have recorded the
    // datagram yet. Reading Received() without this wait would be a race.
    ASSERT_TRUE(device_.WaitForReceived(1, 10s));
    // The command is the first thing received: reset sends no discovery before it.
    const doubles::Bytes sent = device_.Received()[0].bytes;
    ASSERT_EQ(sent.size(), 64u);
    // From byte 16, right after the MAC, to the end there are 64 - 16 = 48 bytes, and all must be
    // zero. That covers the address at 28, the mask at 44 and the gateway at 60.
    EXPECT_EQ(doubles::Bytes(sent.begin() + 16, sent.end()), doubles::Bytes(48, 0));
    EXPECT_EQ(json::parse(Run({"reset", kDeviceMac, "--json"}).out)["answer_awaited"], false);
}

TEST_F(Commands, SetSaysWhenTwoDevicesAcknowledgeOneMacAndExitsOne) {
    // The second sender is another loopback address, 127.0.0.2. Where the system cannot send from
    // it the situation cannot be staged, and the test is skipped.
    SKIP_WITHOUT_SECOND_LOOPBACK_SENDER();
    device_.SetPlan({PlannedAnswer(), PlannedAnswer().FromOtherAddress(), PlannedAnswer()});
    const Outcome text = Run({"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300"});
    // The camera was seen at its new address, hence "done" in the text. The status is still
    // NotDone, because it is uncertain which of two devices was changed.
    EXPECT_EQ(text.status, ExitStatus::NotDone);
    EXPECT_EQ(text.out, "00:1A:2B:3C:4D:5E: done, now 192.168.0.77 mask 255.255.255.0 gateway 0.0.0.0; "
                        "two devices may share this MAC: acknowledged on lo from 127.0.0.1, lo from 127.0.0.2\n");

    const json document = json::parse(Run({"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300", "--json"}).out);
    const json& camera = document["cameras"][0];
    EXPECT_EQ(camera["may_share_mac"], true);
    EXPECT_EQ(camera["acknowledged_by"],
              json::parse(R"([{"interface": "lo", "sender": "127.0.0.1"}, {"interface": "lo", "sender": "127.0.0.2"}])"));

    // Two acknowledges from one sender are an ordinary repeat: senders are compared, not answers
    // counted, so there is no remark and the status is Done.
    device_.SetPlan({PlannedAnswer(), PlannedAnswer()});  // one device answering twice
    const Outcome once = Run({"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300"});
    EXPECT_EQ(once.status, ExitStatus::Done);
    EXPECT_EQ(once.out, "00:1A:2B:3C:4D:5E: done, now 192.168.0.77 mask 255.255.255.0 gateway 0.0.0.0\n");
}

TEST_F(Commands, CtrlCStopsABatchBeforeTheNextCameraSaysWhatWasDoneAndExits130) {
    // With one camera in flight at a time, the second cannot already have been sent when the stop
    // is noticed. A larger number would make the expected count of commands depend on timing.
    parallelSets_ = 1;
    // The stop is derived from what the double has received, not from a timer: it becomes true
    // with the first address command, after the discovery before sending is over.
    stopRequested_ = [this] { return !AddressCommands().empty(); };
    file_ = "mac,ip,mask\n"
            "00:1A:2B:3C:4D:5E,192.168.0.78,255.255.255.0\n"
            "02:00:5E:10:00:09,192.168.0.79,255.255.255.0\n"
            "02:00:5E:10:00:0A,192.168.0.80,255.255.255.0\n";
    const Outcome outcome = Run({"set", "--from", "cameras.csv", "--wait", "200"});
    EXPECT_EQ(outcome.status, ExitStatus::Interrupted);
    // The first camera acknowledged, but the stop also prevents a complete discovery afterwards,
    // so it counts as "not checked", neither as done nor as without answer. The sum holds: 2 not
    // sent and 1 not checked make 3 cameras.
    EXPECT_EQ(outcome.out,
              "line 2: 00:1A:2B:3C:4D:5E: acknowledged, not checked: the discovery after sending "
              "did not run to its end; whether it is at 192.168.0.78 mask 255.255.255.0 is not "
              "known\n"
              "line 3: 02:00:5E:10:00:09: not sent: stopped by Ctrl+C before it was sent\n"
              "line 4: 02:00:5E:10:00:0A: not sent: stopped by Ctrl+C before it was sent\n"
              "stopped by Ctrl+C: 0 done, 0 refused, 0 without answer, 2 not sent, 1 not checked, "
              "of 3 cameras\n");
    EXPECT_EQ(AddressCommands().size(), 1u);

    // The first run left one command in the record, so the condition asks for more than one: it
    // turns true with the first command of this second run.
    stopRequested_ = [this] { return AddressCommands().size() > 1; };
    const json document = json::parse(Run({"set", "--from", "cameras.csv", "--wait", "200", "--json"}).out);
    EXPECT_EQ(document["interrupted"], true);
    EXPECT_EQ(document["cameras"][0]["outcome"], "unchecked");
    // null says that nobody looked, in contrast to an array, which would say where the camera was
    // or was not seen.
    EXPECT_EQ(document["cameras"][0]["seen_at"], nullptr);
    EXPECT_EQ(document["cameras"][1]["outcome"], "not_sent");

    // A stop during the discovery before sending sends nothing.
    const Outcome early = Run({"set", "--from", "cameras.csv", "--wait", "200"});
    EXPECT_EQ(early.status, ExitStatus::Interrupted);
    EXPECT_EQ(early.err, "vantrel-cli: stopped by Ctrl+C while checking the new addresses; "
                         "nothing was sent\n");
    // The count is the same as after the second run: the third added no address command.
    EXPECT_EQ(AddressCommands().size(), 2u);
}

// Ctrl+C while the camera's acknowledge is on its way: the wait still takes it, since the camera
// may have moved, so it is not "without answer"; only the next camera is left unsent.
TEST_F(Commands, CtrlCDuringTheWaitForAnAcknowledgeStillReportsTheCameraThatMoved) {
    // One camera at a time, so that the stop falls while the first is awaited and the second is
    // still unsent.
    parallelSets_ = 1;
    device_.SetPlan({PlannedAnswer(AnswerKind::Good, 200ms)});
    // Becomes true when the command arrives at the double, about 200 ms before its acknowledge
    // leaves. The stop request therefore falls inside the wait.
    stopRequested_ = [this] { return !AddressCommands().empty(); };
    file_ = "mac,ip,mask\n"
            "00:1A:2B:3C:4D:5E,192.168.0.78,255.255.255.0\n"
            "02:00:5E:10:00:09,192.168.0.79,255.255.255.0\n";
    // The batch waits its whole window for answers: long beside the answer's 200 ms.
    const Outcome outcome = Run({"set", "--from", "cameras.csv", "--wait", "5000"});
    EXPECT_EQ(outcome.status, ExitStatus::Interrupted);
    // The first camera must read "acknowledged, not checked". A wait that was cut short would
    // report it as without answer, and the user would look for it at its old address.
    EXPECT_EQ(outcome.out,
              "line 2: 00:1A:2B:3C:4D:5E: acknowledged, not checked: the discovery after sending "
              "did not run to its end; whether it is at 192.168.0.78 mask 255.255.255.0 is not "
              "known\n"
              "line 3: 02:00:5E:10:00:09: not sent: stopped by Ctrl+C before it was sent\n"
              "stopped by Ctrl+C: 0 done, 0 refused, 0 without answer, 1 not sent, 1 not checked, "
              "of 2 cameras\n");
    EXPECT_EQ(AddressCommands().size(), 1u);
}

TEST_F(Commands, SetFromAFileReadsColumnsByNameAndSemicolons) {
    // One header and one row test several things together: a UTF-8 byte order mark before the
    // first column name, semicolons as separators, names in mixed case, an order other than mac,
    // ip, mask, and lines that end in CR LF. The hexadecimal escape ends before "Gateway" because
    // G is no hexadecimal digit.
    file_ = "\xEF\xBB\xBFGateway;Mask;MAC;IP\r\n192.168.0.1;255.255.255.0;00-1A-2B-3C-4D-5E;192.168.0.78\r\n";
    const Outcome outcome = Run({"set", "--from", "cameras.csv", "--wait", "300"});
    EXPECT_EQ(outcome.status, ExitStatus::Done) << outcome.err;
    EXPECT_EQ(outcome.out,
              "line 2: 00:1A:2B:3C:4D:5E: done, now 192.168.0.78 mask 255.255.255.0 gateway 192.168.0.1\n"
              "1 done, 0 refused, 0 without answer, 0 not sent, of 1 camera\n");
    ASSERT_EQ(AddressCommands().size(), 1u);
    const doubles::Bytes sent = AddressCommands()[0].bytes;
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(doubles::Bytes(sent.begin() + 28, sent.begin() + 32), (doubles::Bytes{192, 168, 0, 78}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 44, sent.begin() + 48), (doubles::Bytes{255, 255, 255, 0}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 60, sent.begin() + 64), (doubles::Bytes{192, 168, 0, 1}));
}

struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;
    // All of standard error, with the program's prefix on each line. A faulty file can give
    // several lines.
    const char* message;
    std::string file = "mac,ip,mask\n02005E100001,192.168.0.0,255.255.255.0\n02005E10000G,192.168.0.5,255.255.255.0\n";
    friend void PrintTo(const BadInputCase& row, std::ostream* out) { *out << row.name; }
};

class BadInput : public Commands, public testing::WithParamInterface<BadInputCase> {};

// Runs one refused command and checks that the refusal is complete: status, exact text, nothing on
// standard output and no datagram.
TEST_P(BadInput, IsOneLineNamingTheValueExitTwoAndNothingSent) {
    file_ = GetParam().file;
    const Outcome outcome = Run(GetParam().arguments);
    EXPECT_EQ(outcome.status, ExitStatus::BadInput);
    EXPECT_EQ(outcome.err, std::string(GetParam().message));
    EXPECT_EQ(outcome.out, "");
    // Not even a discovery may arrive, so the values have to be checked before the first send and
    // not between the steps of the command.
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
                     "vantrel-cli: interface \"lo\" is up but is the loopback interface, which "
                     "reaches no camera: name another (see vantrel-cli interfaces)\n"},
        BadInputCase{"ScanUnicastAndInterface", {"scan", "--unicast", "127.0.0.1", "--interface", "eth7"},
                     "vantrel-cli: --unicast asks one address, --interface broadcasts: give one\n"},
        BadInputCase{"HostsOwnAddress", {"set", kDeviceMac, "198.51.100.1", "255.255.255.0"},
                     "vantrel-cli: IP 198.51.100.1 is the host's own address (eth7)\n"},
        BadInputCase{"HostsOwnAddressInAFile", {"set", "--from", "cameras.csv"},
                     "vantrel-cli: cameras.csv:3: IP 198.51.100.1 is the host's own address (eth7)\n",
                     "mac,ip,mask\n02005E100001,198.51.100.2,255.255.255.0\n02005E100002,198.51.100.1,255.255.255.0\n"},
        BadInputCase{"MaskThatLeavesTheHostOut", {"set", kDeviceMac, "198.51.100.41", "255.255.255.252"},
                     "vantrel-cli: mask 255.255.255.252 puts IP 198.51.100.41 in 198.51.100.40/30, which leaves out "
                     "the host's 198.51.100.1 (eth7): the camera could not answer it\n"},
        BadInputCase{"MaskThatLeavesTheHostOutInAFile", {"set", "--from", "cameras.csv"},
                     "vantrel-cli: cameras.csv:3: mask 255.255.255.252 puts IP 198.51.100.41 in 198.51.100.40/30, "
                     "which leaves out the host's 198.51.100.1 (eth7): the camera could not answer it\n",
                     "mac,ip,mask\n02005E100001,198.51.100.2,255.255.255.0\n02005E100002,198.51.100.41,255.255.255.252\n"},
        BadInputCase{"ConfigPersistentMaskThatLeavesTheHostOut",
                     {"config", kDeviceMac, "--persistent", "198.51.100.41", "255.255.255.252"},
                     "vantrel-cli: mask 255.255.255.252 puts IP 198.51.100.41 in 198.51.100.40/30, which leaves out "
                     "the host's 198.51.100.1 (eth7): the camera could not answer it\n"},
        BadInputCase{"ConfigFromAFileWithAMaskThatLeavesTheHostOut", {"config", "--persistent", "--from", "cameras.csv"},
                     "vantrel-cli: cameras.csv:2: mask 255.255.255.252 puts IP 198.51.100.41 in 198.51.100.40/30, "
                     "which leaves out the host's 198.51.100.1 (eth7): the camera could not answer it\n",
                     "mac,ip,mask\n02005E100001,198.51.100.41,255.255.255.252\n"},
        BadInputCase{"CameraMaskOfOneAddress", {"set", kDeviceMac, "192.168.0.7", "255.255.255.255"},
                     "vantrel-cli: mask 255.255.255.255 (/32) leaves a camera no subnet to share with the host: give /1 to /30\n"},
        BadInputCase{"Utf16File", {"set", "--from", "cameras.csv"},
                     "vantrel-cli: cameras.csv: the file is UTF-16 text (or holds NUL bytes); save it as UTF-8\n",
                     std::string("\xFF\xFEm\0a\0c\0", 8)},
        BadInputCase{"UnknownColumn", {"set", "--from", "cameras.csv"},
                     "vantrel-cli: cameras.csv:1: unknown column \"netmask\" in the header (the columns are mac, ip, mask and gateway)\n"
                     "vantrel-cli: cameras.csv:1: the header has no column mask\n",
                     "mac,ip,netmask\n02005E100001,192.168.0.7,255.255.255.0\n"},
        BadInputCase{"InfoOfASubnetsBroadcastAddress", {"info", "198.51.100.255"},
                     "vantrel-cli: TARGET 198.51.100.255 is the broadcast address of 198.51.100.0/24 (eth7), not the address of one camera\n"},
        BadInputCase{"NameOfASubnetsBroadcastAddress", {"name", "198.51.100.255", "cell"},
                     "vantrel-cli: TARGET 198.51.100.255 is the broadcast address of 198.51.100.0/24 (eth7), not the address of one camera\n"},
        BadInputCase{"ConfigPersistentHostsOwnAddress", {"config", kDeviceMac, "--persistent", "198.51.100.1", "255.255.255.0"},
                     "vantrel-cli: IP 198.51.100.1 is the host's own address (eth7)\n"},
        BadInputCase{"SetFirstHostsOwnAddress", {"config", kDeviceMac, "--persistent", "198.51.100.1", "255.255.255.0", "--set-first"},
                     "vantrel-cli: IP 198.51.100.1 is the host's own address (eth7)\n"},
        BadInputCase{"ConfigFromAFileWithAHostsAddress", {"config", "--persistent", "--from", "cameras.csv"},
                     "vantrel-cli: cameras.csv:2: IP 198.51.100.1 is the host's own address (eth7)\n",
                     "ip,mask,mac\n198.51.100.1,255.255.255.0,02005E100001\n198.51.100.3,255.255.255.0,02005E100002\n"},
        BadInputCase{"ConfigFromABadFile", {"config", "--persistent", "--from", "cameras.csv"},
                     "vantrel-cli: cameras.csv:2: IP 192.168.0.0 is the network address of 192.168.0.0/24\n"
                     "vantrel-cli: cameras.csv:3: MAC \"02005E10000G\" is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')\n"},
        BadInputCase{"ConfigFromAFileWithAGateway", {"config", "--persistent", "--from", "cameras.csv", "--gateway", "192.168.0.1"},
                     "vantrel-cli: config --persistent --from takes each camera's address, mask and gateway from the file: "
                     "give no --gateway, --dhcp or --link-local-only\n"}),
    testsupport::CaseName());

TEST_F(Commands, BadInputWithJsonIsAlsoADocumentOnStandardOutput) {
    const Outcome outcome = Run({"set", kDeviceMac, "0.0.0.0", "255.255.255.0", "--json"});
    EXPECT_EQ(outcome.status, ExitStatus::BadInput);
    const json document = json::parse(outcome.out);
    EXPECT_EQ(document["error"], "bad_input");
    // In the document the message has no "vantrel-cli: " prefix; that belongs to the lines on
    // standard error.
    EXPECT_EQ(document["messages"][0], "IP 0.0.0.0 is no address a camera can take");
}

TEST_F(Commands, ASendTheSystemRefusesIsASystemErrorWithItsReason) {
    const CommandLine line = ParseCommandLine({"scan", "--wait", "50"});
    // The test builds its own Environment instead of using the fixture's, so that it can point the
    // channel at a port the system refuses and make the list of interfaces fail.
    Environment environment;
    environment.channel.destinationPort = 0;  // refused by the system before anything leaves
    environment.channel.broadcastAddress = doubles::kLoopback;
    // One interface that can broadcast is offered. Without it the command would end earlier, with
    // the message that nothing can broadcast, and would not reach the send.
    environment.queryInterfaces = [] {
        return platform::Ipv4InterfaceQuery{
            {{"eth7", 4242, 0xC6336401, 0xFFFFFF00, true, false, true, true}}, {}};
    };
    std::ostringstream out;
    std::ostringstream err;
    // The name is qualified because inside a TEST_F body plain Run finds the fixture's member,
    // which runs in the fixture's environment.
    EXPECT_EQ(cli::Run(*line.request, environment, out, err), ExitStatus::SystemError);
    EXPECT_EQ(err.str(), "vantrel-cli: cannot send the discovery: Invalid argument\n");

    // An empty list together with a failure. It has to be reported as a failed query, not as a
    // host without IPv4 interfaces, which would send the user looking for a cable.
    environment.queryInterfaces = [] {
        return platform::Ipv4InterfaceQuery{{},
                                            platform::SystemStatus::Failure(testsupport::kOutOfMemory)};
    };
    // A fresh stream, since err still holds the message of the first failure. Standard output is
    // shared, as neither run's output is examined.
    std::ostringstream listErr;
    EXPECT_EQ(cli::Run(*line.request, environment, out, listErr), ExitStatus::SystemError);
    EXPECT_EQ(listErr.str(), "vantrel-cli: cannot list the host's interfaces: " +
                                 platform::SystemStatus::Failure(testsupport::kOutOfMemory).Text() +
                                 "\n");
    // The expected text above is built with the same Text() call, so an empty reason would match
    // on both sides. This line rules that out.
    EXPECT_NE(platform::SystemStatus::Failure(testsupport::kOutOfMemory).Text(), "");
}

TEST_F(Commands, InterfacesListsTheHostsInterfacesByIndexWithTheirState) {
    // eth9, index 4244, is added before eth8, index 4243. The output must put them in the order of
    // their index, so a listing in the order of the host would fail the JSON checks below.
    host_.push_back({"eth9", 4244, 0xCB007101, 0xFFFFFF00, false, false, false, false});
    host_.push_back({"eth8", 4243, 0xC0000201, 0xFFFFFF00, true, false, false, false});
    const Outcome text = Run({"interfaces"});
    EXPECT_EQ(text.status, ExitStatus::Done);
    EXPECT_NE(text.out.find("NAME  INDEX  ADDRESS       MASK           STATE       BROADCAST"),
              std::string::npos) << text.out;
    EXPECT_NE(text.out.find("eth7  4242   198.51.100.1  255.255.255.0  up          yes"),
              std::string::npos) << text.out;
    // eth8 is up but shown as "no carrier", and broadcast is "no" for it: the state column gives
    // the first thing that keeps it from being used.
    EXPECT_NE(text.out.find("eth8  4243   192.0.2.1     255.255.255.0  no carrier  no"),
              std::string::npos) << text.out;
    EXPECT_NE(text.out.find("eth9  4244   203.0.113.1   255.255.255.0  down        no"),
              std::string::npos) << text.out;
    const json document = json::parse(Run({"interfaces", "--json"}).out);
    // Position 0 is lo and position 1 is eth7, followed by eth8 and eth9. Mask 0xFFFFFF00 has 24
    // leading ones, hence the prefix length below.
    EXPECT_EQ(document["interfaces"][1]["name"], "eth7");
    EXPECT_EQ(document["interfaces"][1]["prefix_length"], 24);
    EXPECT_EQ(document["interfaces"][0]["broadcast"], false);
    // Collects the three flags of one entry as up, carrier and broadcast, so that each state can
    // be compared in one expression.
    const auto state = [&document](std::size_t at) {
        const json& entry = document["interfaces"][at];
        return std::vector<bool>{entry["up"], entry["carrier"], entry["broadcast"]};
    };
    EXPECT_EQ(state(1), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(state(2), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(state(3), (std::vector<bool>{false, false, false}));
}

TEST_F(Commands, AnInterfaceNameThatIsNotUtf8IsShownWithAReplacementCharacter) {
    // The byte FF occurs in no valid UTF-8 text, and nlohmann::json throws by default when it
    // serializes such a string. The name of an interface is only bytes to the system, so the
    // command must replace what it cannot encode and still print the document.
    host_[1].name = "eth\xFF";
    const Outcome outcome = Run({"interfaces", "--json"});
    EXPECT_EQ(outcome.status, ExitStatus::Done);
    EXPECT_EQ(json::parse(outcome.out)["interfaces"][1]["name"], "eth\uFFFD") << outcome.out;
}

// lo stands for a camera NIC here (127.0.0.1/8), since the double's answers arrive on it; the
// double's own camera, 00:1A:2B:3C:4D:5E at 192.168.0.10, is outside that subnet.
class Adopt : public Commands {
protected:
    void SetUp() override {
        Commands::SetUp();
        // Without this flag lo would be passed over like in the suites above, and the double,
        // whose answers come in on lo, would not be a camera to adopt. It is set after the base
        // SetUp, which prepares the fixture first.
        host_[0].broadcast = true;
    }
    // The rows of the text output, by the MAC that starts each.
    static std::string RowOf(const std::string& text, const std::string& mac) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(mac, 0) == 0) {
                return line;
            }
        }
        // An empty string means no row starts with this MAC. Tests use it to show that a camera is
        // not in the plan.
        return {};
    }
};

TEST_F(Adopt, DryRunShowsWhoMovesWhyAndWhereAndSendsOnlyTheScan) {
    device_.SetPlan({PlannedAnswer(), PlannedAnswer().Showing(Camera(1, 0x7F00000A)),
                     PlannedAnswer().Showing(Camera(2, 0x7F000001)),
                     PlannedAnswer().Showing(Camera(3, 0x7F00000A))});
    links_.held = {0x7F0000C8};  // 127.0.0.200
    const std::vector<std::string> arguments{"adopt", "--range", "127.0.0.200-127.0.0.210",
                                             "--wait", "300", "--dry-run"};
    const Outcome text = Run(arguments);
    // 02:00:5E:10:00:03 would be left alone: nothing answers frames to its MAC here.
    EXPECT_EQ(text.status, ExitStatus::NotDone) << text.err;
    EXPECT_NE(RowOf(text.out, kDeviceMac).find("lo         192.168.0.10  127.0.0.201  255.0.0.0  "
                                               "outside the subnet of lo, 127.0.0.0/8"),
              std::string::npos) << text.out;
    EXPECT_NE(RowOf(text.out, "02:00:5E:10:00:02").find("127.0.0.1     127.0.0.202  255.0.0.0  the host's own address"),
              std::string::npos) << text.out;
    EXPECT_NE(RowOf(text.out, "02:00:5E:10:00:03").find("127.0.0.10    127.0.0.203  255.0.0.0  held too by a camera with a lower MAC  cannot tell"),
              std::string::npos) << text.out;
    // Camera 1 is usable as it is and appears only in the count of cameras left as they are.
    EXPECT_EQ(RowOf(text.out, "02:00:5E:10:00:01"), "");
    // The two cameras not checked are the double's own, outside the subnet, and the one at the
    // host's own address; the host cannot reach either by unicast. Camera 3 could be asked, gave
    // no answer and is left alone, which is why the dry run ends with NotDone.
    EXPECT_NE(text.out.find("02:00:5E:10:00:03 at 127.0.0.10: left alone, in use: cannot tell: "
                            "reading its registers: no answer\n"
                            "in use: not checked for 2 cameras the host cannot reach by unicast; "
                            "adopt moves them all the same\n"
                            "1 camera already usable, left as they are\n"
                            "ARP probe: passed over what devices on the links hold: 127.0.0.200\n"
                            "dry run: nothing was sent but the scan, the ARP probes and the reads "
                            "of control registers\n"),
              std::string::npos) << text.out;
    // The probe was opened once, for the interface with cameras to move alone; eth7 is not among
    // them.
    EXPECT_EQ(links_.opened, (std::vector<std::vector<platform::InterfaceIndex>>{{testsupport::LoopbackInterfaceIndex()}}));

    std::vector<std::string> asJson = arguments;
    asJson.push_back("--json");
    const json document = json::parse(Run(asJson).out);
    EXPECT_EQ(document["dry_run"], true);
    ASSERT_EQ(document["cameras"].size(), 3u);
    EXPECT_EQ(document["cameras"][0]["mac"], kDeviceMac);
    EXPECT_EQ(document["cameras"][0]["new_ip"], "127.0.0.201");
    EXPECT_EQ(document["cameras"][0]["reason"], "outside_subnet");
    EXPECT_EQ(document["cameras"][1]["reason"], "host_address");
    EXPECT_EQ(document["cameras"][2]["reason"], "shared_address");
    // A dry run has no outcome to report, so the field is null and not missing.
    EXPECT_EQ(document["cameras"][2]["outcome"], nullptr);
    EXPECT_EQ(document["cameras"][0]["in_use"]["state"], "not_checked");
    EXPECT_EQ(document["cameras"][2]["in_use"]["state"], "cannot_tell");
    // The address is held by two cameras, so a read by IP could reach the wrong one. The check
    // therefore goes by MAC.
    EXPECT_EQ(document["cameras"][2]["in_use"]["by_mac"], true);
    EXPECT_EQ(document["kept"][0]["ip"], "127.0.0.10");
    EXPECT_EQ(document["probe"]["answered"][0], "127.0.0.200");
    // The second run repeats the first with --json. The count shows that neither sent an address
    // command.
    EXPECT_EQ(device_.Received().size(), 2u);  // one discovery for each run
}

// Cameras on lo's subnet whose own addressing is at fault: scan marks each, and adopt plans to
// move each, saying why.
TEST_F(Adopt, MovesEveryCameraThatScanMarksForItsOwnAddressing) {
    const auto addressed = [](std::uint8_t macLast, platform::Ipv4Value ip, platform::Ipv4Value mask,
                              platform::Ipv4Value gateway) {
        DeviceIdentity identity = Camera(macLast, ip);
        identity.mask = mask;
        identity.gateway = gateway;
        return identity;
    };
    const std::vector<DeviceIdentity> cameras{
        addressed(1, 0x7F01000A, 0xFFFF0000, 0),           // 127.1.0.10/16 leaves 127.0.0.1 out
        addressed(2, 0x7F00000B, 0xFF000000, 0x0A000001),  // gateway 10.0.0.1
        addressed(3, 0x7F00000C, 0, 0),                    // mask 0.0.0.0
        addressed(4, 0x7F00000D, 0xFF00FF00, 0),           // 255.0.255.0
        addressed(5, 0x7F00000F, 0xFFFFFFF0, 0)};          // 127.0.0.15, broadcast of .0/28
    // The double's own camera goes first in the plan. It is off the subnet and gives the first of
    // the six reasons compared at the end.
    std::vector<PlannedAnswer> answers{PlannedAnswer()};
    for (const DeviceIdentity& camera : cameras) {
        answers.push_back(PlannedAnswer().Showing(camera));
    }
    device_.SetPlan(answers);
    const Outcome scan = Run({"scan", "--wait", "300"});
    for (const auto& [mac, mark] : std::vector<std::pair<std::string, std::string>>{
             {"02:00:5E:10:00:01", "HOST-OUTSIDE-MASK"},
             {"02:00:5E:10:00:02", "GATEWAY-OUTSIDE-SUBNET"},
             {"02:00:5E:10:00:03", "NO-MASK"},
             {"02:00:5E:10:00:04", "MASK-NOT-CONTIGUOUS"},
             {"02:00:5E:10:00:05", "BROADCAST-ADDRESS"}}) {
        const std::string row = scan.out.substr(scan.out.find(mac));
        // The row is cut at its newline, and the last characters, as many as the mark has, must be
        // the mark. For "NO-MASK" these are the 7 characters before the line break.
        EXPECT_EQ(row.substr(0, row.find('\n')).substr(row.find('\n') - mark.size()), mark) << row;
    }

    device_.SetPlan(answers);
    // --dry-run keeps the double unchanged between the runs, and --no-probe leaves the link double
    // out, since only the reasons matter here.
    const Outcome text = Run({"adopt", "--no-probe", "--wait", "300", "--dry-run"});
    for (const auto& [mac, why] : std::vector<std::pair<std::string, std::string>>{
             {"02:00:5E:10:00:01", "its mask 255.255.0.0 leaves out the host's address"},
             {"02:00:5E:10:00:02", "gateway 10.0.0.1 outside its subnet 127.0.0.0/8"},
             {"02:00:5E:10:00:03", "mask 0.0.0.0"},
             {"02:00:5E:10:00:04", "mask 255.0.255.0 is not contiguous"},
             {"02:00:5E:10:00:05", "the broadcast address of 127.0.0.0/28"}}) {
        EXPECT_NE(RowOf(text.out, mac).find(why), std::string::npos) << text.out;
    }
    device_.SetPlan(answers);
    const json document = json::parse(Run({"adopt", "--no-probe", "--wait", "300", "--dry-run", "--json"}).out);
    std::vector<std::string> reasons;
    for (const json& camera : document["cameras"]) {
        reasons.push_back(camera["reason"]);
    }
    // The order follows the MACs: 00:1A:2B:3C:4D:5E first, then 02:00:5E:10:00:01 to :05. Each
    // code corresponds to one of the texts above.
    EXPECT_EQ(reasons, (std::vector<std::string>{"outside_subnet", "host_outside_mask",
                                                 "gateway_outside_subnet", "no_mask",
                                                 "mask_not_contiguous", "broadcast_address"}));
}

TEST_F(Adopt, AssignsByMacThenScansAgainAndSaysWhatItSaw) {
    device_.TakeAddresses(false);
    const Outcome outcome = Run({"adopt", "--wait", "300", "--no-probe"});
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);  // the double keeps its address
    EXPECT_NE(RowOf(outcome.out, kDeviceMac).find("127.128.0.0  255.0.0.0  outside the subnet of lo, "
                                                  "127.0.0.0/8  not checked  acknowledged, but not "
                                                  "seen at 127.128.0.0 mask 255.0.0.0; seen at "
                                                  "192.168.0.10 mask 255.255.255.0 on lo instead"),
              std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("in use: not checked for 1 camera the host cannot reach by unicast; "
                               "adopt moves it all the same\n"
                               "ARP probe skipped (--no-probe): nothing on the links was asked\n"
                               "0 of 1 camera adopted\n"),
              std::string::npos) << outcome.out;
    // --no-probe must not even open a packet socket, since that is what would need the privilege.
    EXPECT_TRUE(links_.opened.empty());

    // A copy is taken, so the reference to the bytes of the second command below stays valid while
    // the double goes on recording.
    const std::vector<doubles::ReceivedCommand> received = device_.Received();
    ASSERT_EQ(received.size(), 3u);  // discovery, the static address, discovery
    const doubles::Bytes& sent = received[1].bytes;
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(doubles::Bytes(sent.begin() + 10, sent.begin() + 16),
              (doubles::Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 28, sent.begin() + 32), (doubles::Bytes{127, 128, 0, 0}));
    EXPECT_EQ(doubles::Bytes(sent.begin() + 44, sent.begin() + 48), (doubles::Bytes{255, 0, 0, 0}));
    // The gateway is sent as zero: adopt was given none and does not invent one.
    EXPECT_EQ(doubles::Bytes(sent.begin() + 60, sent.begin() + 64), (doubles::Bytes{0, 0, 0, 0}));

    const json document = json::parse(Run({"adopt", "--wait", "300", "--no-probe", "--json"}).out);
    EXPECT_EQ(document["cameras"][0]["outcome"], "not_seen");
    EXPECT_EQ(document["cameras"][0]["seen_at"],
              json::parse(R"([{"ip": "192.168.0.10", "mask": "255.255.255.0", "interface": "lo"}])"));
}

// An address the host knows a device by (its gateway, a neighbour) is never planned; a camera
// seen at its new address is adopted.
TEST_F(Adopt, PassesOverTheHostsGatewaysAndNeighboursAndAdoptsACameraSeenWhereItWasSent) {
    knownToHost_ = {0x7F800000};  // 127.128.0.0
    const Outcome outcome = Run({"adopt", "--wait", "300", "--no-probe"});
    // Here the double takes its new address, and Done depends on the second scan finding it there.
    EXPECT_EQ(outcome.status, ExitStatus::Done) << outcome.out << outcome.err;
    EXPECT_NE(RowOf(outcome.out, kDeviceMac).find("127.128.0.1  255.0.0.0"), std::string::npos)
        << outcome.out;
    EXPECT_NE(RowOf(outcome.out, kDeviceMac).find("adopted, seen at 127.128.0.1"), std::string::npos)
        << outcome.out;
    // The same address as in the report, read from the double itself: 0x7F800001 is 127.128.0.1.
    EXPECT_EQ(device_.Identity().ip, 0x7F800001u);
}

// The store itself needs a camera that takes its new address: the network tests have one.
TEST_F(Adopt, PersistentIsAnnouncedInADryRunAndMakesTheCommandOneThatTakesControl) {
    const Outcome text = Run({"adopt", "--persistent", "--dry-run", "--no-probe", "--wait", "300"});
    // The double's camera is off the subnet and cannot be checked for use, and that does not stop
    // a move, so the dry run counts as Done.
    EXPECT_EQ(text.status, ExitStatus::Done);
    EXPECT_NE(text.out.find("--persistent: each camera would also keep its new address as its "
                            "persistent one\n"),
              std::string::npos) << text.out;
    EXPECT_EQ(json::parse(Run({"adopt", "--persistent", "--dry-run", "--json"}).out)["persistent"],
              true);
    // Only --persistent makes adopt a command that takes control; the plain one sends address
    // commands and stores nothing in the camera. The requests are parsed but not run.
    EXPECT_TRUE(TakesControl(*ParseCommandLine({"adopt", "--persistent"}).request));
    EXPECT_FALSE(TakesControl(*ParseCommandLine({"adopt"}).request));
}

// The choice depends on the request alone. A set with --from has several cameras and can stop
// between them, so it answers a stop request itself, while a set with one MAC has no such point.
TEST(CtrlC, StopsABatchOfSetBetweenCamerasButEndsASingleSetAtOnce) {
    EXPECT_TRUE(StopsWhenAsked(*ParseCommandLine({"set", "--from", "cameras.csv"}).request));
    EXPECT_FALSE(StopsWhenAsked(
        *ParseCommandLine({"set", "02005E100001", "192.0.2.5", "255.255.255.0"}).request));
    EXPECT_TRUE(TakesControl(*ParseCommandLine({"config", "--persistent", "--from", "cameras.csv"}).request));
}

TEST_F(Adopt, ARefusalIsReportedWithItsStatusInTextAndJson) {
    // The plan serves the discovery and the address command alike. The discovery still finds the
    // camera, through the good answer, whereas the command counts as refused although a good
    // answer follows the error.
    device_.SetPlan({PlannedAnswer(AnswerKind::ErrorStatus), PlannedAnswer()});
    const Outcome outcome = Run({"adopt", "--wait", "300", "--json"});
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
    const json document = json::parse(outcome.out);
    EXPECT_EQ(document["cameras"][0]["outcome"], "refused");
    EXPECT_EQ(document["cameras"][0]["status"]["name"], "GEV_STATUS_ACCESS_DENIED");
    EXPECT_EQ(document["adopted"], 0);
    // The probe ran and found no address in use; the refusal came later, from the camera.
    EXPECT_EQ(document["probe"]["done"], true);
}

TEST_F(Adopt, NothingToDoIsDoneAfterTheScan) {
    device_.SetPlan({PlannedAnswer().Showing(Camera(1, 0x7F00000A))});
    const Outcome outcome = Run({"adopt", "--wait", "300"});
    EXPECT_EQ(outcome.status, ExitStatus::Done);
    EXPECT_EQ(outcome.out, "nothing to adopt: 1 camera already usable\n");
    // The command ends after its scan: it sends no address command and no second discovery.
    EXPECT_EQ(device_.Received().size(), 1u);
}

TEST_F(Adopt, WithoutThePrivilegeToProbeNothingIsSent) {
    // The failure names the loopback index, from which the message gets the name lo.
    links_.openFailure = hostnet::LinkProbeFailure{testsupport::LoopbackInterfaceIndex(),
                                                   platform::SystemStatus::Failure(EPERM), false, false};
    const Outcome outcome = Run({"adopt", "--wait", "300"});
    // In contrast to set, adopt chooses addresses by itself, so it does not go on without knowing
    // which are taken unless --no-probe says so.
    EXPECT_EQ(outcome.status, ExitStatus::SystemError);
    EXPECT_EQ(outcome.err, "vantrel-cli: cannot probe the link of lo for addresses in use: a packet "
                           "socket needs CAP_NET_RAW (" +
                               platform::SystemStatus::Failure(EPERM).Text() +
                               "); run as root or with that capability. Nothing was sent; give "
                               "--no-probe to adopt without the probe\n");
    // The scan was not sent either, so the attempt to open the probe comes before it.
    EXPECT_FALSE(device_.WaitForReceived(1, 100ms));
}

TEST_F(Adopt, TooFewFreeAddressesIsFoundAfterTheScanAndBeforeAnyCommand) {
    device_.SetPlan({PlannedAnswer(), PlannedAnswer().Showing(Camera(2, 0))});
    const Outcome outcome = Run({"adopt", "--range", "127.0.0.200-127.0.0.200", "--wait", "300"});
    EXPECT_EQ(outcome.status, ExitStatus::BadInput);
    EXPECT_EQ(outcome.err, "vantrel-cli: lo: 2 cameras to adopt, but only 1 free address in "
                           "127.0.0.200-127.0.0.200; no camera was changed\n")
        << outcome.out;
    // The one datagram is the scan. The shortage is found for the plan as a whole, so the first
    // camera is not moved before the second turns out to have no address.
    EXPECT_EQ(device_.Received().size(), 1u);
}

// Before a camera that the host can reach moves, its control register is read through frames
// to its MAC. Here the double is 02:00:5E:10:00:09 at 127.0.0.10, which 02:00:5E:10:00:01 (the
// lower MAC, so it keeps the address) holds too.
struct InUseCase {
    const char* name;
    std::uint32_t heldByAnother;          // privilege bits another application holds
    std::uint8_t movedMac;                // the last byte of the MAC that the scan shows moving
    bool framesCannotBeSent;              // no packet socket for frames by MAC
    // The JSON value of in_use.state: "no", "yes" or "cannot_tell".
    const char* state;
    // A part of the JSON message, searched for and not compared as a whole, as some messages go on
    // with the system's text.
    const char* message;
    // The status of the dry run. It is Done exactly in the row in which the camera may move, so
    // the test also derives from it what the real run has to do.
    ExitStatus dryRun;
    friend void PrintTo(const InUseCase& row, std::ostream* out) { *out << row.name; }
};

doubles::DeviceDoubleOptions DoubleAtTen(std::uint32_t heldByAnother) {
    doubles::DeviceDoubleOptions options;
    options.address = 0x7F00000A;  // 127.0.0.10
    options.identity = Camera(9, 0x7F00000A);
    options.registerFeatures.heldByAnother = heldByAnother;
    return options;
}

class AdoptInUse : public CliFixture, public testing::WithParamInterface<InUseCase> {
protected:
    // The double's address and registers are fixed when the fixture is constructed, so the
    // parameter is already used here and not in SetUp.
    AdoptInUse() : CliFixture(DoubleAtTen(GetParam().heldByAnother)) {}
    void SetUp() override {
        CliFixture::SetUp();
        host_[0].broadcast = true;
        // The scan shows camera 1 and the row's camera at the same address. Camera 1 has the lower
        // MAC and stays, so the other one is to move. With movedMac 5 the scan shows a camera that
        // the double, which is 09, does not claim to be when it is read.
        device_.SetPlan({PlannedAnswer().Showing(Camera(1, 0x7F00000A)),
                         PlannedAnswer().Showing(Camera(GetParam().movedMac, 0x7F00000A))});
        if (GetParam().framesCannotBeSent) {
            byMac_.openFailure = hostnet::LinkProbeFailure{
                testsupport::LoopbackInterfaceIndex(), platform::SystemStatus::Failure(EPERM),
                false, false};
        }
    }

    // Counts received datagrams whose bytes 2 and 3 are 0x00 0x04, the command that assigns an
    // address. Discoveries and register reads are recorded too and must not count. The size is
    // checked first, so a datagram of fewer than four bytes is not read past its end.
    std::size_t StaticAddressCommands() const {
        const auto received = device_.Received();
        return static_cast<std::size_t>(std::count_if(received.begin(), received.end(), [](const auto& command) {
            return command.bytes.size() > 3 && command.bytes[2] == 0x00 && command.bytes[3] == 0x04;
        }));
    }
};

TEST_P(AdoptInUse, TheControlRegisterReadByMacDecidesWhetherTheCameraMoves) {
    // The double answers from 127.0.0.10, which the read's sender check must see as such.
    if (!GetParam().framesCannotBeSent) {
        // When no frame can be sent there is no answer to check either, so that row also runs
        // where the second loopback sender is missing.
        SKIP_WITHOUT_SECOND_LOOPBACK_SENDER();
    }
    const InUseCase& row = GetParam();
    // The dry run goes first: it makes the same check of the control register but must leave the
    // double untouched, which the next count confirms.
    const Outcome dryRun = Run({"adopt", "--no-probe", "--wait", "200", "--dry-run"});
    EXPECT_EQ(dryRun.status, row.dryRun) << dryRun.out;
    EXPECT_EQ(StaticAddressCommands(), 0u);

    const Outcome outcome = Run({"adopt", "--no-probe", "--wait", "200", "--json"});
    const json document = json::parse(outcome.out);
    ASSERT_EQ(document["cameras"].size(), 1u) << outcome.out;
    const json& camera = document["cameras"][0];
    // Only the MAC of this identity is used; the address 0 has no meaning here.
    const gvcp::MacAddress moved(Camera(row.movedMac, 0).mac);
    EXPECT_EQ(camera["mac"], MacText(moved));
    EXPECT_EQ(camera["in_use"]["state"], row.state) << camera.dump();
    EXPECT_EQ(camera["in_use"]["by_mac"], true);
    EXPECT_NE(camera["in_use"]["message"].get<std::string>().find(row.message), std::string::npos)
        << camera.dump();
    ASSERT_FALSE(byMac_.opened.empty());
    EXPECT_EQ(byMac_.opened.back().mac, moved);
    EXPECT_EQ(byMac_.opened.back().ownAddress, 0x7F000001u);
    const bool moves = row.dryRun == ExitStatus::Done;
    // "not_seen" shows that the command was sent and acknowledged but the camera did not turn up
    // at the new address, while "left_alone" shows that none was sent.
    EXPECT_EQ(camera["outcome"], moves ? "not_seen" : "left_alone");
    // The count covers both runs. As the dry run added nothing, a single command can only come
    // from the real one.
    EXPECT_EQ(StaticAddressCommands(), moves ? 1u : 0u);
    // The double keeps its address, so even a move is not seen: not done either way.
    EXPECT_EQ(outcome.status, ExitStatus::NotDone);
}

// With 0x2 the register can be read and shows the other application. With 0x3 the read itself is
// refused, and that refusal counts as in use. When another MAC answers the frames, or no frame can
// be sent, the state is unknown, and an unknown state leaves the camera alone just like a known
// use.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdoptInUse,
    testing::Values(
        InUseCase{"NobodyControlsIt", 0, 9, false, "no",
                  "not in use (its control register reads 0x00000000)", ExitStatus::Done},
        InUseCase{"AnotherApplicationControlsIt", 0x2, 9, false, "yes",
                  "in use: another application controls it (its control register reads 0x00000002)",
                  ExitStatus::NotDone},
        InUseCase{"AnotherApplicationHoldsItExclusively", 0x3, 9, false, "yes",
                  "in use: it refuses reads (0x8006 GEV_STATUS_ACCESS_DENIED)", ExitStatus::NotDone},
        InUseCase{"AnotherDeviceAnswersItsFrames", 0, 5, false, "cannot_tell",
                  "in use: cannot tell: the device that answers at 127.0.0.10 is 02:00:5E:10:00:09",
                  ExitStatus::NotDone},
        InUseCase{"NoFrameCanBeSentToItsMac", 0, 9, true, "cannot_tell",
                  "in use: cannot tell: another device answers at 127.0.0.10 too, and no frame can "
                  "be sent to its MAC: a packet socket needs CAP_NET_RAW",
                  ExitStatus::NotDone}),
    testsupport::CaseName());

// Ctrl+C: wherever it comes, nothing more is sent and the exit status is 130.
struct StopCase {
    const char* name;
    std::vector<std::string> arguments;
    // True once the stop is to be asked for; sees the double's commands and the probes so far.
    bool (*stopNow)(const std::vector<doubles::ReceivedCommand>& received, int probes);
    // Doubles as the switch between the two kinds of check: with a text, standard error is
    // compared, and without one, standard output is parsed as JSON.
    const char* message;  // on standard error; empty: the JSON report
    std::size_t commands;  // datagrams the double received in all
    // How many of those datagrams assign an address.
    std::size_t staticAddressCommands;
    friend void PrintTo(const StopCase& row, std::ostream* out) { *out << row.name; }
};

// The same test of bytes 2 and 3 as in AdoptInUse, as a free function so that it can be handed to
// count_if in the test and any_of in a row's stop condition.
bool IsStaticAddress(const doubles::ReceivedCommand& command) {
    return command.bytes.size() > 3 && command.bytes[2] == 0x00 && command.bytes[3] == 0x04;
}

class AdoptStops : public Adopt, public testing::WithParamInterface<StopCase> {};

// Runs adopt with a stop request that depends on progress, then checks the report and counts what
// the double received.
TEST_P(AdoptStops, SendsNothingMoreAndExits130) {
    const StopCase& row = GetParam();
    // Two cameras off the subnet of lo: the double's own and one more.
    device_.SetPlan({PlannedAnswer(), PlannedAnswer().Showing(Camera(2, 0x0A000005))});
    // One camera at a time, so the stop after the first address command finds the second camera
    // unsent.
    parallelSets_ = 1;
    // The condition is asked again and again while the command runs, each time with the current
    // record. The row is captured by reference, which is fine as it outlives the run.
    stopRequested_ = [this, &row] { return row.stopNow(device_.Received(), links_.probes); };
    const Outcome outcome = Run(row.arguments);
    EXPECT_EQ(outcome.status, ExitStatus::Interrupted) << outcome.out << outcome.err;
    if (std::string(row.message).empty()) {
        const json document = json::parse(outcome.out);
        EXPECT_EQ(document["stopped"], true);
        // The first camera took the command, but no scan followed, so it is only "acknowledged"
        // and not adopted.
        EXPECT_EQ(document["cameras"][0]["outcome"], "acknowledged");
        EXPECT_EQ(document["cameras"][1]["outcome"], "stopped");
        // null because the persistent address was not tried: the stop came before that step, even
        // though --persistent was given.
        EXPECT_EQ(document["cameras"][0]["persistent"], nullptr);
    } else {
        EXPECT_EQ(outcome.err, row.message);
    }
    const auto received = device_.Received();
    // The total includes discoveries. A second scan after the stop would show up here as one
    // datagram too many.
    EXPECT_EQ(received.size(), row.commands);
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(received.begin(), received.end(), IsStaticAddress)),
              row.staticAddressCommands);
}

// The scan row waits 30000 ms, so it also shows that a stop cuts the wait short. The probe row
// stops after at least one probe: the one datagram is the scan, as ARP probes go through the link
// double. The last row expects two datagrams, the scan and the first camera's address, and none
// for the second camera.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdoptStops,
    testing::Values(
        StopCase{"DuringTheScan",
                 {"adopt", "--persistent", "--wait", "30000"},
                 [](const std::vector<doubles::ReceivedCommand>& received, int) {
                     return !received.empty();
                 },
                 "vantrel-cli: stopped during the scan; no camera was changed\n", 1, 0},
        StopCase{"DuringTheProbe",
                 {"adopt", "--persistent", "--wait", "200"},
                 [](const std::vector<doubles::ReceivedCommand>&, int probes) { return probes > 0; },
                 "vantrel-cli: stopped during the ARP probe; no camera was changed\n", 1, 0},
        StopCase{"BetweenCameras",
                 {"adopt", "--persistent", "--no-probe", "--wait", "200", "--json"},
                 [](const std::vector<doubles::ReceivedCommand>& received, int) {
                     return std::any_of(received.begin(), received.end(), IsStaticAddress);
                 },
                 "", 2, 1}),
    testsupport::CaseName());

TEST_F(Commands, ScanStoppedDuringItsWaitListsWhatAnsweredAndExits130) {
    // A wait of 0 ms only asks whether the double has answered once, without delaying the command.
    // Stopping on the answer and not on the request lets the scan have something to list.
    stopRequested_ = [this] { return device_.WaitForAnswered(1, 0ms); };
    const Outcome outcome = Run({"scan", "--wait", "30000"});
    EXPECT_EQ(outcome.status, ExitStatus::Interrupted);
    // What had been heard is still listed on standard output; the warning on standard error says
    // that the list may be incomplete.
    EXPECT_NE(outcome.out.find(kDeviceMac), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err, "vantrel-cli: warning: stopped before the wait of 30000 ms ended: "
                           "cameras may be missing\n");
}

// Reuses the rows of BadInputCase, but on the host of Adopt, where lo can broadcast. The file text
// of a row is not used here.
class AdoptBadInput : public Adopt, public testing::WithParamInterface<BadInputCase> {};

TEST_P(AdoptBadInput, IsRefusedBeforeAnythingIsSentOrProbed) {
    const Outcome outcome = Run(GetParam().arguments);
    EXPECT_EQ(outcome.status, ExitStatus::BadInput);
    EXPECT_EQ(outcome.err, std::string(GetParam().message));
    EXPECT_FALSE(device_.WaitForReceived(1, 100ms));
    // Opening the probe needs a privilege, so a mistyped range must be reported before that, and
    // not be hidden by a permission error.
    EXPECT_TRUE(links_.opened.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AdoptBadInput,
    testing::Values(
        BadInputCase{"RangeNotTwoAddresses", {"adopt", "--range", "127.0.0.200"},
                     "vantrel-cli: --range \"127.0.0.200\" is not FIRST-LAST, two dotted IPv4 addresses\n"},
        BadInputCase{"EmptyRange", {"adopt", "--range", "127.0.0.9-127.0.0.1"},
                     "vantrel-cli: --range 127.0.0.9-127.0.0.1 is empty: its first address comes after its last\n"},
        BadInputCase{"RangeOnNoInterface", {"adopt", "--range", "192.0.2.1-192.0.2.9"},
                     "vantrel-cli: --range 192.0.2.1-192.0.2.9 lies inside the subnet of no interface "
                     "(see vantrel-cli interfaces)\n"},
        BadInputCase{"RangeOutsideTheNamedInterface",
                     {"adopt", "--interface", "eth7", "--range", "127.0.0.1-127.0.0.9"},
                     "vantrel-cli: --range 127.0.0.1-127.0.0.9 lies outside the subnet of eth7 (198.51.100.0/24)\n"},
        BadInputCase{"UnknownInterface", {"adopt", "--interface", "eth9"},
                     "vantrel-cli: no IPv4 interface \"eth9\" (see vantrel-cli interfaces)\n"}),
    testsupport::CaseName());

}  // namespace
}  // namespace cli

// vantrel-cli as a user runs it on a host with two NICs: every camera listed once on the NIC it
// answered on, with its marks; cameras re-addressed one by one and from a file; a reset that
// does not wait; bad input that sends nothing; what a scan says of NICs that are down or
// without a carrier; and tshark's GVCP dissector judging every command.
#include "tests/netlab/cli_run.h"
#include "tests/netlab/lab_support.h"
#include "tests/support/case_name.h"
#include "tests/support/patient_wait.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace netlab {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The fixture adds nothing to LabTest; it gives the plain cases a suite name of their own and is
// the base that SetInLab and HeldInLab join with a parameter type. Each case starts its own
// cameras, waits until they are ready, then runs the tool and compares exit status and output.
// HostStates derives from LabTest instead, because its cases change the host's NICs and need a
// TearDown that puts them back.
class CliInLab : public LabTest {};

TEST_F(CliInLab, ScanListsEveryCameraOnceOnItsNicWithTheOffSubnetMarkAndTheJsonHoldsTheSame) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    LabCamera off("off", "192.0.2.20/24", "02005E100002", "Kestrel Optics", "KX-OFF");
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    IndependentCamera arv;
    // A scan sees only cameras that already answer, so this comes before the first run of the
    // tool. It is an ASSERT because every later check would fail for the same reason.
    ASSERT_TRUE(near.Ready() && off.Ready() && far.Ready() && arv.Ready());

    const CliRun text = Cli({"scan"});
    EXPECT_EQ(text.status, 0) << text.output;
    std::cout << text.output;
    // This is a second scan, not another view of the first. The text rows can be compared with it
    // because nothing changes a camera between the two runs.
    const json document = ScanJson();

    struct Expected {
        std::string mac, ip, interfaceName;
        bool offSubnet;
    };
    const std::vector<Expected> expected{{"02:00:5E:10:00:01", "198.51.100.10", "eth0", false},
                                         {"02:00:5E:10:00:02", "192.0.2.20", "eth0", true},
                                         {"02:00:5E:10:00:03", "203.0.113.30", "eth1", false},
                                         {"00:00:00:00:00:00", "198.51.100.40", "eth0", false}};
    // The lookups by MAC below would not notice a camera listed twice or a stranger in the list;
    // the count of four does.
    EXPECT_EQ(document["count"], expected.size()) << document.dump(2);
    for (const Expected& camera : expected) {
        const json* listed = CameraWithMac(document, camera.mac);
        ASSERT_NE(listed, nullptr) << camera.mac;
        EXPECT_EQ((*listed)["ip"], camera.ip);
        // One entry means the camera was seen on one NIC only. The check must stop the case on
        // failure, since the next line reads element 0 of a const array, which has no defined
        // result when the array is empty.
        ASSERT_EQ((*listed)["interfaces"].size(), 1u) << camera.mac;
        EXPECT_EQ((*listed)["interfaces"][0]["name"], camera.interfaceName);
        EXPECT_EQ((*listed)["off_subnet"], camera.offSubnet) << camera.mac;
        EXPECT_EQ((*listed)["duplicate_ip"], false);

        // The text row holds the same values.
        const std::string row = RowOf(text.output, camera.mac);
        ASSERT_FALSE(row.empty()) << camera.mac;
        // rfind with position 0 tries only the start of the row, so this asks whether the row
        // begins with the NIC's name, and not whether the name occurs somewhere in it.
        EXPECT_EQ(row.rfind(camera.interfaceName, 0), 0u) << row;
        for (const char* field : {"ip", "mask", "gateway", "manufacturer", "model"}) {
            EXPECT_NE(row.find((*listed)[field].get<std::string>()), std::string::npos) << field << ": " << row;
        }
        EXPECT_EQ(row.find("OFF-SUBNET") != std::string::npos, camera.offSubnet) << row;
    }
    // Sorted by interface, then address.
    EXPECT_EQ(document["cameras"][0]["ip"], "192.0.2.20");
    EXPECT_EQ(document["cameras"][3]["ip"], "203.0.113.30");
}

TEST_F(CliInLab, ScanMarksTwoCamerasOnOneAddressAndOneInterfaceAlone) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    // The twin runs under the lab name "off", which puts it on the same LAN as near, but it is
    // given near's address. Two MACs on one address is the condition for the mark; far has an
    // address of its own and must stay unmarked.
    LabCamera twin("off", "198.51.100.10/24", "02005E100002", "Kestrel Optics", "KX-TWIN");
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(near.Ready() && twin.Ready() && far.Ready());

    const json everywhere = ScanJson();
    ASSERT_EQ(everywhere["count"], 3) << everywhere.dump(2);
    EXPECT_EQ((*CameraWithMac(everywhere, "02:00:5E:10:00:01"))["duplicate_ip"], true);
    EXPECT_EQ((*CameraWithMac(everywhere, "02:00:5E:10:00:02"))["duplicate_ip"], true);
    EXPECT_EQ((*CameraWithMac(everywhere, "02:00:5E:10:00:03"))["duplicate_ip"], false);
    EXPECT_NE(RowOf(Cli({"scan"}).output, "02:00:5E:10:00:02").find("DUPLICATE-IP"), std::string::npos);

    // Restricting the scan to eth1 must leave out both cameras behind eth0, so the count drops
    // from 3 to 1 and only far's MAC remains.
    const json secondNic = ScanJson({"--interface", "eth1"});
    ASSERT_EQ(secondNic["count"], 1);
    EXPECT_EQ(secondNic["cameras"][0]["mac"], "02:00:5E:10:00:03");
}

// The Windows build, as a Windows user would run it, on the same two NICs: Winsock's interface
// list and its broadcast out of each interface find the camera on the second NIC too.
TEST_F(CliInLab, TheWindowsProgramUnderWineFindsTheCamerasOnBothNics) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    LabCamera off("off", "192.0.2.20/24", "02005E100002", "Kestrel Optics", "KX-OFF");
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(near.Ready() && off.Ready() && far.Ready());
    // A missing Windows build is a skip and not a failure, so the suite can still run on a machine
    // where only the Linux program was built.
    if (::access(VANTREL_WINDOWS_CLI, F_OK) != 0) {
        GTEST_SKIP() << "no Windows build at " VANTREL_WINDOWS_CLI " (make windows)";
    }

    ChildProcess wine({VANTREL_RUN_UNDER_WINE, "--here", VANTREL_WINE_DIR, VANTREL_WINDOWS_CLI,
                       "scan", "--json"});
    // The limit is far longer than a scan takes, because it also has to cover starting Wine.
    const int status = wine.Finish(120s);
    // Status 77 is how the wrapper script says that it cannot run here; its output then serves as
    // the reason for the skip. Any other status but 0 is a failure, caught by the ASSERT below.
    if (status == 77) {
        GTEST_SKIP() << wine.Output();
    }
    ASSERT_EQ(status, 0) << wine.Output();
    // The whole output is parsed, so a single stray line from Wine or the wrapper in front of the
    // JSON would make the parse throw and fail the case.
    const json document = json::parse(wine.Output());

    struct Expected {
        std::string mac, ip, interfaceName;
        bool offSubnet;
    };
    // The expected NIC names are the same as on Linux: the Windows program has to report eth0 and
    // eth1 too, and to give the off-subnet mark by the same rule.
    const std::vector<Expected> expected{{"02:00:5E:10:00:01", "198.51.100.10", "eth0", false},
                                         {"02:00:5E:10:00:02", "192.0.2.20", "eth0", true},
                                         {"02:00:5E:10:00:03", "203.0.113.30", "eth1", false}};
    EXPECT_EQ(document["count"], expected.size()) << document.dump(2);
    for (const Expected& camera : expected) {
        const json* listed = CameraWithMac(document, camera.mac);
        ASSERT_NE(listed, nullptr) << camera.mac << "\n" << document.dump(2);
        EXPECT_EQ((*listed)["ip"], camera.ip);
        ASSERT_EQ((*listed)["interfaces"].size(), 1u) << camera.mac;
        EXPECT_EQ((*listed)["interfaces"][0]["name"], camera.interfaceName);
        EXPECT_EQ((*listed)["off_subnet"], camera.offSubnet) << camera.mac;
    }
}

TEST_F(CliInLab, SetAndSetFromAFileReaddressTheCamerasAndAScanShowsTheNewAddresses) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(near.Ready() && far.Ready());

    // The MAC goes in with small letters and must come back in capitals, so the output shows the
    // tool's own notation and not an echo of the argument.
    const CliRun one = Cli({"set", "02:00:5e:10:00:01", "198.51.100.77", "255.255.255.0",
                            "--gateway", "198.51.100.254"});
    EXPECT_EQ(one.status, 0) << one.output;
    EXPECT_EQ(one.output, "02:00:5E:10:00:01: done, now 198.51.100.77 mask 255.255.255.0 gateway "
                          "198.51.100.254\n");
    // The set's own report is not taken as proof: a fresh scan has to find the camera, by its
    // unchanged MAC, at the new address and with the new gateway.
    const json afterOne = ScanJson();
    EXPECT_EQ((*CameraWithMac(afterOne, "02:00:5E:10:00:01"))["ip"], "198.51.100.77");
    EXPECT_EQ((*CameraWithMac(afterOne, "02:00:5E:10:00:01"))["gateway"], "198.51.100.254");

    const std::string file = "/tmp/" + LabPrefix() + "-cameras.csv";
    std::ofstream(file) << "mac,ip,mask,gateway\n"
                           "02-00-5E-10-00-01,192.0.2.71,255.255.255.0\n"
                           "02005E100003,203.0.113.72,255.255.255.128,203.0.113.1\n"
                           "02005E1000FF,198.51.100.73,255.255.255.0\n";
    // The wait given here returns in the expected text as "no answer within 1500 ms", so the two
    // must be changed together.
    const CliRun batch = Cli({"set", "--from", file, "--wait", "1500"});
    ::unlink(file.c_str());
    EXPECT_EQ(batch.status, 1) << batch.output;  // nobody has the last MAC
    EXPECT_EQ(batch.output,
              "line 2: 02:00:5E:10:00:01: done, now 192.0.2.71 mask 255.255.255.0 gateway 0.0.0.0\n"
              "line 3: 02:00:5E:10:00:03: done, now 203.0.113.72 mask 255.255.255.128 gateway 203.0.113.1\n"
              "line 4: 02:00:5E:10:00:FF: no answer within 1500 ms\n"
              "2 done, 0 refused, 1 without answer, 0 not sent, of 3 cameras\n");

    const json afterBatch = ScanJson();
    const json* moved = CameraWithMac(afterBatch, "02:00:5E:10:00:01");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ((*moved)["ip"], "192.0.2.71");
    EXPECT_EQ((*moved)["off_subnet"], true);
    EXPECT_EQ((*CameraWithMac(afterBatch, "02:00:5E:10:00:03"))["mask"], "255.255.255.128");
}

// The address an interface of a camera's namespace holds now, as "198.51.100.77/24".
std::string AddressOf(const std::string& camera) {
    // The brief form of ip prints name, state and then the address with its prefix length, so the
    // third word is the answer. Only the first address is read, and an interface without one gives
    // an empty string, because the last extraction finds nothing.
    std::istringstream fields(
        RunToEnd({"ip", "-n", LabPrefix() + "-" + camera, "-4", "-br", "addr", "show", "eth0"}));
    std::string name, state, address;
    fields >> name >> state >> address;
    return address;
}

// Two devices answer to one MAC, one on each LAN: a set reaches both, says so and fails, and a
// scan lists each of them, marked, instead of one camera seen on two NICs.
TEST_F(CliInLab, TwoDevicesWithOneMacOnTwoLansAreNeverTakenForOne) {
    // Both cameras get the same MAC on purpose, so the serial numbers are the only thing by which
    // the checks below can tell the devices apart.
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   {"--serial", "SN-NEAR"});
    LabCamera far("far", "203.0.113.30/24", "02005E100001", "Kestrel Optics", "KX-FAR",
                  {"--serial", "SN-FAR"});
    ASSERT_TRUE(near.Ready() && far.Ready());

    const CliRun set = Cli({"set", "02005E100001", "198.51.100.77", "255.255.255.0", "--wait", "1500"});
    EXPECT_EQ(set.status, 1) << set.output;
    // Only the start of the output is compared as a whole. The two NICs that follow are looked for
    // one by one, so their order in the sentence is left open.
    EXPECT_EQ(set.output.rfind("02:00:5E:10:00:01: done, now 198.51.100.77 mask 255.255.255.0 gateway "
                               "0.0.0.0; two devices may share this MAC: acknowledged on ", 0),
              0u) << set.output;
    EXPECT_NE(set.output.find("eth0 from 198.51.100.77"), std::string::npos) << set.output;
    EXPECT_NE(set.output.find("eth1 from 198.51.100.77"), std::string::npos) << set.output;
    EXPECT_EQ(AddressOf("near"), "198.51.100.77/24");
    EXPECT_EQ(AddressOf("far"), "198.51.100.77/24");

    const json document = ScanJson();
    ASSERT_EQ(document["count"], 2) << document.dump(2);
    // Collecting NIC and serial as pairs makes the check independent of the order of the list. It
    // also proves that each device was tied to its own NIC: two entries for the same device would
    // leave one element in the set.
    std::set<std::string> seen;
    for (const json& camera : document["cameras"]) {
        EXPECT_EQ(camera["mac"], "02:00:5E:10:00:01");
        EXPECT_EQ(camera["ip"], "198.51.100.77");
        EXPECT_EQ(camera["shared_mac"], true);
        ASSERT_EQ(camera["interfaces"].size(), 1u) << camera.dump(2);
        seen.insert(camera["interfaces"][0]["name"].get<std::string>() + " " +
                    camera["serial_number"].get<std::string>());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"eth0 SN-NEAR", "eth1 SN-FAR"}));
    const std::string text = Cli({"scan"}).output;
    // The rows are looked up by serial number, since a lookup by MAC could not choose between the
    // two.
    EXPECT_NE(RowOf(text, "SN-NEAR").find("SHARED-MAC"), std::string::npos) << text;
    EXPECT_NE(RowOf(text, "SN-FAR").find("SHARED-MAC"), std::string::npos) << text;
}

// A namespace of LAN A holding an address for one case, made once per run of the lab; given up
// with the case, so that no other case finds the address held. Without `answersArp` it answers
// no ARP (arp_ignore 8), as a device that ignores ARP.
class Holder {
public:
    Holder(std::string name, const std::string& address, bool answersArp) : name_(std::move(name)) {
        const std::string ns = LabPrefix() + "-" + name_;
        // A namespace left by an earlier case is used again, so creating it is skipped when its
        // entry exists. The steps that follow run either way and bring an old and a new namespace
        // to the same state.
        if (!std::filesystem::exists("/run/netns/" + ns)) {
            Run({VANTREL_LAB_SH, "camera", LabPrefix(), name_, "brA", address});
        }
        // The flush removes what the namespace held before, so the next command adds the only IPv4
        // address and cannot fail because the address is already there.
        Run({"ip", "-n", ns, "-4", "addr", "flush", "dev", "eth0"});
        Run({"ip", "-n", ns, "addr", "add", address, "broadcast", "+", "dev", "eth0"});
        Run({"ip", "netns", "exec", ns, "sysctl", "-qw",
             std::string("net.ipv4.conf.eth0.arp_ignore=") + (answersArp ? "0" : "8")});
    }
    // The namespace itself stays for the next case. Only its address is removed, and ARP answers
    // are turned back on, so a later use of the same name does not start out mute.
    ~Holder() {
        const std::string ns = LabPrefix() + "-" + name_;
        Run({"ip", "-n", ns, "-4", "addr", "flush", "dev", "eth0"});
        Run({"ip", "netns", "exec", ns, "sysctl", "-qw", "net.ipv4.conf.eth0.arp_ignore=0"});
    }
    // A copy would flush the address in its own destructor while the original still counts on
    // holding it.
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

private:
    // A failed command is recorded and the next one still runs, so the destructor attempts both of
    // its steps even if the first goes wrong. The status starts at -1 so that a value never filled
    // in counts as a failure.
    static void Run(const std::vector<std::string>& command) {
        int status = -1;
        RunToEnd(command, &status);
        EXPECT_EQ(status, 0) << command.front() << " " << command.back();
    }
    std::string name_;
};

// One row describes how the camera misbehaves and what the tool must then say. The output is
// compared in full, so it has to include the final newline.
struct SeenCase {
    const char* name;
    std::vector<std::string> camera;  // the camera's faults
    int status;
    const char* output;
};

class SetInLab : public CliInLab, public testing::WithParamInterface<SeenCase> {};

// The acknowledge comes from the address the camera had: only the discovery after sending shows
// where it is.
TEST_P(SetInLab, SaysDoneOnlyForACameraTheDiscoveryAfterSeesAtItsNewAddress) {
    const SeenCase& row = GetParam();
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   row.camera);
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    // Every row sends the same command to the same camera; only the faults passed to the camera
    // differ, so any difference in status or text comes from what the tool saw afterwards.
    const CliRun set =
        Cli({"set", "02:00:5E:10:00:01", "198.51.100.77", "255.255.255.0", "--wait", "1000"});
    EXPECT_EQ(set.status, row.status) << set.output;
    EXPECT_EQ(set.output, row.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, SetInLab,
    testing::Values(
        SeenCase{"AcknowledgesWithoutMoving", {"--keeps-address"}, 1,
                 "02:00:5E:10:00:01: acknowledged, but not seen at 198.51.100.77 mask "
                 "255.255.255.0; seen at 198.51.100.10 mask 255.255.255.0 on eth0 instead\n"},
        SeenCase{"MovesElsewhere", {"--moves-to", "198.51.100.99"}, 1,
                 "02:00:5E:10:00:01: acknowledged, but not seen at 198.51.100.77 mask "
                 "255.255.255.0; seen at 198.51.100.99 mask 255.255.255.0 on eth0 instead\n"},
        SeenCase{"MovesWithoutAnAcknowledge", {"--silent-moves"}, 0,
                 "02:00:5E:10:00:01: done (no acknowledge), now 198.51.100.77 mask 255.255.255.0 "
                 "gateway 0.0.0.0\n"}),
    testsupport::CaseName());

// One discovery before a batch and one after, however many cameras it holds.
TEST_F(CliInLab, ABatchIsCheckedByOneDiscoveryAfterItAndTheJsonSaysWhereEachWasSeen) {
    // One camera fails and the other succeeds, so the document must keep the two results apart and
    // the run as a whole must end with status 1.
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   {"--keeps-address"});
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(near.Ready() && far.Ready());
    // The capture has to be running before the tool starts, or the first discovery would be
    // missing from the counts at the end.
    Capture capture("cli-batch-check");
    ASSERT_TRUE(capture.Started()) << capture.Output();
    const std::string file = "/tmp/" + LabPrefix() + "-checked.csv";
    std::ofstream(file) << "mac,ip,mask\n"
                           "02:00:5E:10:00:01,198.51.100.71,255.255.255.0\n"
                           "02:00:5E:10:00:03,203.0.113.72,255.255.255.0\n";
    const CliRun batch = Cli({"set", "--from", file, "--wait", "1000", "--json"});
    ::unlink(file.c_str());
    EXPECT_EQ(batch.status, 1) << batch.output;
    const json document = json::parse(batch.output);
    EXPECT_EQ(document["cameras"][0]["outcome"], "not_seen");
    // Acknowledged and not seen at the same time is the state to be told apart here: the camera
    // took the command, yet the later discovery still finds it at 198.51.100.10.
    EXPECT_EQ(document["cameras"][0]["acknowledged"], true);
    EXPECT_EQ(document["cameras"][0]["seen_at"],
              json::parse(R"([{"ip": "198.51.100.10", "mask": "255.255.255.0", "interface": "eth0"}])"));
    EXPECT_EQ(document["cameras"][1]["outcome"], "done");
    EXPECT_EQ(document["cameras"][1]["seen_at"],
              json::parse(R"([{"ip": "203.0.113.72", "mask": "255.255.255.0", "interface": "eth1"}])"));
    EXPECT_EQ(document["summary"]["not_seen"], 1);
    EXPECT_EQ(document["probed"], true);

    // Each discovery leaves once out of each NIC: two for the batch of two cameras.
    const std::vector<Decoded> rows = capture.Finish(8);
    // Two discoveries, each out of two NICs, make 4. A discovery for each camera instead of each
    // batch would raise the number.
    EXPECT_EQ(Matching(rows, "0x0002", "255.255.255.255").size(), 4u);
    // Two cameras, each addressed out of both NICs, make 4. With the 4 discoveries that is the 8
    // packets the capture waits for.
    EXPECT_EQ(Matching(rows, "0x0004", "255.255.255.255").size(), 4u);
}

// The word FILE in the expected output stands for the path of the CSV, which is known only at run
// time because it contains the lab's prefix; the test puts it in.
struct HeldCase {
    const char* name;
    const char* csv;  // the cameras to address, after the header
    const char* output;
};

class HeldInLab : public CliInLab, public testing::WithParamInterface<HeldCase> {};

// A camera that ignores ARP still answers the discovery before sending; a device that runs no
// camera still answers ARP: either way the address is refused and nothing is sent.
TEST_P(HeldInLab, AnAddressAnotherDeviceHoldsIsRefusedAndNothingIsSent) {
    const Holder holding("holder", "198.51.100.50/24", false);
    const Holder silent("silent", "198.51.100.60/24", true);
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    LabCamera holder("holder", "198.51.100.50/24", "02005E100005", "Kestrel Optics", "KX-HOLD");
    ASSERT_TRUE(near.Ready() && holder.Ready());
    const std::string file = "/tmp/" + LabPrefix() + "-held.csv";
    std::ofstream(file) << "mac,ip,mask\n" << GetParam().csv;
    const CliRun set = Cli({"set", "--from", file, "--wait", "1000"}, true);
    ::unlink(file.c_str());
    EXPECT_EQ(set.status, 1) << set.output;
    std::string expected = std::string(GetParam().output) + "vantrel-cli: nothing was sent\n";
    // The swap case names the file twice, hence the loop. Each search starts again from the
    // beginning, so the loop ends only if the path put in does not itself contain FILE.
    for (std::size_t at = expected.find("FILE"); at != std::string::npos; at = expected.find("FILE")) {
        expected.replace(at, 4, file);
    }
    EXPECT_EQ(set.output, expected);
    EXPECT_EQ(AddressOf("near"), "198.51.100.10/24");
    // The camera's own output is checked besides its address, so a camera that was moved and then
    // moved back would also be noticed.
    EXPECT_EQ(near.Process().Output().find("readdressed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldInLab,
    testing::Values(
        HeldCase{"ACameraThatIgnoresArp", "02:00:5E:10:00:01,198.51.100.50,255.255.255.0\n",
                 "vantrel-cli: FILE:2: 02:00:5E:10:00:01: 198.51.100.50 is held by "
                 "02:00:5E:10:00:05 on eth0, which answered the discovery before sending; give a "
                 "free address\n"},
        HeldCase{"ADeviceThatAnswersArp", "02:00:5E:10:00:01,198.51.100.60,255.255.255.0\n",
                 "vantrel-cli: FILE:2: 02:00:5E:10:00:01: 198.51.100.60 answered an ARP probe on "
                 "eth0: another device holds it; give a free address\n"},
        HeldCase{"TwoLinesThatSwap",
                 "02:00:5E:10:00:01,198.51.100.50,255.255.255.0\n"
                 "02:00:5E:10:00:05,198.51.100.10,255.255.255.0\n",
                 "vantrel-cli: FILE:2: 02:00:5E:10:00:01: 198.51.100.50 is held by "
                 "02:00:5E:10:00:05 on eth0, which line 3 gives this camera's address: lines 2 "
                 "and 3 swap addresses, and each camera would be sent onto the other; move one "
                 "to a free address first\n"
                 "vantrel-cli: FILE:3: 02:00:5E:10:00:05: 198.51.100.10 is held by "
                 "02:00:5E:10:00:01 on eth0, which line 2 gives this camera's address: lines 2 "
                 "and 3 swap addresses, and each camera would be sent onto the other; move one "
                 "to a free address first\n"}),
    testsupport::CaseName());

// A device that missed the discovery before sending and ignores ARP is found by the one after:
// the camera now shares its address, and that is no success.
TEST_F(CliInLab, ACameraThatNowSharesItsNewAddressIsAFailure) {
    const Holder holding("late", "198.51.100.77/24", false);
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    LabCamera late("late", "198.51.100.77/24", "02005E100007", "Kestrel Optics", "KX-LATE",
                   {"--miss-discoveries", "1"});
    ASSERT_TRUE(near.Ready() && late.Ready());
    const CliRun set =
        Cli({"set", "02:00:5E:10:00:01", "198.51.100.77", "255.255.255.0", "--wait", "1000"});
    EXPECT_EQ(set.status, 1) << set.output;
    EXPECT_EQ(set.output, "02:00:5E:10:00:01: now shares 198.51.100.77 with 02:00:5E:10:00:07 on "
                          "eth0\n");
}

// --set-first reports its step as set does: a camera that acknowledges without moving is not
// looked for at an address it never had.
TEST_F(CliInLab, SetFirstOnACameraThatDoesNotMoveSaysWhereItIsAndStoresNothing) {
    LabCamera off("off", "192.0.2.20/24", "02005E100002", "Kestrel Optics", "KX-OFF",
                  {"--keeps-address"});
    ASSERT_TRUE(off.Ready()) << off.Process().Output();
    const CliRun config = Cli({"config", "02005E100002", "--persistent", "198.51.100.90",
                               "255.255.255.0", "--set-first"},
                              true);
    EXPECT_EQ(config.status, 1) << config.output;
    EXPECT_EQ(config.output, "vantrel-cli: --set-first: 02:00:5E:10:00:02: acknowledged, but not "
                             "seen at 198.51.100.90 mask 255.255.255.0; seen at 192.0.2.20 mask "
                             "255.255.255.0 on eth0 instead; nothing was stored\n");
    // The camera prints its register writes, so the absence of such a line shows from its side
    // that the failed first step ended the run before anything was stored.
    EXPECT_EQ(off.Process().Output().find("write "), std::string::npos) << off.Process().Output();
}

// A spreadsheet's export on standard input, semicolons and its own column order, stores each
// camera's persistent address; each camera comes up on it after a restart.
TEST_F(CliInLab, ConfigPersistentFromStandardInputStoresEveryCamerasAddress) {
    // The state files outlive the camera processes. They are what carries the stored address from
    // the first pair of cameras to the second.
    const std::string nearState = "/tmp/" + LabPrefix() + "-near.state";
    const std::string farState = "/tmp/" + LabPrefix() + "-far.state";
    {
        // This inner block is the time before the restart: both cameras stop when it closes, and
        // the second pair can then take over their names and state files.
        LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                       {"--state", nearState});
        LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR",
                      {"--state", farState});
        ASSERT_TRUE(near.Ready() && far.Ready());
        const std::string file = "/tmp/" + LabPrefix() + "-persistent.csv";
        // The text begins with a UTF-8 byte order mark and ends its lines with CR LF, as
        // spreadsheets write them. The tool must find its columns by their titles, since IP comes
        // first here and MAC third. The last row leaves the gateway field empty.
        std::ofstream(file) << "\xEF\xBB\xBFIP;Mask;MAC;Gateway\r\n"
                               "198.51.100.21;255.255.255.0;02-00-5E-10-00-01;198.51.100.254\r\n"
                               "203.0.113.22;255.255.255.0;02-00-5E-10-00-03;\r\n";
        // A shell is used because the input has to arrive through a redirection; the lone dash
        // tells the tool to read the list from standard input.
        ChildProcess shell({"/bin/sh", "-c", std::string(VANTREL_CLI) + " config --persistent --from - < " + file});
        CliRun run;
        run.status = shell.Finish(60s);
        run.output = shell.Output();
        ::unlink(file.c_str());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("line 2: 02:00:5E:10:00:01 at 198.51.100.10: stored persistent IP "
                                  "198.51.100.21 mask 255.255.255.0 gateway 198.51.100.254"),
                  std::string::npos) << run.output;
        EXPECT_NE(run.output.find("2 stored, 0 not stored, 0 not started, of 2 cameras"),
                  std::string::npos) << run.output;
    }
    // Switched on again: the stored configuration decides the address.
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   {"--state", nearState});
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR",
                  {"--state", farState});
    ASSERT_TRUE(near.Ready() && far.Ready());
    ::unlink(nearState.c_str());
    ::unlink(farState.c_str());
    EXPECT_EQ(AddressOf("near"), "198.51.100.21/24");
    EXPECT_EQ(AddressOf("far"), "203.0.113.22/24");
}

// The host's NICs in the states a commissioning engineer meets: switched off (down), or without
// a carrier because the switch port at the other end is off; each put back afterwards.
class HostStates : public LabTest {
protected:
    // This runs after a failed case too, so the next one starts with both NICs working. eth0 is
    // not set up here because only eth1 is ever switched off; a case that switches eth0 off needs
    // a line for it. The statuses of the commands are not looked at, as the waits at the end
    // report a NIC that did not come back.
    void TearDown() override {
        Ip({"link", "set", "eth1", "up"});
        for (const char* port : {"h0", "h1"}) {
            Ip({"-n", LabPrefix() + "-sw", "link", "set", port, "up"});
        }
        EXPECT_TRUE(WaitForState("eth0", "up"));
        EXPECT_TRUE(WaitForState("eth1", "up"));
    }

    // The list is taken by value because the program's name is put in front of it; callers give
    // only what follows "ip".
    static int Ip(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "ip");
        int status = -1;
        RunToEnd(arguments, &status);
        return status;
    }

    // The kernel takes a carrier lost or back into the interface's state a moment later, on its
    // own. `state` is the operational state waited for; "-up" waits for any other.
    static bool WaitForState(const std::string& nic, const std::string& state) {
        const auto deadline = Clock::now() + testsupport::kPatientWait;
        for (;;) {
            // A new string for each round keeps a failed read from being mistaken for the state
            // read in the round before.
            std::string now;
            std::ifstream("/sys/class/net/" + nic + "/operstate") >> now;
            // The kernel has more than one word for a NIC without a carrier, such as "down" and
            // "lowerlayerdown", hence the wait for anything but "up". An empty string is a failed
            // read and not a state, so it does not count.
            if (state == "-up" ? !now.empty() && now != "up" : now == state) {
                return true;
            }
            // The deadline is tested after the read, so the state is looked at once at least, and
            // a change that came during the last sleep is still seen.
            if (Clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
    }

    // An ASSERT leaves only the function it stands in. Callers therefore wrap this in
    // ASSERT_NO_FATAL_FAILURE, or the test would go on with the NIC still up. The same holds for
    // Unplug.
    static void SwitchOff(const std::string& nic) {
        ASSERT_EQ(Ip({"link", "set", nic, "down"}), 0);
        ASSERT_TRUE(WaitForState(nic, "down"));
    }

    // The port at the switch's end goes down, h0 for eth0 and h1 for eth1, while the host's NIC
    // stays switched on. That is the difference from SwitchOff which the tool has to report as "no
    // carrier" and not as "down".
    static void Unplug(const std::string& nic) {
        const std::string port = nic == "eth0" ? "h0" : "h1";
        ASSERT_EQ(Ip({"-n", LabPrefix() + "-sw", "link", "set", port, "down"}), 0);
        ASSERT_TRUE(WaitForState(nic, "-up"));
    }
};

struct HostStateCase {
    const char* name;
    std::vector<std::string> switchedOff;  // host NICs set down
    std::vector<std::string> unplugged;    // host NICs whose switch port is down
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> said;  // lines of the output, standard error merged
    // GoogleTest finds this function by the type of its argument and prints the row's name in
    // messages, where it would otherwise dump the bytes of the struct.
    friend void PrintTo(const HostStateCase& row, std::ostream* out) { *out << row.name; }
};

class HostState : public HostStates, public testing::WithParamInterface<HostStateCase> {};

TEST_P(HostState, ScanSaysWhatItPassesOverAndWhyNothingCanBroadcast) {
    // The camera is on eth0's LAN, so a scan still finds one when only eth1 is out of use, and a
    // scan of eth1 alone finds none.
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    // The NICs are changed only once the camera is ready, so that its start does not depend on the
    // state under test.
    for (const std::string& nic : GetParam().switchedOff) {
        ASSERT_NO_FATAL_FAILURE(SwitchOff(nic));
    }
    for (const std::string& nic : GetParam().unplugged) {
        ASSERT_NO_FATAL_FAILURE(Unplug(nic));
    }
    const CliRun run = Cli(GetParam().arguments, true);
    EXPECT_EQ(run.status, GetParam().status) << run.output;
    for (const std::string& line : GetParam().said) {
        // The newline added to each expected line demands that the message ends there, so extra
        // words after it fail the case. Other lines, such as the camera's row, may surround it.
        EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << line << "\n" << run.output;
    }
}

// The statuses tell the cases apart: 0 when a camera was found, 1 when none answered, 2 when the
// interface asked for cannot be used, 3 when no interface can broadcast. An eth1 without a carrier
// is therefore only a warning in a scan of everything, but an error when it is named.
INSTANTIATE_TEST_SUITE_P(
    Rows, HostState,
    testing::Values(
        HostStateCase{"InterfaceDown", {"eth1"}, {}, {"scan"}, 0,
                      {"vantrel-cli: warning: eth1: down, not scanned"}},
        HostStateCase{"InterfaceWithoutCarrier", {}, {"eth1"}, {"scan"}, 0,
                      {"vantrel-cli: warning: eth1: no carrier, not scanned"}},
        HostStateCase{"NothingCanBroadcast", {"eth1"}, {"eth0"}, {"scan"}, 3,
                      {"vantrel-cli: no interface can broadcast: none is up, with a carrier, an "
                       "IPv4 address and a broadcast address (lo: loopback, eth0: no carrier, "
                       "eth1: down)",
                       "vantrel-cli: connect a NIC to the cameras' network, switch it on and give "
                       "it an IPv4 address; vantrel-cli interfaces shows the state of each"}},
        HostStateCase{"UpWithoutCamera", {}, {}, {"scan", "--interface", "eth1", "--wait", "300"},
                      1, {"no camera answered within 300 ms"}},
        HostStateCase{"NamedLoopback", {}, {}, {"scan", "--interface", "lo"}, 2,
                      {"vantrel-cli: interface \"lo\" is up but is the loopback interface, which "
                       "reaches no camera: name another (see vantrel-cli interfaces)"}},
        HostStateCase{"NamedWithoutCarrier", {}, {"eth1"}, {"scan", "--interface", "eth1"}, 2,
                      {"vantrel-cli: interface \"eth1\" is up but has no carrier: connect it to "
                       "the cameras' network, or name another (see vantrel-cli interfaces)"}}),
    testsupport::CaseName());

TEST_F(HostStates, InterfacesShowsEachNicsStateAsTheSystemHasIt) {
    // Each NIC gets a different fault, so one run shows that the tool keeps "not switched on"
    // apart from "switched on but without a carrier".
    ASSERT_NO_FATAL_FAILURE(SwitchOff("eth1"));
    ASSERT_NO_FATAL_FAILURE(Unplug("eth0"));
    const CliRun run = Cli({"interfaces", "--json"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::map<std::string, std::vector<bool>> states;
    const json document = json::parse(run.output);
    for (const json& entry : document["interfaces"]) {
        // The three flags stand in the order up, carrier, broadcast. The last says whether the NIC
        // can broadcast now: eth0 is up but gives false, because it has no carrier.
        states[entry["name"]] = {entry["up"], entry["carrier"], entry["broadcast"]};
    }
    // Comparing whole maps also fails the case when an interface is missing or an unexpected one
    // is listed.
    EXPECT_EQ(states, (std::map<std::string, std::vector<bool>>{{"lo", {true, true, false}},
                                                                 {"eth0", {true, false, false}},
                                                                 {"eth1", {false, false, false}}}));
}

TEST_F(CliInLab, BadInputGivesItsMessageAndStatusAndSendsNothing) {
    const std::string file = "/tmp/" + LabPrefix() + "-bad.csv";
    std::ofstream(file) << "mac,ip,mask\n02005E100001,198.51.100.0,255.255.255.0\n";
    // One capture spans all the cases, so a packet sent by any of them shows up in the check at
    // the end.
    Capture capture("bad-input");
    ASSERT_TRUE(capture.Started()) << capture.Output();

    struct BadCase {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<BadCase> cases{
        {{"set", "02005E10000", "198.51.100.77", "255.255.255.0"},
         "vantrel-cli: MAC \"02005E10000\" is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')\n"},
        {{"set", "02005E100001", "198.51.100.256", "255.255.255.0"},
         "vantrel-cli: IP \"198.51.100.256\" is not a dotted IPv4 address\n"},
        {{"set", "02005E100001", "198.51.100.77", "255.255.0.255"},
         "vantrel-cli: mask 255.255.0.255 is not contiguous ones followed by zeros\n"},
        {{"set", "02005E100001", "198.51.100.255", "255.255.255.0"},
         "vantrel-cli: IP 198.51.100.255 is the broadcast address of 198.51.100.0/24\n"},
        {{"set", "02005E100001", "198.51.100.0", "255.255.255.0"},
         "vantrel-cli: IP 198.51.100.0 is the network address of 198.51.100.0/24\n"},
        {{"set", "02005E100001", "0.0.0.0", "255.255.255.0"}, "vantrel-cli: IP 0.0.0.0 is no address a camera can take\n"},
        {{"set", "02005E100001", "224.0.0.5", "255.255.255.0"}, "vantrel-cli: IP 224.0.0.5 is a multicast address\n"},
        {{"set", "02005E100001", "127.0.0.5", "255.0.0.0"}, "vantrel-cli: IP 127.0.0.5 is a loopback address\n"},
        {{"set", "02005E100001", "198.51.100.77", "255.255.255.0", "--gateway", "203.0.113.1"},
         "vantrel-cli: gateway 203.0.113.1 is outside the subnet 198.51.100.0/24\n"},
        {{"set", "02005E100001", "198.51.100.77", "255.255.255.0", "--interface", "eth9"},
         "vantrel-cli: no IPv4 interface \"eth9\" (see vantrel-cli interfaces)\n"},
        {{"scan", "--interface", "eth9"}, "vantrel-cli: no IPv4 interface \"eth9\" (see vantrel-cli interfaces)\n"},
        {{"reset", "0200-5E10-0001"},
         "vantrel-cli: MAC \"0200-5E10-0001\" is not twelve hexadecimal digits (bare, or in pairs between ':' or '-')\n"},
        {{"set", "--from", file},
         "vantrel-cli: " + file + ":2: IP 198.51.100.0 is the network address of 198.51.100.0/24\n"},
        {{"set", "02005E100001", "203.0.113.1", "255.255.255.0"},
         "vantrel-cli: IP 203.0.113.1 is the host's own address (eth1)\n"},
        {{"set", "02005E100001", "198.51.100.77", "255.255.255.255"},
         "vantrel-cli: mask 255.255.255.255 (/32) leaves a camera no subnet to share with the host: give /1 to /30\n"},
        {{"config", "02005E100001", "--persistent", "198.51.100.1", "255.255.255.0", "--set-first"},
         "vantrel-cli: IP 198.51.100.1 is the host's own address (eth0)\n"},
        {{"info", "203.0.113.255"},
         "vantrel-cli: TARGET 203.0.113.255 is the broadcast address of 203.0.113.0/24 (eth1), not the address of one camera\n"},
    };
    for (const BadCase& bad : cases) {
        const CliRun run = Cli(bad.arguments, true);
        // The second argument serves as the label of a failed case, so every row needs at least
        // two arguments.
        EXPECT_EQ(run.status, 2) << bad.arguments[1];
        EXPECT_EQ(run.output, bad.message);
    }
    ::unlink(file.c_str());
    EXPECT_TRUE(capture.Finish().empty());
}

TEST_F(CliInLab, TsharkDecodesEveryCommandTheCliSendsAndResetDoesNotWait) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    // The capture starts once the camera is ready and before the first command, because the test
    // accounts for every packet and not just for a sample.
    Capture capture("cli-commands");
    ASSERT_TRUE(capture.Started()) << capture.Output();

    EXPECT_EQ(Cli({"scan"}).status, 0);
    // This scan goes to one address instead of the broadcast, so it adds a single packet, out of
    // the NIC that reaches 198.51.100.10.
    EXPECT_EQ(Cli({"scan", "--unicast", "198.51.100.10"}).status, 0);
    EXPECT_EQ(Cli({"set", "02:00:5E:10:00:01", "198.51.100.77", "255.255.255.0", "--gateway",
                   "198.51.100.254"}).status, 0);
    const auto start = Clock::now();
    const CliRun reset = Cli({"reset", "02005E100001", "--json"});
    EXPECT_LT(Clock::now() - start, 4s);  // a wait would last the 4 s window; the reset has none
    EXPECT_EQ(reset.status, 0);
    EXPECT_EQ(json::parse(reset.output)["answer_awaited"], false);

    // The scan's discovery, and the set's before and after sending.
    const std::vector<Decoded> rows = capture.Finish(11);
    // The sum is 2 for the scan, 1 for the unicast scan, 6 for the set (a discovery, the command
    // and another discovery, each out of two NICs) and 2 for the reset. The reset sends no
    // discovery of its own.
    ASSERT_EQ(rows.size(), 11u);
    const auto discovery = Matching(rows, "0x0002", "255.255.255.255");
    ASSERT_EQ(discovery.size(), 6u);
    // The packets of one discovery follow each other in the capture, so rows 0 and 1, 2 and 3, and
    // 4 and 5 form the three discoveries. Each pair must hold one packet for each NIC; the ASSERT
    // on 6 above keeps the iterators within range.
    for (std::ptrdiff_t run = 0; run < 3; ++run) {
        ExpectOncePerNic({discovery.begin() + 2 * run, discovery.begin() + 2 * run + 2});
    }
    const auto unicast = Matching(rows, "0x0002", "198.51.100.10");
    ASSERT_EQ(unicast.size(), 1u);
    EXPECT_EQ(unicast[0].interfaceName, "eth0");

    const auto staticAddress = Matching(rows, "0x0004", "255.255.255.255");
    ASSERT_EQ(staticAddress.size(), 4u);
    // A multiset keeps equal entries, so it shows that each assignment was sent twice, once for
    // each NIC; a set would hide a missing copy.
    std::multiset<std::string> assignments;
    for (const Decoded& row : staticAddress) {
        EXPECT_EQ(row.payloadLength, "0x0038");
        EXPECT_EQ(row.mac, "02:00:5e:10:00:01");
        assignments.insert(row.ip + " " + row.mask + " " + row.gateway);
    }
    EXPECT_EQ(assignments, (std::multiset<std::string>{
                               "198.51.100.77 255.255.255.0 198.51.100.254",
                               "198.51.100.77 255.255.255.0 198.51.100.254",
                               "0.0.0.0 0.0.0.0 0.0.0.0", "0.0.0.0 0.0.0.0 0.0.0.0"}));
    // The four packets are split by address into the set's pair and the reset's pair, since four
    // in total would also fit three copies out of one NIC and one out of the other.
    for (const std::string ip : {"198.51.100.77", "0.0.0.0"}) {
        std::vector<Decoded> copies;
        std::copy_if(staticAddress.begin(), staticAddress.end(), std::back_inserter(copies),
                     [&](const Decoded& row) { return row.ip == ip; });
        ExpectOncePerNic(copies);
    }
    // These checks hold for all 11 packets, the unicast one included. tshark must find no
    // malformed part, and nothing it remarks on may reach the level of a warning.
    for (const Decoded& row : rows) {
        EXPECT_EQ(row.key, "0x42");
        EXPECT_EQ(row.flags, "0x11");
        EXPECT_EQ(row.requestId, "0x0001");  // each run of the tool starts its ids at 1
        EXPECT_EQ(row.malformed, "");
        EXPECT_TRUE(BelowWarning(row.expertSeverity))
            << row.interfaceName << " " << row.command << ": " << row.expertMessage;
    }
}

}  // namespace
}  // namespace netlab

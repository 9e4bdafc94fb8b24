// Adopt on LAN A, by vantrel-cli and by the window's work: a camera off the subnet, two on one
// address, one on the host's own address and well-addressed ones, with a namespace that holds an
// address and runs no camera; and the new addresses stored in the cameras across a restart.
#include "operations/adopt.h"
#include "tests/netlab/cli_run.h"
#include "tests/netlab/lab_support.h"
#include "ui/adopt_words.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace netlab {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// These are in upper case, as the tool's JSON gives them. tshark's rows have lower-case MACs, so a
// comparison with a captured row must convert first.
constexpr const char* kOff = "02:00:5E:10:00:11";   // 192.0.2.20, another subnet
constexpr const char* kNear = "02:00:5E:10:00:12";  // 198.51.100.10, keeps it: the lower MAC
constexpr const char* kTwin = "02:00:5E:10:00:13";  // 198.51.100.10 as well
constexpr const char* kMine = "02:00:5E:10:00:14";  // 198.51.100.1, the host's own address
constexpr const char* kFar = "02:00:5E:10:00:15";   // 203.0.113.30 on eth1, well addressed
// The namespace "squat" holds it without running a camera, so a scan does not show it and the ARP
// probe has to. That is why the plans below start at .129.
constexpr const char* kSquatted = "198.51.100.128";  // the first address adopt would give

// Status starts at -1 so that a run which sets no status cannot pass for success: callers compare
// the result with 0.
int Shell(const std::vector<std::string>& command) {
    int status = -1;
    RunToEnd(command, &status);
    return status;
}

// Each case starts from the same five cameras at their first addresses: three that need moving and
// two that do not. The cameras belong to the case, while the namespaces they run in stay for the
// next one, so whatever a case changes in a namespace or in the host's tables has to be undone by
// that case or reset in SetUp.
class AdoptInLab : public LabTest {
protected:
    void SetUp() override {
        LabTest::SetUp();
        // A failed ASSERT leaves just the function it stands in, so a failure in the base SetUp
        // has to be looked for here before the lab is used.
        if (HasFatalFailure()) {
            return;
        }
        const std::string prefix = LabPrefix();
        // Namespaces outlive a case, hence the check before creating one. "twin" and "mine" are
        // created with addresses of their own; the clashing addresses come with the cameras
        // started in them later.
        for (const auto& [name, address] : {std::pair{"twin", "198.51.100.11/24"},
                                            std::pair{"mine", "198.51.100.12/24"},
                                            std::pair{"squat", "198.51.100.128/24"}}) {
            if (!std::filesystem::exists("/run/netns/" + prefix + "-" + name)) {
                ASSERT_EQ(Shell({VANTREL_LAB_SH, "camera", prefix, name, "brA", address}), 0) << name;
            }
        }
        // A camera on the host's own address is seen only where a datagram from a local address
        // is accepted; and it must not answer ARP for that address, or the other cameras'
        // answers to the host could go to it instead.
        ASSERT_EQ(Shell({"sysctl", "-qw", "net.ipv4.conf.all.accept_local=1",
                         "net.ipv4.conf.eth0.accept_local=1"}),
                  0);
        // What the host learnt of its neighbours in an earlier case must not move this one's
        // plan: adopt passes over every address in the neighbour table.
        ASSERT_EQ(Shell({"ip", "neigh", "flush", "all"}), 0);
        ASSERT_EQ(Shell({"ip", "netns", "exec", prefix + "-mine", "sysctl", "-qw",
                         "net.ipv4.conf.all.accept_local=1", "net.ipv4.conf.eth0.accept_local=1",
                         "net.ipv4.conf.eth0.arp_ignore=8"}),
                  0);

        StartCameras();
    }

    void TearDown() override {
        // Cameras go before their files, so that none is left to write its file again after the
        // unlink. The result of unlink is ignored because a case without stored configuration has
        // no files.
        cameras_.clear();
        for (const char* name : kCameraNamespaces) {
            ::unlink(StateFile(name).c_str());
        }
    }

    // "squat" is missing because it runs no camera. The cameras that single cases add, "late" and
    // "stray", are started without a state file and so need no entry.
    static constexpr const char* kCameraNamespaces[] = {"off", "near", "twin", "mine", "far"};
    static std::string StateFile(const std::string& name) {
        return "/tmp/" + LabPrefix() + "-" + name + ".state";
    }

    // Each camera at its first address, its namespace's interface with the camera's MAC, as a
    // real camera's; with `keeping`, each keeps its stored configuration in a file across
    // restarts, and comes up at its persistent address when it has one. `twinOptions` go to the
    // twin.
    void StartCameras(bool keeping = false, const std::vector<std::string>& twinOptions = {}) {
        // With keeping false and twinOptions {"--held-by-another", "2"}, the twin gets those two
        // arguments and the others get none. With keeping true and no twinOptions, each camera
        // gets "--state" and its own path.
        const auto options = [keeping, &twinOptions](const char* name) {
            std::vector<std::string> chosen = keeping ? std::vector<std::string>{"--state", StateFile(name)}
                                                      : std::vector<std::string>{};
            // The conversion makes this a comparison of text; two const char pointers would be
            // compared by address.
            if (std::string(name) == "twin") {
                chosen.insert(chosen.end(), twinOptions.begin(), twinOptions.end());
            }
            return chosen;
        };
        // The interface's MAC must match the one its camera reports below, for instance
        // 02:00:5E:10:00:11 and 02005E100011. Otherwise a frame sent to the reported MAC would not
        // be taken in by the namespace.
        for (const auto& [name, mac] : {std::pair{"off", kOff}, std::pair{"near", kNear},
                                        std::pair{"twin", kTwin}, std::pair{"mine", kMine},
                                        std::pair{"far", kFar}}) {
            ASSERT_EQ(Shell({"ip", "-n", LabPrefix() + "-" + name, "link", "set", "dev", "eth0",
                             "address", mac}),
                      0)
                << name;
        }
        // On a restart the old cameras go first, since the new ones run in the same namespaces and
        // at the same addresses.
        cameras_.clear();
        cameras_.emplace_back("off", "192.0.2.20/24", "02005E100011", "Kestrel Optics", "KX-OFF",
                              options("off"));
        cameras_.emplace_back("near", "198.51.100.10/24", "02005E100012", "Kestrel Optics",
                              "KX-A", options("near"));
        cameras_.emplace_back("twin", "198.51.100.10/24", "02005E100013", "Kestrel Optics",
                              "KX-B", options("twin"));
        cameras_.emplace_back("mine", "198.51.100.1/24", "02005E100014", "Kestrel Optics", "KX-C",
                              options("mine"));
        cameras_.emplace_back("far", "203.0.113.30/24", "02005E100015", "Kestrel Optics",
                              "KX-FAR", options("far"));
        // Readiness is asked after all five have been started, and a camera that fails shows its
        // own output in the message.
        for (LabCamera& camera : cameras_) {
            ASSERT_TRUE(camera.Ready()) << camera.Process().Output();
        }
    }

    // A list builds each camera in place and does not move it when others are added. The order
    // matters as well: the first one is "off", whose output AdoptStops waits for.
    std::list<LabCamera> cameras_;
};

// A command captured on two interfaces gives two rows, so the size of the result tells both how
// many commands went out and whether one left through more NICs than it should.
std::vector<Decoded> StaticAddressCommands(const std::vector<Decoded>& rows) {
    std::vector<Decoded> found;
    for (const Decoded& row : rows) {
        if (row.command == "0x0004") {
            found.push_back(row);
        }
    }
    return found;
}

TEST_F(AdoptInLab, MovesTheThreeOntoFreeAddressesPastTheSquatterAndAScanThenReachesAll) {
    // The capture has to run before adopt does, or the first commands could be missed and the
    // count below would be too low.
    Capture capture("adopt-moves");
    ASSERT_TRUE(capture.Started()) << capture.Output();
    const CliRun run = Cli({"adopt", "--json"});
    ASSERT_EQ(run.status, 0) << run.output;
    const json document = json::parse(run.output);

    struct Expected {
        const char* mac;
        const char* from;
        const char* to;
        const char* reason;
    };
    // With .128 answered by the squatter, the three get the next addresses in turn: .129, .130 and
    // .131. kNear and kTwin share .10, and just one of them has to leave it.
    const std::vector<Expected> expected{{kOff, "192.0.2.20", "198.51.100.129", "outside_subnet"},
                                         {kTwin, "198.51.100.10", "198.51.100.130", "shared_address"},
                                         {kMine, "198.51.100.1", "198.51.100.131", "host_address"}};
    // Fatal, because the loop below indexes the cameras by the expected rows.
    ASSERT_EQ(document["cameras"].size(), expected.size()) << document.dump(2);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const json& camera = document["cameras"][i];
        EXPECT_EQ(camera["mac"], expected[i].mac);
        EXPECT_EQ(camera["interface"], "eth0");
        EXPECT_EQ(camera["ip"], expected[i].from);
        EXPECT_EQ(camera["new_ip"], expected[i].to);
        EXPECT_EQ(camera["new_mask"], "255.255.255.0");
        EXPECT_EQ(camera["reason"], expected[i].reason);
        EXPECT_EQ(camera["outcome"], "adopted") << camera.dump();
    }
    EXPECT_EQ(document["adopted"], 3);
    EXPECT_EQ(document["probe"]["answered"], json::array({kSquatted}));
    // The twin was asked by frames to its MAC, which kNear (on the same address) never sees.
    EXPECT_EQ(document["cameras"][1]["in_use"]["state"], "no") << document.dump(2);
    // An unchecked camera is still moved, as the outcomes above show. It is a "yes", or a check
    // that was tried and could not be made, that leaves a camera alone.
    EXPECT_EQ(document["cameras"][0]["in_use"]["state"], "not_checked");
    EXPECT_EQ(document["cameras"][2]["in_use"]["state"], "not_checked");
    const std::vector<Decoded> sent = StaticAddressCommands(capture.Finish());
    // One row for each camera moved, all on eth0: a copy sent through eth1 would make the count
    // larger than three.
    EXPECT_EQ(sent.size(), 3u);
    for (const Decoded& command : sent) {
        EXPECT_EQ(command.interfaceName, "eth0") << command.mac;
    }
    std::set<std::string> kept;
    for (const json& camera : document["kept"]) {
        kept.insert(camera["mac"].get<std::string>());
    }
    EXPECT_EQ(kept, (std::set<std::string>{kNear, kFar}));

    // A fresh scan asks the cameras themselves, so the result does not rest on what adopt reported
    // about its own work.
    const json scan = ScanJson();
    ASSERT_EQ(scan["count"], 5) << scan.dump(2);
    for (const json& camera : scan["cameras"]) {
        EXPECT_EQ(camera["off_subnet"], false) << camera.dump();
        EXPECT_EQ(camera["duplicate_ip"], false) << camera.dump();
    }
    EXPECT_EQ((*CameraWithMac(scan, kNear))["ip"], "198.51.100.10");
    EXPECT_EQ((*CameraWithMac(scan, kFar))["ip"], "203.0.113.30");
    EXPECT_EQ((*CameraWithMac(scan, kMine))["ip"], "198.51.100.131");

    // Adopt can be repeated: the three moved cameras now count as usable beside kNear and kFar,
    // which makes five, and having nothing to do is a success.
    const CliRun again = Cli({"adopt"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.output, "nothing to adopt: 5 cameras already usable\n");
}

TEST_F(AdoptInLab, PersistentAddressesSurviveARestartOfTheCameras) {
    // SetUp started the cameras without state files, so they are started again with them. No files
    // exist yet, so they still come up at their first addresses.
    StartCameras(true);
    const CliRun run = Cli({"adopt", "--persistent", "--json"});
    ASSERT_EQ(run.status, 0) << run.output;
    const json document = json::parse(run.output);
    EXPECT_EQ(document["persistent"], true);
    ASSERT_EQ(document["cameras"].size(), 3u) << document.dump(2);
    for (const json& camera : document["cameras"]) {
        EXPECT_EQ(camera["outcome"], "adopted") << camera.dump();
        EXPECT_EQ(camera["persistent"]["outcome"], "done") << camera.dump();
        EXPECT_EQ(camera["persistent"]["control_released"], true);
    }

    // The cameras are given the same first addresses as before, so one that had stored nothing
    // would be back at, say, 192.0.2.20. The new addresses can come from the state files alone.
    StartCameras(true);
    const json scan = ScanJson();
    ASSERT_EQ(scan["count"], 5) << scan.dump(2);
    for (const auto& [mac, ip] : {std::pair{kOff, "198.51.100.129"}, std::pair{kTwin, "198.51.100.130"},
                                  std::pair{kMine, "198.51.100.131"}, std::pair{kNear, "198.51.100.10"},
                                  std::pair{kFar, "203.0.113.30"}}) {
        const json* camera = CameraWithMac(scan, mac);
        ASSERT_NE(camera, nullptr) << mac;
        EXPECT_EQ((*camera)["ip"], ip) << mac;
        EXPECT_EQ((*camera)["off_subnet"], false) << mac;
        EXPECT_EQ((*camera)["duplicate_ip"], false) << mac;
    }
}

// A neighbour the host knows and its default gateway (198.51.100.254) may belong to devices that
// missed the scan and ignore ARP: adopt never plans them.
TEST_F(AdoptInLab, NeverPlansANeighbourOfTheHostNorItsDefaultGateway) {
    // No device answers ARP for .129, so the neighbour table is the one sign that it is taken.
    // With .128 squatted and .129 known, the plan moves up by one and starts at .130.
    ASSERT_EQ(Shell({"ip", "neigh", "replace", "198.51.100.129", "lladdr", "02:00:5e:10:00:99",
                     "dev", "eth0", "nud", "permanent"}),
              0);
    const CliRun plan = Cli({"adopt", "--dry-run"});
    EXPECT_EQ(plan.status, 0) << plan.output;
    EXPECT_NE(RowOf(plan.output, kOff).find("198.51.100.130"), std::string::npos) << plan.output;
    EXPECT_NE(RowOf(plan.output, kTwin).find("198.51.100.131"), std::string::npos) << plan.output;
    EXPECT_NE(RowOf(plan.output, kMine).find("198.51.100.132"), std::string::npos) << plan.output;

    // The range has three addresses, but .254 is the default gateway, which leaves .252 and .253
    // for three cameras.
    const CliRun upToTheGateway =
        Cli({"adopt", "--dry-run", "--range", "198.51.100.252-198.51.100.254"}, true);
    EXPECT_EQ(upToTheGateway.status, 2) << upToTheGateway.output;
    EXPECT_NE(upToTheGateway.output.find("3 cameras to adopt, but only 2 free addresses in "),
              std::string::npos)
        << upToTheGateway.output;
    // The flush in SetUp passes over permanent entries, so this one must be deleted here or the
    // plans of later cases would shift by an address.
    EXPECT_EQ(Shell({"ip", "neigh", "del", "198.51.100.129", "dev", "eth0"}), 0);
}

// A camera that missed the first scan and ignores ARP holds the address the plan gives out:
// the scan that checks hears two devices there, and the camera moved onto it is not adopted.
TEST_F(AdoptInLab, ACameraThatNowSharesItsNewAddressIsNotAdopted) {
    const std::string prefix = LabPrefix();
    if (!std::filesystem::exists("/run/netns/" + prefix + "-late")) {
        ASSERT_EQ(Shell({VANTREL_LAB_SH, "camera", prefix, "late", "brA", "198.51.100.129/24"}), 0);
    }
    // Without this the kernel would answer the ARP probe for .129, and the plan would pass over
    // the address instead of giving it out.
    ASSERT_EQ(Shell({"ip", "netns", "exec", prefix + "-late", "sysctl", "-qw",
                     "net.ipv4.conf.eth0.arp_ignore=8"}),
              0);
    std::optional<LabCamera> late;
    // Missing one discovery hides the camera from the scan that makes the plan and lets it answer
    // the scan that checks the moves.
    late.emplace("late", "198.51.100.129/24", "02005E100017", "Kestrel Optics", "KX-LATE",
                 std::vector<std::string>{"--miss-discoveries", "1"});
    ASSERT_TRUE(late->Ready()) << late->Process().Output();
    const CliRun run = Cli({"adopt", "--json"});
    // The camera and its address are cleared away before the result is judged, because a failed
    // ASSERT below would leave the test at once. An optional lets the camera end here and not at
    // the end of the scope.
    late.reset();
    // No later case may find the address held.
    EXPECT_EQ(Shell({"ip", "-n", prefix + "-late", "-4", "addr", "flush", "dev", "eth0"}), 0);
    EXPECT_EQ(Shell({"ip", "netns", "exec", prefix + "-late", "sysctl", "-qw",
                     "net.ipv4.conf.eth0.arp_ignore=0"}),
              0);
    // Status 1 means that the run went through but some camera was not adopted. In these cases 0
    // is full success, 2 a refused plan, 3 a missing capability and 130 a stop by signal.
    EXPECT_EQ(run.status, 1) << run.output;
    const json document = json::parse(run.output);
    const json& off = document["cameras"][0];
    EXPECT_EQ(off["mac"], kOff);
    EXPECT_EQ(off["new_ip"], "198.51.100.129");
    EXPECT_EQ(off["outcome"], "shares_address") << off.dump(2);
    EXPECT_EQ(off["shares_with"],
              json::parse(R"([{"mac": "02:00:5E:10:00:17", "interface": "eth0"}])"));
    // One clash does not hold up the rest: kTwin and kMine are still adopted.
    EXPECT_EQ(document["adopted"], 2);
}

TEST_F(AdoptInLab, DryRunShowsThePlanAndSendsNoStaticAddressCommand) {
    Capture capture("adopt-dry-run");
    ASSERT_TRUE(capture.Started()) << capture.Output();
    const CliRun run = Cli({"adopt", "--dry-run"});
    EXPECT_EQ(run.status, 0) << run.output;
    std::cout << run.output;
    EXPECT_NE(RowOf(run.output, kOff).find("198.51.100.129"), std::string::npos) << run.output;
    EXPECT_NE(RowOf(run.output, kTwin).find("198.51.100.130"), std::string::npos);
    EXPECT_NE(RowOf(run.output, kMine).find("198.51.100.131"), std::string::npos);
    // RowOf gives an empty string for a camera without a row: kNear keeps its address and is not
    // part of the plan.
    EXPECT_EQ(RowOf(run.output, kNear), "");
    EXPECT_NE(run.output.find("dry run: nothing was sent but the scan, the ARP probes and the "
                              "reads of control registers"),
              std::string::npos);

    const std::vector<Decoded> rows = capture.Finish();
    EXPECT_TRUE(StaticAddressCommands(rows).empty());
    // One discovery on each NIC means one scan: a dry run moves nothing, so it has no second scan
    // to check the moves. The capture is finished before ScanJson below, whose own discovery would
    // otherwise be counted too.
    ExpectOncePerNic(Matching(rows, "0x0002", "255.255.255.255"));
    EXPECT_EQ((*CameraWithMac(ScanJson(), kOff))["ip"], "192.0.2.20");
}

TEST_F(AdoptInLab, TooFewFreeAddressesInTheRangeIsRefusedBeforeAnyCommand) {
    Capture capture("adopt-too-few");
    ASSERT_TRUE(capture.Started()) << capture.Output();
    // Three addresses in the range less the squatter at .128 leave two for three cameras. The
    // whole run is refused; the two that would fit are not moved either.
    const CliRun run = Cli({"adopt", "--range", "198.51.100.128-198.51.100.130"}, true);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, "vantrel-cli: eth0: 3 cameras to adopt, but only 2 free addresses in "
                          "198.51.100.128-198.51.100.130; no camera was changed\n");
    EXPECT_TRUE(StaticAddressCommands(capture.Finish()).empty());
}

TEST_F(AdoptInLab, ACameraAnotherApplicationControlsStaysWhereItIsAndTheDryRunSaysSoToo) {
    // The twin's control register then reads 2, as if another application held control. Its
    // address is still shared, so it stays in need of a move that adopt must not make.
    StartCameras(false, {"--held-by-another", "2"});
    const CliRun dryRun = Cli({"adopt", "--dry-run"});
    EXPECT_EQ(dryRun.status, 1) << dryRun.output;
    EXPECT_NE(dryRun.output.find(std::string(kTwin) + " at 198.51.100.10: left alone, in use: "
                                 "another application controls it (its control register reads "
                                 "0x00000002)"),
              std::string::npos)
        << dryRun.output;

    Capture capture("adopt-in-use");
    ASSERT_TRUE(capture.Started()) << capture.Output();
    const CliRun run = Cli({"adopt", "--json"});
    // The dry run has to foretell the exit status as well, so the two are compared with each
    // other.
    EXPECT_EQ(run.status, dryRun.status) << run.output;
    const json document = json::parse(run.output);
    ASSERT_EQ(document["cameras"].size(), 3u) << document.dump(2);
    EXPECT_EQ(document["cameras"][1]["mac"], kTwin);
    EXPECT_EQ(document["cameras"][1]["in_use"]["state"], "yes");
    EXPECT_EQ(document["cameras"][1]["in_use"]["privilege"], 2);
    EXPECT_EQ(document["cameras"][1]["outcome"], "left_alone");
    EXPECT_EQ(document["adopted"], 2);
    for (const Decoded& command : StaticAddressCommands(capture.Finish())) {
        std::string mac = command.mac;
        // tshark gives the MAC in lower case, so without this the comparison below would hold for
        // every row and prove nothing. The parameter is unsigned char because toupper is undefined
        // for negative values.
        std::transform(mac.begin(), mac.end(), mac.begin(), [](unsigned char c) { return std::toupper(c); });
        EXPECT_NE(mac, kTwin) << "a command for the controlled camera";
        EXPECT_EQ(command.interfaceName, "eth0");
    }

    const json scan = ScanJson();
    std::set<std::string> atShared;
    for (const json& camera : scan["cameras"]) {
        if (camera["ip"] == "198.51.100.10") {
            atShared.insert(camera["mac"].get<std::string>());
        }
    }
    // Both cameras are still at .10: the clash remains, since kNear is not moved in the twin's
    // stead.
    EXPECT_EQ(atShared, (std::set<std::string>{kNear, kTwin})) << scan.dump(2);
    EXPECT_EQ((*CameraWithMac(scan, kOff))["ip"], "198.51.100.129");
}

// Ctrl+C, and a hang-up when the terminal closes, alike.
class AdoptStops : public AdoptInLab, public testing::WithParamInterface<int> {};

TEST_P(AdoptStops, DuringTheScanSendNoStaticAddressCommandAndExit130) {
    Capture capture("adopt-ctrl-c");
    ASSERT_TRUE(capture.Started()) << capture.Output();
    // The long wait keeps the scan open, so that the signal arrives during it and not after the
    // first command.
    ChildProcess cli({VANTREL_CLI, "adopt", "--persistent", "--wait", "20000"}, true, GetParam());
    // The signal must not be sent before the scan is under way. The first camera, "off", printing
    // the host's discovery is the proof that it is.
    ASSERT_TRUE(cameras_.front().Process().WaitForOutput("discovery from 198.51.100.1:", 10s))
        << cameras_.front().Process().Output();
    // 130 is 128 plus SIGINT's number 2, and a hang-up is expected to give the same status, not
    // the 129 its own number would make.
    EXPECT_EQ(cli.Stop(), 130) << cli.Output();
    EXPECT_EQ(cli.Output(), "vantrel-cli: stopped during the scan; no camera was changed\n");
    EXPECT_TRUE(StaticAddressCommands(capture.Finish()).empty());
    const json scan = ScanJson();
    EXPECT_EQ((*CameraWithMac(scan, kOff))["ip"], "192.0.2.20");
    EXPECT_EQ((*CameraWithMac(scan, kMine))["ip"], "198.51.100.1");
}

INSTANTIATE_TEST_SUITE_P(Signals, AdoptStops, testing::Values(SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::string(row.param == SIGINT ? "CtrlC" : "HangUp");
                         });

// The window's adopt as it runs: the plan first (the scan, the probes, the reads by MAC), then the
// moves of exactly that plan, on the host's own interfaces with the real probes and frames. A
// stray camera on LAN B, off its subnet, moves through eth1 meanwhile.
TEST_F(AdoptInLab, TheWindowsWorkMovesExactlyThePlannedCamerasOnBothNicsAndSaysSo) {
    constexpr const char* kStray = "02:00:5E:10:00:16";
    if (!std::filesystem::exists("/run/netns/" + LabPrefix() + "-stray")) {
        ASSERT_EQ(Shell({VANTREL_LAB_SH, "camera", LabPrefix(), "stray", "brB", "192.0.2.50/24"}), 0);
    }
    ASSERT_EQ(Shell({"ip", "-n", LabPrefix() + "-stray", "link", "set", "dev", "eth0", "address", kStray}),
              0);
    // A local object and not part of cameras_, so the stray ends with this test and other cases
    // keep to five cameras.
    LabCamera stray("stray", "192.0.2.50/24", "02005E100016", "Kestrel Optics", "KX-STRAY");
    ASSERT_TRUE(stray.Ready()) << stray.Process().Output();

    operations::AdoptRequest request;
    request.host = operations::Host{platform::QueryIpv4Interfaces().interfaces, std::nullopt};
    request.dryRun = true;
    const operations::AdoptSettings settings;
    const operations::AdoptResult planned = operations::PlanAdopt(request, settings);
    ASSERT_EQ(planned.refusal, operations::AdoptResult::Refusal::None);
    // Three cameras on eth0 and the stray on eth1; kNear and kFar are not among them. Fatal, as
    // rows up to index 3 are read below.
    ASSERT_EQ(planned.plan.adoptions.size(), 4u);
    const std::vector<ui::PlanRow> rows = ui::AdoptPlanRows(planned);
    EXPECT_EQ(rows[0].cells[4], "198.51.100.129");
    EXPECT_EQ(rows[3].cells[2], "eth1");
    // Each NIC hands out addresses of its own subnet: on eth1 that starts at .128 too, and there
    // no squatter holds it.
    EXPECT_EQ(rows[3].cells[4], "203.0.113.128");
    EXPECT_EQ((*CameraWithMac(ScanJson(), kOff))["ip"], "192.0.2.20");

    // Started after the planning, so the rows counted below belong to the moves alone.
    Capture capture("adopt-window");
    ASSERT_TRUE(capture.Started()) << capture.Output();
    const ui::ActionReport report = ui::AdoptReport(
        operations::CarryOutAdoption(planned, request.host, false, settings));
    // The whole text is compared, so a line about a camera outside the plan would fail the case as
    // well.
    EXPECT_EQ(report.text,
              std::string(kOff) + " moved from 192.0.2.20 to 198.51.100.129\n" + kTwin +
                  " moved from 198.51.100.10 to 198.51.100.130\n" + kMine +
                  " moved from 198.51.100.1 to 198.51.100.131\n" + kStray +
                  " moved from 192.0.2.50 to 203.0.113.128\n");
    EXPECT_FALSE(report.failed);
    EXPECT_TRUE(report.changedCameras);
    std::map<std::string, int> byInterface;
    for (const Decoded& command : StaticAddressCommands(capture.Finish())) {
        ++byInterface[command.interfaceName];
    }
    // Each command leaves through the NIC its camera was found on; commands sent through both
    // would double the counts.
    EXPECT_EQ(byInterface, (std::map<std::string, int>{{"eth0", 3}, {"eth1", 1}}));
    const json scan = ScanJson();
    ASSERT_EQ(scan["count"], 6) << scan.dump(2);
    for (const json& camera : scan["cameras"]) {
        EXPECT_EQ(camera["off_subnet"], false) << camera.dump();
        EXPECT_EQ(camera["duplicate_ip"], false) << camera.dump();
    }
    EXPECT_EQ((*CameraWithMac(scan, kFar))["ip"], "203.0.113.30");
}

// vantrel-cli as root without CAP_NET_RAW, which the bounding set takes from it at exec.
CliRun CliWithoutNetRaw(const std::vector<std::string>& arguments) {
    // The capability is dropped from the inheritable set too: at exec, root's permitted set is
    // formed from the inheritable set as well as the bounding set, so one left there would come
    // back.
    std::vector<std::string> command{"setpriv", "--bounding-set", "-net_raw", "--inh-caps",
                                     "-net_raw", VANTREL_CLI};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess child(command, true);
    CliRun run;
    run.status = child.Finish(std::chrono::seconds{60});
    run.output = child.Output();
    return run;
}

TEST_F(AdoptInLab, WithoutCapNetRawItSendsNothingUnlessToldToGoOnWithoutTheProbe) {
    Capture capture("adopt-unprivileged");
    ASSERT_TRUE(capture.Started()) << capture.Output();
    const CliRun refused = CliWithoutNetRaw({"adopt"});
    EXPECT_EQ(refused.status, 3) << refused.output;
    EXPECT_EQ(refused.output, "vantrel-cli: cannot probe the link of eth0 for addresses in use: a "
                              "packet socket needs CAP_NET_RAW (Operation not permitted); run as "
                              "root or with that capability. Nothing was sent; give --no-probe to "
                              "adopt without the probe\n");
    // Not even a discovery was captured: the missing capability is noticed before the scan.
    EXPECT_TRUE(capture.Finish().empty());

    // Nor can the twin be asked by its MAC whether it is in use: it would be left alone.
    const CliRun dryRun = CliWithoutNetRaw({"adopt", "--no-probe", "--dry-run"});
    EXPECT_EQ(dryRun.status, 1) << dryRun.output;
    EXPECT_NE(dryRun.output.find(std::string(kTwin) + " at 198.51.100.10: left alone, in use: cannot "
                                 "tell: another device answers at 198.51.100.10 too, and no frame "
                                 "can be sent to its MAC: a packet socket needs CAP_NET_RAW"),
              std::string::npos)
        << dryRun.output;
    EXPECT_NE(dryRun.output.find("ARP probe skipped (--no-probe)"), std::string::npos);
    // Without the probe the squatted address is given out: what the probe is for.
    EXPECT_NE(RowOf(dryRun.output, kOff).find(kSquatted), std::string::npos) << dryRun.output;
}

}  // namespace
}  // namespace netlab

// Writes the JSON document of every command, in its main variants, to the folder that
// VANTREL_JSON_DOCUMENTS names, as <schema>.<case>.json; check_json_contract.py then holds each
// against its schema. The commands run against the device double on loopback; the outcomes a
// double cannot bring about (a failed write, a camera that is not the one named, a doctor's
// every finding) are rendered from results made here.
#include "cli/commands/adopt.h"
#include "cli/commands/config.h"
#include "cli/commands/info.h"
#include "cli/commands/name.h"
#include "cli/doctor_words.h"
#include "cli/render_json.h"
#include "gvcp/bootstrap_registers.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cli {
namespace {

using namespace std::chrono_literals;
using doubles::AnswerKind;
using doubles::DeviceDoubleOptions;
using doubles::DeviceIdentity;
using doubles::PlannedAnswer;
using nlohmann::json;
using operations::AdoptOutcome;
using operations::AdoptReason;
using operations::AdoptResult;
using operations::Adoption;
using operations::Assignment;
using operations::CameraAt;
using operations::CheckPath;
using operations::FoundCamera;
using operations::InUseCheck;
using operations::SetOutcome;

constexpr const char* kDeviceMac = "00:1A:2B:3C:4D:5E";  // the double's own camera

// Writes `document` as <schema>.<name>.json; the document must be one JSON value and, unless
// it is an error document, not name an error.
void Keep(const std::string& schema, const std::string& name, const std::string& document) {
    // The folder is read from the environment at each call. The ASSERT below it leaves only Keep,
    // not the test that called it, so a caller with two documents to write reports the failure
    // twice.
    const char* folder = std::getenv("VANTREL_JSON_DOCUMENTS");
    ASSERT_NE(folder, nullptr) << "VANTREL_JSON_DOCUMENTS names no folder";
    // parse throws on malformed JSON and on anything that follows the first value, so such a
    // document fails the test and is not written.
    const json parsed = json::parse(document);
    EXPECT_EQ(parsed.contains("error"), schema == "error") << document;
    // The file is named from both parts, so schema "set" and name "done" give set.done.json. A
    // pair used twice would overwrite the earlier document. The stream is a temporary, so the file
    // is flushed and closed by the end of this statement.
    std::ofstream(std::filesystem::path(folder) / (schema + "." + name + ".json")) << document;
}

DeviceIdentity Camera(std::uint8_t macLast, platform::Ipv4Value ip) {
    DeviceIdentity identity;
    identity.mac = {0x02, 0x00, 0x5E, 0x10, 0x00, macLast};
    identity.ip = ip;
    identity.mask = 0xFF000000;
    identity.gateway = 0;
    identity.userDefinedName = "cell-" + std::to_string(macLast);
    return identity;
}

// The double's camera at 127.0.0.1, inside the loopback interface's subnet.
DeviceDoubleOptions OnLoopback(doubles::RegisterFeatures features = {}) {
    DeviceDoubleOptions options;
    options.identity.ip = doubles::kLoopback;
    options.identity.mask = 0xFF000000;
    options.identity.gateway = 0;
    options.registerFeatures = features;
    return options;
}

// The rows pass 0x2 where a change by config or name has to fail, and 0x3 where even info has to
// fail.
doubles::RegisterFeatures HeldByAnother(std::uint32_t privilege) {
    doubles::RegisterFeatures features;
    features.heldByAnother = privilege;
    return features;
}

// Serves the "unsupported" rows of two commands at once: the capability value makes config --dhcp
// fail, and the missing user-defined name makes name fail.
doubles::RegisterFeatures Lacking() {
    doubles::RegisterFeatures features;
    features.ipCapability = 0x4;
    features.userDefinedName = false;
    return features;
}

DeviceDoubleOptions OffEverySubnet() {
    DeviceDoubleOptions options = OnLoopback();
    options.identity.ip = 0x0A000005;  // 10.0.0.5
    return options;
}

// What a row may set up before its command runs.
struct Scene {
    // The members are references to the fixture's own, so what a row's setup assigns is what Run
    // then works with. A copy here would silently lose the setup.
    doubles::GvcpDeviceDouble& device;
    std::string& file;
    std::function<bool()>& stopRequested;
    std::vector<platform::Ipv4Interface>& host;
    FakeLinks& links;
    // The rows that stop between two cameras set this to 1, so that the second is not already
    // under way when the stop comes.
    std::size_t& parallelSets;
};

// One command to run and the document it must give. `schema` and `name` together name both the
// test and the file, so the pair must be unique, while a name such as "batch" may recur under
// another schema.
struct CommandCase {
    const char* name;
    const char* schema;
    std::vector<std::string> arguments;
    ExitStatus status;
    // Given to the fixture's constructor, so it shapes the double before `arrange` can touch it.
    DeviceDoubleOptions options;
    // Runs after the fixture is built and before the command. An empty function, written {} in the
    // rows, means there is nothing to set up.
    std::function<void(Scene&)> arrange;
    // GoogleTest finds this through the argument's type and prints the row's name in messages;
    // without it a row would be printed as raw bytes.
    friend void PrintTo(const CommandCase& row, std::ostream* out) { *out << row.name; }
};

class Documents : public CliFixture, public testing::WithParamInterface<CommandCase> {
protected:
    // GetParam is usable in a constructor because GoogleTest sets the parameter before it creates
    // the fixture.
    Documents() : CliFixture(GetParam().options) {}
};

TEST_P(Documents, OfEachCommandAreWritten) {
    const CommandCase& row = GetParam();
    Scene scene{device_, file_, stopRequested_, host_, links_, parallelSets_};
    // Calling an empty std::function throws, so rows without a setup must be passed over.
    if (row.arrange) {
        row.arrange(scene);
    }
    const Outcome outcome = Run(row.arguments);
    // This is an EXPECT, so a wrong exit status still lets the document be written, and what the
    // command said on its error stream is shown with the failure.
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    Keep(row.schema, row.name, outcome.out);
}

void Cameras(Scene& scene) {
    DeviceIdentity narrow = Camera(5, 0x7F00001E);  // 127.0.0.30/32: lo's 127.0.0.1 is outside
    narrow.mask = 0xFFFFFFFF;
    DeviceIdentity twin = Camera(1, 0x7F00000A);
    twin.serialNumber = "SN-0002";
    scene.device.SetPlan({PlannedAnswer().Showing(Camera(2, 0x7F000014)), PlannedAnswer(AnswerKind::Junk),
                          PlannedAnswer().Showing(Camera(1, 0x7F00000A)), PlannedAnswer().Showing(twin),
                          PlannedAnswer().FromOtherAddress().Showing(Camera(3, 0x0A000005)),
                          PlannedAnswer().Showing(Camera(4, 0x7F000014)), PlannedAnswer().Showing(narrow)});
}

void Silent(Scene& scene) { scene.device.SetPlan({}); }

void StopOnceAnswered(Scene& scene) {
    // The zero timeout makes this a poll: it tells whether one answer has gone out and does not
    // hold up the caller. The row waits 30000 ms, so it is this stop that ends the scan early. The
    // capture refers to the double itself, since the fixture keeps the callback longer than the
    // Scene lives.
    scene.stopRequested = [&device = scene.device] { return device.WaitForAnswered(1, 0ms); };
}

void StopAtOnce(Scene& scene) {
    // The stop is already requested when the command first asks, so the config row that uses this
    // expects an error document and not a config one.
    scene.stopRequested = [] { return true; };
}

void TwoLines(Scene& scene) {
    // The first line leaves out the gateway that the header names, and the second writes its MAC
    // with dashes. Only the second MAC is the double's, so one camera of the batch cannot be found
    // and the row expects NotDone.
    scene.file = "mac,ip,mask,gateway\n"
                 "02:00:5E:10:00:09,192.168.0.79,255.255.255.0\n"
                 "00-1A-2B-3C-4D-5E,192.168.0.78,255.255.255.0,192.168.0.1\n";
}

void StopAfterTheFirstCamera(Scene& scene) {
    // With one set at a time, the second camera has to wait for the first, which gives the stop a
    // gap to fall into.
    scene.parallelSets = 1;
    scene.stopRequested = [&device = scene.device] {
        // One copy of the list supplies both begin and end; two separate calls could give
        // iterators into different lists.
        const auto received = device.Received();
        return std::any_of(received.begin(), received.end(), [](const auto& command) {
            // Bytes 2 and 3 of a GVCP command hold its number, high byte first, so the size is
            // checked before byte 3 is read. The stop is requested once such a command has reached
            // the double.
            return command.bytes.size() >= 4 && command.bytes[3] == 0x04;  // a static address
        });
    };
    // The double's own camera comes first, so its set is the one that sets off the stop, and the
    // line after it is what the batch leaves undone.
    scene.file = "mac,ip,mask\n"
                 "00:1A:2B:3C:4D:5E,192.168.0.78,255.255.255.0\n"
                 "02:00:5E:10:00:09,192.168.0.79,255.255.255.0\n";
}

void StoreTwo(Scene& scene) {
    // The header is in capitals and puts the mask before the address, so the columns have to be
    // found by name and not by place. The first line ends in an empty gateway, and its MAC is not
    // the double's, hence NotDone for the batch.
    scene.file = "MAC,Mask,IP,Gateway\n"
                 "02:00:5E:10:00:09,255.255.255.0,198.51.100.21,\n"
                 "00-1A-2B-3C-4D-5E,255.255.255.0,198.51.100.20,198.51.100.254\n";
}

void StopOnceStored(Scene& scene) {
    scene.stopRequested = [&device = scene.device] {
        // Both halves are needed. The address alone would allow a stop while the first camera is
        // still under control and being worked on; waiting until no controller is left puts the
        // stop after that camera and before the next.
        return device.Stored().persistent.ip != 0 && !device.Controller();
    };
    scene.file = "mac,ip,mask\n00:1A:2B:3C:4D:5E,198.51.100.20,255.255.255.0\n"
                 "02:00:5E:10:00:09,198.51.100.21,255.255.255.0\n";
}

// lo stands for a camera NIC: the double's own camera, 00:1A:2B:3C:4D:5E at 192.168.0.10, is
// outside its subnet.
void AdoptOnLoopback(Scene& scene) { scene.host[0].broadcast = true; }

void AdoptSeveral(Scene& scene) {
    AdoptOnLoopback(scene);
    scene.device.SetPlan({PlannedAnswer(), PlannedAnswer().Showing(Camera(1, 0x7F00000A)),
                          PlannedAnswer().Showing(Camera(2, 0x7F000001)),
                          PlannedAnswer().Showing(Camera(3, 0x7F00000A))});
    scene.links.held = {0x7F0000C8};  // 127.0.0.200
}

void AdoptRefused(Scene& scene) {
    AdoptOnLoopback(scene);
    // adopt must find the camera before the camera can refuse an address, so the plan holds a
    // plain answer beside the error status.
    scene.device.SetPlan({PlannedAnswer(AnswerKind::ErrorStatus), PlannedAnswer()});
}

void AdoptStoppedBetweenCameras(Scene& scene) {
    AdoptOnLoopback(scene);
    scene.device.SetPlan({PlannedAnswer(), PlannedAnswer().Showing(Camera(2, 0x0A000005))});
    scene.parallelSets = 1;
    scene.stopRequested = [&device = scene.device] {
        const auto received = device.Received();
        return std::any_of(received.begin(), received.end(), [](const doubles::ReceivedCommand& command) {
            // Both bytes of the command number are compared, so only command 0x0004, the one that
            // sets a static address, sets off the stop. The size test comes first because it
            // guards the two reads after it.
            return command.bytes.size() > 3 && command.bytes[2] == 0x00 && command.bytes[3] == 0x04;
        });
    };
}

// Keeps just the first interface, lo, which has not been marked as able to broadcast. The scan
// then has nowhere to send, and the row expects SystemError where a scan without answers gives
// NotDone.
void NothingCanBroadcast(Scene& scene) { scene.host = {scene.host[0]}; }

// Shared by the three config rows that store a whole persistent configuration. It starts with the
// option itself, so it can follow any head that names the command and the camera.
const std::vector<std::string> kPersistent{"--persistent", "198.51.100.20", "255.255.255.0",
                                           "--gateway", "198.51.100.254"};

// Takes the head by value, so it can be extended and returned while the shared tail stays as it
// is. A head of 3 arguments joined to kPersistent gives 8.
std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Rows whose schema is "error" expect a document with an "error" member, and the other rows one
// without it, whatever the exit status. A set that is refused, for instance, ends NotDone and
// still gives a "set" document.
INSTANTIATE_TEST_SUITE_P(
    Commands, Documents,
    testing::Values(
        CommandCase{"host", "interfaces", {"interfaces", "--json"}, ExitStatus::Done, {}, {}},
        CommandCase{"marks", "scan", {"scan", "--wait", "300", "--json"}, ExitStatus::Done, {}, Cameras},
        CommandCase{"unicast", "scan", {"scan", "--unicast", "127.0.0.1", "--wait", "100", "--json"},
                    ExitStatus::Done, {}, {}},
        CommandCase{"no_answer", "scan", {"scan", "--wait", "50", "--json"}, ExitStatus::NotDone, {}, Silent},
        CommandCase{"stopped", "scan", {"scan", "--wait", "30000", "--json"}, ExitStatus::Interrupted, {},
                    StopOnceAnswered},
        CommandCase{"done", "set",
                    {"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--gateway", "192.168.0.1",
                     "--wait", "300", "--json"},
                    ExitStatus::Done, {}, {}},
        CommandCase{"refused", "set", {"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300", "--json"},
                    ExitStatus::NotDone, {}, [](Scene& scene) {
                        // The junk is put ahead of the error status, so the command has to get
                        // past an unusable answer to reach the refusal.
                        scene.device.SetPlan({PlannedAnswer(AnswerKind::Junk), PlannedAnswer(AnswerKind::ErrorStatus)});
                    }},
        CommandCase{"no_answer", "set", {"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "100", "--json"},
                    ExitStatus::NotDone, {}, Silent},
        CommandCase{"batch", "set", {"set", "--from", "cameras.csv", "--wait", "200", "--json"},
                    ExitStatus::NotDone, {}, TwoLines},
        CommandCase{"not_seen", "set", {"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300", "--json"},
                    ExitStatus::NotDone, {}, [](Scene& scene) { scene.device.TakeAddresses(false); }},
        CommandCase{"not_probed", "set", {"set", kDeviceMac, "192.168.0.77", "255.255.255.0", "--wait", "300", "--json"},
                    ExitStatus::Done, {}, [](Scene& scene) {
                        // The link probe cannot be opened here, yet the row expects Done: a check
                        // that could not be made is reported in the document and does not fail the
                        // set.
                        scene.links.openFailure = hostnet::LinkProbeFailure{4242, platform::SystemStatus::Failure(EPERM)};
                    }},
        CommandCase{"held", "error", {"set", "02:00:5E:10:00:09", "192.168.0.10", "255.255.255.0", "--wait", "300", "--json"},
                    ExitStatus::NotDone, {}, {}},
        CommandCase{"batch_stopped", "set", {"set", "--from", "cameras.csv", "--wait", "200", "--json"},
                    ExitStatus::Interrupted, {}, StopAfterTheFirstCamera},
        CommandCase{"sent", "reset", {"reset", kDeviceMac, "--json"}, ExitStatus::Done, {}, {}},
        CommandCase{"by_address", "info", {"info", "127.0.0.1", "--json"}, ExitStatus::Done, OnLoopback(), {}},
        CommandCase{"by_mac", "info", {"info", kDeviceMac, "--wait", "300", "--json"}, ExitStatus::Done,
                    OnLoopback(), {}},
        CommandCase{"capability_zero", "info", {"info", "127.0.0.1", "--json"}, ExitStatus::Done,
                    OnLoopback([] {
                        // The lambda is called on the spot because OnLoopback wants finished
                        // features. The capability reads as zero and two of the optional strings
                        // are absent, yet info is expected to end in Done.
                        doubles::RegisterFeatures features;
                        features.capabilityReadsZero = true;
                        features.userDefinedName = false;
                        features.serialNumber = false;
                        return features;
                    }()),
                    {}},
        CommandCase{"persistent", "config", Joined({"config", "127.0.0.1", "--json"}, kPersistent),
                    ExitStatus::Done, OnLoopback(), {}},
        CommandCase{"dhcp", "config", {"config", kDeviceMac, "--dhcp", "--wait", "300", "--json"},
                    ExitStatus::Done, OnLoopback(), {}},
        CommandCase{"link_local_only", "config", {"config", "127.0.0.1", "--link-local-only", "--json"},
                    ExitStatus::Done, OnLoopback(), {}},
        CommandCase{"unsupported", "config", {"config", "127.0.0.1", "--dhcp", "--json"}, ExitStatus::NotDone,
                    OnLoopback(Lacking()), {}},
        CommandCase{"held_by_another", "config", Joined({"config", "127.0.0.1", "--json"}, kPersistent),
                    ExitStatus::NotDone, OnLoopback(HeldByAnother(0x2)), {}},
        CommandCase{"batch", "config", {"config", "--persistent", "--from", "cameras.csv", "--wait", "200", "--json"},
                    ExitStatus::NotDone, OnLoopback(), StoreTwo},
        CommandCase{"batch_stopped", "config",
                    {"config", "--persistent", "--from", "cameras.csv", "--wait", "200", "--json"},
                    ExitStatus::Interrupted, OnLoopback(), StopOnceStored},
        CommandCase{"stored", "name", {"name", "127.0.0.1", "Cell 7", "--json"}, ExitStatus::Done, OnLoopback(), {}},
        CommandCase{"cleared", "name", {"name", kDeviceMac, "", "--wait", "300", "--json"}, ExitStatus::Done,
                    OnLoopback(), {}},
        CommandCase{"held_by_another", "name", {"name", "127.0.0.1", "Cell 7", "--json"}, ExitStatus::NotDone,
                    OnLoopback(HeldByAnother(0x2)), {}},
        CommandCase{"unsupported", "name", {"name", "127.0.0.1", "Cell 7", "--json"}, ExitStatus::NotDone,
                    OnLoopback(Lacking()), {}},
        CommandCase{"dry_run", "adopt",
                    {"adopt", "--range", "127.0.0.200-127.0.0.210", "--wait", "300", "--dry-run", "--json"},
                    ExitStatus::NotDone, {}, AdoptSeveral},
        CommandCase{"not_seen", "adopt", {"adopt", "--wait", "300", "--no-probe", "--json"}, ExitStatus::NotDone, {},
                    [](Scene& scene) {
                        // Loopback must first count as a camera interface, or the double would not
                        // be up for adoption. The device then keeps its old address, so the check
                        // after the change cannot find it at the new one.
                        AdoptOnLoopback(scene);
                        scene.device.TakeAddresses(false);
                    }},
        CommandCase{"adopted", "adopt", {"adopt", "--wait", "300", "--no-probe", "--json"}, ExitStatus::Done, {},
                    AdoptOnLoopback},
        CommandCase{"refused", "adopt", {"adopt", "--wait", "300", "--json"}, ExitStatus::NotDone, {}, AdoptRefused},
        CommandCase{"nothing_to_do", "adopt", {"adopt", "--wait", "300", "--json"}, ExitStatus::Done, {},
                    [](Scene& scene) {
                        AdoptOnLoopback(scene);
                        scene.device.SetPlan({PlannedAnswer().Showing(Camera(1, 0x7F00000A))});
                    }},
        CommandCase{"stopped", "adopt", {"adopt", "--persistent", "--no-probe", "--wait", "200", "--json"},
                    ExitStatus::Interrupted, {}, AdoptStoppedBetweenCameras},
        CommandCase{"bad_input", "error", {"set", kDeviceMac, "0.0.0.0", "255.255.255.0", "--json"},
                    ExitStatus::BadInput, {}, {}},
        CommandCase{"bad_range", "error", {"adopt", "--range", "127.0.0.9-127.0.0.1", "--json"}, ExitStatus::BadInput,
                    {}, AdoptOnLoopback},
        CommandCase{"bad_file", "error", {"set", "--from", "cameras.csv", "--json"}, ExitStatus::BadInput, {},
                    [](Scene& scene) { scene.file = "mac,ip\n00:1A:2B:3C:4D:5E,192.168.0.78\n"; }},
        CommandCase{"system_error", "error", {"scan", "--wait", "50", "--json"}, ExitStatus::SystemError, {},
                    NothingCanBroadcast},
        CommandCase{"not_done", "error", {"info", "10.0.0.5", "--json"}, ExitStatus::NotDone, OffEverySubnet(), {}},
        CommandCase{"every_read_refused", "error", {"info", "127.0.0.1", "--json"}, ExitStatus::NotDone,
                    OnLoopback(HeldByAnother(0x3)), {}},
        CommandCase{"interrupted", "error", Joined({"config", "127.0.0.1", "--json"}, kPersistent),
                    ExitStatus::Interrupted, OnLoopback(), StopAtOnce},
        CommandCase{"camera", "doctor", {"doctor", "--camera", "127.0.0.1", "--no-stream-test", "--json"},
                    ExitStatus::NotDone, OnLoopback(), {}}),
    [](const testing::TestParamInfo<CommandCase>& row) {
        // The schema is part of the test's name because names recur: "refused" stands under both
        // set and adopt, and GoogleTest demands unique names within a suite.
        return std::string(row.param.schema) + "_" + row.param.name;
    });

// The outcomes of a change to a camera that the double does not bring about.
gvcp::SettingOutcome Setting(gvcp::SettingOutcome::Kind kind) {
    using Kind = gvcp::SettingOutcome::Kind;
    // Fills in an outcome by hand so that the details fit its kind. Kinds without a branch below,
    // such as Done, keep only the common fields.
    gvcp::SettingOutcome outcome;
    outcome.kind = kind;
    // Control counts as held except for the three kinds that end before it is gained.
    outcome.controlHeld = kind != Kind::Unreachable && kind != Kind::Unsupported && kind != Kind::HeldByAnother;
    outcome.step = gvcp::bootstrap::kPersistentSubnetMask;
    outcome.capability = 0x4;
    outcome.found = gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, 0x66});
    if (kind == Kind::Failed) {
        // The camera refused the mask, the step named above, so the address register listed as
        // left behind still holds its former value.
        outcome.command = gvcp::CommandOutcome{gvcp::CommandOutcome::Kind::Refused,
                                               gvcp::Status::WriteProtect, {}};
        outcome.left = {{gvcp::bootstrap::kPersistentIpAddress, gvcp::Held::Before}};
    }
    if (kind == Kind::NotKept) {
        // Here the writes went through, but reading back showed a value that is neither the former
        // one nor the one written. That is why readBack is set for this kind.
        outcome.left = {{gvcp::bootstrap::kNetworkInterfaceConfiguration, gvcp::Held::Other}};
        outcome.readBack = true;
    }
    if (kind == Kind::Interrupted || kind == Kind::ControlLost) {
        // The change broke off at the mask: the address before it is known to be written, while
        // the mask may or may not have arrived. Giving control back got no answer either, so the
        // document has to report both.
        outcome.left = {{gvcp::bootstrap::kPersistentIpAddress, gvcp::Held::Written},
                        {gvcp::bootstrap::kPersistentSubnetMask, gvcp::Held::Unknown}};
        outcome.release = gvcp::CommandOutcome{gvcp::CommandOutcome::Kind::NoAnswer, gvcp::Status::Success, {}};
    }
    if (kind == Kind::HeldByAnother) {
        outcome.command = gvcp::CommandOutcome{gvcp::CommandOutcome::Kind::SendFailed, gvcp::Status::Success,
                                               platform::SystemStatus::Failure(ENETUNREACH)};
    }
    return outcome;
}

struct SettingCase {
    const char* name;
    gvcp::SettingOutcome::Kind kind;
};

// Runs each kind through two documents, config and name, since both commands report the same kind
// of outcome.
class Settings : public testing::TestWithParam<SettingCase> {};

TEST_P(Settings, OfConfigAndNameAreWritten) {
    const CameraAt camera{0xC6336414, gvcp::MacAddress({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E})};
    ConfigResult config{camera, {}, std::nullopt, Setting(GetParam().kind)};
    config.request.mode = gvcp::IpMode::Persistent;
    config.request.ip = 0xC6336415;
    config.request.mask = 0xFFFFFF00;
    // An address set ahead of the stored configuration. The set itself got no answer, but the
    // check afterwards saw the same MAC at the new address, which makes it done without an
    // acknowledge.
    operations::CheckedSet setFirst;
    setFirst.sent.assignment = Assignment{*camera.mac, 0xC6336415, 0xFFFFFF00, 0};
    setFirst.sent.kind = SetOutcome::Kind::NoAnswer;
    setFirst.kind = operations::CheckedSet::Kind::DoneWithoutAck;
    setFirst.checked = true;
    setFirst.seenAt = {operations::SeenDevice{*camera.mac, 0xC6336415, 0xFFFFFF00, 7, "eth1"}};
    config.setFirst = setFirst;
    Keep("config", std::string("outcome_") + GetParam().name, ConfigJson(config));
    // The camera is given without a MAC here, while the config document above has one, so both
    // forms are written.
    Keep("name", std::string("outcome_") + GetParam().name,
         NameJson(NameResult{{camera.ip, std::nullopt}, "line3-left", Setting(GetParam().kind)}));
}

// These are the kinds that the command rows do not bring about; "unsupported" and
// "held_by_another" have rows of their own there. The "outcome_" put before each name keeps these
// files apart from the ones those rows write.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Settings,
    testing::Values(SettingCase{"unreachable", gvcp::SettingOutcome::Kind::Unreachable},
                    SettingCase{"other_camera", gvcp::SettingOutcome::Kind::OtherCamera},
                    SettingCase{"failed", gvcp::SettingOutcome::Kind::Failed},
                    SettingCase{"not_kept", gvcp::SettingOutcome::Kind::NotKept},
                    SettingCase{"interrupted", gvcp::SettingOutcome::Kind::Interrupted},
                    SettingCase{"control_lost", gvcp::SettingOutcome::Kind::ControlLost}),
    testsupport::CaseName{});

// A write whose copy left before the link went down: its register is "unknown", the command
// says the resend was refused.
TEST(SettingWhoseResendWasRefused, IsWritten) {
    gvcp::SettingOutcome outcome;
    outcome.kind = gvcp::SettingOutcome::Kind::Failed;
    outcome.controlHeld = true;
    outcome.step = gvcp::bootstrap::kPersistentIpAddress;
    outcome.command = gvcp::CommandOutcome{gvcp::CommandOutcome::Kind::ResendFailed, gvcp::Status::Success,
                                           platform::SystemStatus::Failure(ENETUNREACH)};
    outcome.left = {{gvcp::bootstrap::kPersistentIpAddress, gvcp::Held::Unknown}};
    // Giving control back fails in the same way as the write, as it would with the link still
    // down.
    outcome.release = outcome.command;
    const CameraAt camera{0xC6336414, gvcp::MacAddress({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E})};
    ConfigResult config{camera, {}, std::nullopt, outcome};
    config.request.mode = gvcp::IpMode::Persistent;
    config.request.ip = 0xC6336415;
    config.request.mask = 0xFFFFFF00;
    const json document = json::parse(ConfigJson(config));
    // The wording is checked here because a schema would not notice it: the message has to say
    // that a copy was sent, not that nothing left.
    EXPECT_EQ(document["command"]["outcome"], "resend_failed");
    EXPECT_EQ(document["written"][0]["holds"], "unknown");
    EXPECT_NE(document["message"].get<std::string>().find(
                  "failed: sent, no acknowledge, and its resend was refused: "),
              std::string::npos)
        << document["message"];
    Keep("config", "outcome_resend_failed", ConfigJson(config));
    Keep("name", "outcome_resend_failed", NameJson(NameResult{camera, "line3-left", outcome}));
}

// A camera that answers some reads and not others.
TEST(InfoReadings, AreWritten) {
    using Kind = gvcp::CommandOutcome::Kind;
    // Shared by the readings that succeeded. Each failed reading below pairs an empty value with a
    // different reason, so the document shows how each reason is written.
    const gvcp::CommandOutcome done{Kind::Done, gvcp::Status::Success, {}};
    InfoResult result{{0xC0000214, std::nullopt}, {}};
    gvcp::CameraInfo& info = result.info;
    info.reachable = true;
    info.ipCapability = {0x7u, done};
    info.ipConfiguration = {0x5u, done};
    info.currentIp = {0xC0000214u, done};
    info.currentMask = {0xFFFFFF00u, done};
    info.currentGateway = {std::nullopt, {Kind::NoAnswer, gvcp::Status::Success, {}}};
    info.persistentIp = {std::nullopt, {Kind::Refused, gvcp::Status::InvalidAddress, {}}};
    info.persistentMask = {std::nullopt, {Kind::MalformedAnswer, gvcp::Status::Success, {}}};
    info.persistentGateway = {std::nullopt, {Kind::SendFailed, gvcp::Status::Success,
                                             platform::SystemStatus::Failure(ENETUNREACH)}};
    info.linkSpeed = {std::nullopt, {Kind::Stopped, gvcp::Status::Success, {}}};
    info.gvcpCapability = {0x1u, done};
    info.heartbeatTimeout = {3000u, done};
    info.userDefinedName = {std::nullopt, {Kind::NotFramed, gvcp::Status::Success, {}}, true};
    // The byte 0xE9 opens a longer UTF-8 sequence and nothing follows it, so the string is not
    // valid UTF-8. InfoJson must replace the byte, or the parse in Keep throws.
    info.serialNumber = {std::string("SN-\xE9"), done, true};
    Keep("info", "some_unread", InfoJson(result));
}

// Every way a camera's adoption can end, the storing of its address included.
TEST(AdoptOutcomes, AreWritten) {
    // The result holds three lists that belong together by position: the adoptions of the plan,
    // the in-use checks and the outcomes. Each pass of the loop below adds one entry to each, and
    // they must stay in step.
    AdoptResult result;
    result.persistent = true;
    result.probed = true;
    result.answered = {0xC0000264};
    const AdoptOutcome::Kind kinds[] = {
        AdoptOutcome::Kind::Adopted,  AdoptOutcome::Kind::Refused,   AdoptOutcome::Kind::NoAnswer,
        AdoptOutcome::Kind::NotSeen,  AdoptOutcome::Kind::NotSent,   AdoptOutcome::Kind::LeftAlone,
        AdoptOutcome::Kind::Acknowledged, AdoptOutcome::Kind::Stopped, AdoptOutcome::Kind::SharesAddress};
    std::uint8_t last = 1;
    for (const AdoptOutcome::Kind kind : kinds) {
        Adoption adoption;
        adoption.camera = FoundCamera{gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, last}), 0x0A000000u + last,
                                      0xFF000000, {7}};
        adoption.interfaceName = "eth1";
        adoption.interfaceIndex = 7;
        adoption.reason = static_cast<AdoptReason>(last % 11);
        adoption.newAddress = 0xC0000280u + last;
        adoption.newMask = 0xFFFFFF00;
        result.plan.adoptions.push_back(adoption);
        InUseCheck check;
        // The states go 1, 2, 3, 0 and then start again, so the nine entries cover all four
        // values. The number is cast straight to the enum, which relies on its values being 0 to
        // 3.
        check.state = static_cast<InUseCheck::State>(last % 4);
        check.basis = InUseCheck::Basis::Privilege;
        check.privilege = 0x2;
        check.path = CheckPath::ByMac;
        check.answeredBy = adoption.camera.mac;
        result.inUse.push_back(check);
        AdoptOutcome outcome{kind, gvcp::Status::AccessDenied, {}, std::nullopt, {}, {}};
        // Both kinds report where the camera was seen after the change, here still at its old
        // address with its old mask.
        if (kind == AdoptOutcome::Kind::NotSeen || kind == AdoptOutcome::Kind::SharesAddress) {
            outcome.seenAt = {operations::SeenDevice{adoption.camera.mac, adoption.camera.address,
                                                     0xFF000000, 7, "eth1"}};
        }
        if (kind == AdoptOutcome::Kind::SharesAddress) {
            // Another device, with a MAC ending in 30, already answers at the address meant for
            // this camera.
            outcome.sharesWith = {operations::SeenDevice{gvcp::MacAddress({0x02, 0, 0x5E, 0x10, 0, 0x30}),
                                                         adoption.newAddress, 0xFFFFFF00, 7, "eth1"}};
        }
        // The same failed send is attached whatever the kind, so the details of sending are
        // written for each outcome even where the two would not occur together.
        outcome.sent.kind = SetOutcome::Kind::NotSent;
        outcome.sent.failure = platform::SystemStatus::Failure(ENETUNREACH);
        if (kind == AdoptOutcome::Kind::Adopted) {
            outcome.persistent = Setting(last % 2 == 0 ? gvcp::SettingOutcome::Kind::Failed
                                                       : gvcp::SettingOutcome::Kind::Done);
        }
        result.outcomes.push_back(outcome);
        // Advanced last, because the MAC, the addresses and the states of one entry are all
        // derived from the same value.
        ++last;
    }
    result.plan.kept = {FoundCamera{gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, 0x20}), 0xC0000214, 0xFFFFFF00, {7}}};
    result.plan.sharedMac = {FoundCamera{gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, 0x21}), 0x0A000021, 0xFF000000, {7}},
                             FoundCamera{gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, 0x21}), 0x0A000022, 0xFF000000, {7}}};
    result.after.emplace();  // the scan that checks: its findings are the outcomes'
    Keep("adopt", "every_outcome", AdoptJson(result));
}

// A doctor's report with a finding of every check, verdict and cause, and each kind of detail.
TEST(DoctorReports, AreWritten) {
    using operations::Cause;
    using operations::Check;
    using operations::Finding;
    using operations::Verdict;
    operations::DoctorReport report;
    const operations::CameraRef camera{gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, 0x60}), 0xC0000232, "eth1", 7};
    // Counts through the enum, so StreamPacketSize must stay its last value and the values must
    // run on from 0 without gaps. A check added after it would be missed until this bound is
    // moved.
    for (int check = 0; check <= static_cast<int>(Check::StreamPacketSize); ++check) {
        Finding finding;
        finding.check = static_cast<Check>(check);
        finding.verdict = static_cast<Verdict>(check % 4);
        // The remainders are chosen to mix the optional parts. Check 0 has a limit but no
        // interface, 1 an interface but no limit, 2 has both and 3 has neither, so the first four
        // cover each combination.
        finding.interfaceName = check % 3 == 0 ? "" : "eth1";
        finding.found = 1500;
        if (check % 2 == 0) {
            finding.limit = 9000;
        }
        report.findings.push_back(finding);
    }
    // The same walk over the causes, bounded by their last value. The check stays CameraRoute
    // throughout, so these findings differ only in cause, even where check and cause would not
    // normally meet.
    for (int cause = 0; cause <= static_cast<int>(Cause::FirewallAnswersOnly); ++cause) {
        Finding finding;
        finding.check = Check::CameraRoute;
        finding.verdict = Verdict::Problem;
        finding.cause = static_cast<Cause>(cause);
        finding.interfaceName = "eth1";
        finding.otherInterface = "eth2";
        finding.camera = camera;
        finding.senders = {0xC0000232, 0xC0000233};
        report.findings.push_back(finding);
    }
    Finding unread;
    unread.check = Check::Firewall;
    unread.verdict = Verdict::Skipped;
    unread.cause = Cause::FirewallUnreadable;
    // Here the detail carries the system's error and no rule name; the blocked finding below is
    // the reverse, with a rule name and no error.
    unread.firewall = operations::FirewallDetail{{}, "", platform::SystemStatus::Failure(EACCES)};
    report.findings.push_back(unread);
    Finding blocked;
    blocked.check = Check::Firewall;
    blocked.verdict = Verdict::Problem;
    blocked.cause = Cause::FirewallRuleBlocks;
    blocked.firewall = operations::FirewallDetail{{}, "vantrel-cli.exe", {}};
    blocked.fix = operations::WindowsFirewallFix{platform::FirewallProfile::Private, "C:\\v.exe", "vantrel-cli.exe",
                                                 false, true};
    report.findings.push_back(blocked);
    // The second camera has only its address and interface filled in, so the report also writes a
    // camera whose MAC was not given.
    report.cameras = {camera, operations::CameraRef{{}, 0xC0000233, "eth1", 7}};
    report.notRestored = {camera};
    report.notOnThisSystem = {Check::ReversePath, Check::Answers};
    // Marks the report as cut short, so the document shows a stop together with findings already
    // made and a camera that was not restored.
    report.stopped = true;
    Keep("doctor", "every_finding", DoctorJson(report));
}

}  // namespace
}  // namespace cli

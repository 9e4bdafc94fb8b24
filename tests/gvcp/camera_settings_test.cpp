// Reading a camera's settings, storing an IP configuration and a user-defined name, against
// the device double on loopback.
#include "gvcp/camera_settings.h"
#include "gvcp/control_session.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <span>

namespace gvcp {
namespace {

using namespace std::chrono_literals;
using doubles::DeviceDoubleOptions;
using doubles::GvcpDeviceDouble;
using doubles::RegisterFeatures;
using Kind = SettingOutcome::Kind;

// Runs the camera-settings functions against a device double and compares the returned outcome
// with what the double stored, who holds control and which commands arrived. Table tests cover the
// decisions that need no device: capability, name check, write-back plan, and what a register
// holds after a write or a read-back. Fixtures that need the device derive from Settings, which
// builds the double with chosen register features. In several tests the stop callback is also a
// hook: it watches the received commands and, once a chosen write has arrived, asks for a stop or
// makes the double lose acknowledges.
constexpr platform::Ipv4Value kPersistentIp = 0xC6336414;  // 198.51.100.20
constexpr platform::Ipv4Value kMask = 0xFFFFFF00;
constexpr platform::Ipv4Value kGateway = 0xC63364FE;

struct CapabilityCase {
    const char* name;
    std::uint32_t capability;
    IpMode mode;
    bool refused;
};

class Capability : public testing::TestWithParam<CapabilityCase> {};

TEST_P(Capability, RefusesOnlyWhatTheRegisterSaysTheCameraLacks) {
    EXPECT_EQ(CapabilityRefuses(GetParam().capability, GetParam().mode), GetParam().refused);
}

// Persistent depends on bit 0x1 (0x7 passes, 0x6 is refused) and DHCP on bit 0x2 (0x6 passes, 0x5
// is refused). A register of zero refuses nothing, because it says nothing; 0xC0000000 is not
// zero, so its missing DHCP bit does count.
INSTANTIATE_TEST_SUITE_P(
    Rows, Capability,
    testing::Values(CapabilityCase{"PersistentOffered", 0x7, IpMode::Persistent, false},
                    CapabilityCase{"PersistentMissing", 0x6, IpMode::Persistent, true},
                    CapabilityCase{"DhcpMissing", 0x5, IpMode::Dhcp, true},
                    CapabilityCase{"DhcpOffered", 0x6, IpMode::Dhcp, false},
                    CapabilityCase{"LinkLocalAlways", 0x4, IpMode::LinkLocalOnly, false},
                    CapabilityCase{"ZeroSaysNothing", 0x0, IpMode::Persistent, false},
                    CapabilityCase{"PauseBitsAlone", 0xC0000000, IpMode::Dhcp, true}),
    testsupport::CaseName{});

struct NameCase {
    const char* name;
    std::string text;
    // Empty when the name is accepted.
    std::optional<NameRefusal> refusal;
};

class NameCheck : public testing::TestWithParam<NameCase> {};

TEST_P(NameCheck, AcceptsUpToSixteenPrintableAsciiBytes) {
    EXPECT_EQ(CheckUserDefinedName(GetParam().text), GetParam().refusal);
}

// The limit counts bytes: the first row is exactly sixteen long and the third adds one more. An
// empty name is accepted. 0x7F is ASCII yet not printable, and bytes from 0x80 up are refused
// whether they come from Latin-1 or from UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Rows, NameCheck,
    testing::Values(NameCase{"Sixteen", "Line 3 / Cell 12", std::nullopt},
                    NameCase{"Empty", "", std::nullopt},
                    NameCase{"Seventeen", "Line 3 / Cell 123", NameRefusal::TooLong},
                    NameCase{"Tab", "Line\t3", NameRefusal::NotPrintable},
                    NameCase{"Latin1", "M\xFCller", NameRefusal::NotPrintable},
                    NameCase{"Utf8", "Zelle \xC3\xA4", NameRefusal::NotPrintable},
                    NameCase{"Delete", "Cam\x7F", NameRefusal::NotPrintable}),
    testsupport::CaseName{});

// Each test gets its own fixture and so its own double, which means that stored registers and
// recorded commands never carry over from one test to the next. Derived fixtures choose the
// camera's abilities through the constructor argument, since the double is built from it.
class Settings : public testing::Test {
protected:
    explicit Settings(RegisterFeatures features = {}) : device_(Options(features)) {}
    // Static because it supplies the argument that builds device_, at a time when the fixture
    // itself is not yet complete.
    static DeviceDoubleOptions Options(RegisterFeatures features) {
        DeviceDoubleOptions options;
        options.registerFeatures = features;
        return options;
    }
    // A fatal assertion cannot stand in a constructor; here it also keeps the test body from
    // running when the double has no socket to answer on.
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    // Three tries, the first waiting 100 ms for its answer.
    RegisterClient Client() {
        return RegisterClient(RegisterClientSettings{device_.Address(), device_.Port(), 100ms, 3});
    }
    // True when no command of the run wrote to the privilege register.
    bool ControlNeverAsked() const {
        for (const auto& command : device_.Received()) {
            // The length is tested first so that the reads at fixed offsets stay inside a short
            // datagram.
            if (command.bytes.size() >= kWriteRegisterCommandSize &&
                ReadCode(command.bytes, kCommandOffset) == MessageCode::WriteRegisterCommand &&
                ReadU32(command.bytes, kRegisterAddressOffset) == bootstrap::kControlChannelPrivilege) {
                return false;
            }
        }
        return true;
    }

    GvcpDeviceDouble device_;
};

TEST_F(Settings, InfoReadsEverythingTheCameraSays) {
    RegisterClient client = Client();
    const CameraInfo info = ReadCameraInfo(client);
    ASSERT_TRUE(info.reachable);
    EXPECT_EQ(info.ipCapability.value, 0x7u);
    // The double starts in the mode that the Modes rows call Dhcp, 0x6, with no persistent
    // address. Later tests rely on this starting state when they check that nothing changed or
    // that everything was put back.
    EXPECT_EQ(info.ipConfiguration.value, 0x6u);
    EXPECT_EQ(info.currentIp.value, DeviceDoubleOptions{}.identity.ip);
    EXPECT_EQ(info.persistentIp.value, 0u);
    EXPECT_EQ(info.linkSpeed.value, 1000u);
    EXPECT_EQ(info.heartbeatTimeout.value, 3000u);
    EXPECT_TRUE(info.serialNumber.supported);
    EXPECT_EQ(info.serialNumber.text, "SN-0001");
    // A name that is empty is still supported; NoUserName covers the camera that refuses the read.
    EXPECT_TRUE(info.userDefinedName.supported);
    EXPECT_EQ(info.userDefinedName.text, "");
}

struct ModeCase {
    const char* name;
    IpMode mode;
    // Bit 0x4 for link-local stays set in every mode; Persistent adds 0x1 to give 0x5 and Dhcp
    // adds 0x2 to give 0x6.
    std::uint32_t stored;
};

// Settings already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Modes : public Settings, public testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, AreStoredAndReadBackAndControlIsGivenBack) {
    RegisterClient client = Client();
    const IpConfigurationRequest request{GetParam().mode, kPersistentIp, kMask, kGateway};
    const SettingOutcome outcome = ApplyIpConfiguration(client, request, std::nullopt, {});
    EXPECT_EQ(outcome.kind, Kind::Done);
    EXPECT_TRUE(outcome.release.Done());
    EXPECT_EQ(device_.Stored().ipConfiguration, GetParam().stored);
    EXPECT_FALSE(device_.Controller().has_value());
    // The request carries the three addresses in every mode, but only Persistent promises to store
    // them, so the other rows are not held to any value here.
    if (GetParam().mode == IpMode::Persistent) {
        EXPECT_EQ(device_.Stored().persistent, (doubles::IpConfiguration{kPersistentIp, kMask, kGateway}));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Modes,
                         testing::Values(ModeCase{"Persistent", IpMode::Persistent, 0x5},
                                         ModeCase{"Dhcp", IpMode::Dhcp, 0x6},
                                         ModeCase{"LinkLocalOnly", IpMode::LinkLocalOnly, 0x4}),
                         testsupport::CaseName{});

// The double lacks the persistent address in both cases. The argument decides only whether its
// capability register admits this (0x6) or reads as zero, which separates a refusal known
// beforehand from one that the camera gives to the write.
RegisterFeatures WithoutPersistent(bool capabilityReadsZero) {
    RegisterFeatures features;
    features.ipCapability = 0x6;
    features.capabilityReadsZero = capabilityReadsZero;
    return features;
}

class NoPersistentIp : public Settings {
protected:
    NoPersistentIp() : Settings(WithoutPersistent(false)) {}
};

// Capability 0x6 lacks bit 0x1, so the request ends before the privilege register is written. The
// outcome carries the register value that led to the refusal.
TEST_F(NoPersistentIp, IsRefusedFromTheCapabilityWithoutTakingControl) {
    RegisterClient client = Client();
    const auto before = device_.Stored();
    const SettingOutcome outcome =
        ApplyIpConfiguration(client, {IpMode::Persistent, kPersistentIp, kMask, 0}, std::nullopt, {});
    EXPECT_EQ(outcome.kind, Kind::Unsupported);
    EXPECT_EQ(outcome.capability, 0x6u);
    EXPECT_EQ(device_.Stored(), before);
    EXPECT_TRUE(ControlNeverAsked());
}

class SilentCapability : public Settings {
protected:
    SilentCapability() : Settings(WithoutPersistent(true)) {}
};

// A capability of zero refuses nothing, so control is taken and the first write, to the persistent
// address, is answered with InvalidAddress. The release has to follow on this failing path just as
// it does after success.
TEST_F(SilentCapability, IsTriedAndTheCameraDecidesAndControlIsGivenBackAfterTheError) {
    RegisterClient client = Client();
    const SettingOutcome outcome =
        ApplyIpConfiguration(client, {IpMode::Persistent, kPersistentIp, kMask, 0}, std::nullopt, {});
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.step, bootstrap::kPersistentIpAddress);
    EXPECT_EQ(outcome.command.status, Status::InvalidAddress);
    EXPECT_TRUE(outcome.release.Done());
    EXPECT_FALSE(device_.Controller().has_value());
}

class NoDhcpSilentCapability : public Settings {
protected:
    // 0x5 offers the persistent address and link-local but not DHCP; because the register reads as
    // zero, the client cannot learn this before it writes.
    static RegisterFeatures Features() {
        RegisterFeatures features;
        features.ipCapability = 0x5;
        features.capabilityReadsZero = true;
        return features;
    }
    NoDhcpSilentCapability() : Settings(Features()) {}
};

// No write is reported as failed here; only comparing the register with the value asked for shows
// that the camera did not take the mode. That is why the outcome is NotKept and names the
// configuration register as its step.
TEST_F(NoDhcpSilentCapability, IsFoundNotKeptByTheReadBack) {
    RegisterClient client = Client();
    const SettingOutcome outcome = ApplyIpConfiguration(client, {IpMode::Dhcp}, std::nullopt, {});
    EXPECT_EQ(outcome.kind, Kind::NotKept);
    EXPECT_EQ(outcome.step, bootstrap::kNetworkInterfaceConfiguration);
    EXPECT_FALSE(device_.Controller().has_value());
}

TEST_F(Settings, AnotherApplicationInControlMeansNothingIsWritten) {
    RegisterClient other = Client();
    // Stays in scope to the end of the test, so that both calls of the second client meet a camera
    // that is already controlled.
    ControlSession holder(other);
    ASSERT_TRUE(holder.Held());
    const auto before = device_.Stored();
    RegisterClient client = Client();
    const SettingOutcome outcome =
        ApplyIpConfiguration(client, {IpMode::Persistent, kPersistentIp, kMask, 0}, std::nullopt, {});
    EXPECT_EQ(outcome.kind, Kind::HeldByAnother);
    EXPECT_EQ(WriteUserDefinedName(client, "Cell 7", std::nullopt, {}).kind, Kind::HeldByAnother);
    EXPECT_EQ(device_.Stored(), before);
}

TEST_F(Settings, AStopAskedBeforeControlIsTakenLeavesTheCameraAlone) {
    RegisterClient client = Client();
    // The callback answers true the first time it is asked, so the work must ask it before it
    // writes to the privilege register.
    EXPECT_EQ(WriteUserDefinedName(client, "Cell 7", std::nullopt, Stops{[] { return true; }}).kind,
              Kind::Interrupted);
    EXPECT_TRUE(ControlNeverAsked());
}

TEST_F(Settings, AnUnreachableCameraIsSaidToBeSo) {
    // The address is 127.0.0.3. Silence has to be reported as Unreachable by all three functions,
    // not as a refusal or a failed write.
    RegisterClient client(RegisterClientSettings{0x7F000003, kGvcpPort, 20ms, 2});
    EXPECT_FALSE(ReadCameraInfo(client).reachable);
    EXPECT_EQ(ApplyIpConfiguration(client, {IpMode::Dhcp}, std::nullopt, {}).kind, Kind::Unreachable);
    EXPECT_EQ(WriteUserDefinedName(client, "x", std::nullopt, {}).kind, Kind::Unreachable);
}

struct NameWriteCase {
    const char* name;
    bool writeMemory;
};

class NameWrite : public Settings, public testing::WithParamInterface<NameWriteCase> {
protected:
    // GetParam() can be used this early because the framework sets the parameter before it
    // constructs the fixture.
    static RegisterFeatures Features() {
        RegisterFeatures features;
        features.writeMemory = GetParam().writeMemory;
        return features;
    }
    NameWrite() : Settings(Features()) {}
};

// The order of the two names matters. The first fills all sixteen bytes; the second has six, so
// any of the other ten bytes left over from the first name would show up in the comparison. Both
// ways of writing, as memory and one register at a time, must end with the same bytes.
TEST_P(NameWrite, StoresTheNameZeroPaddedAndReadsItBack) {
    RegisterClient client = Client();
    EXPECT_TRUE(WriteUserDefinedName(client, "Line 3 / Cell 12", std::nullopt, {}).Done());
    EXPECT_TRUE(WriteUserDefinedName(client, "Cell 7", std::nullopt, {}).Done());
    const doubles::UserName expected{'C', 'e', 'l', 'l', ' ', '7'};
    EXPECT_EQ(device_.Stored().userDefinedName, expected);
    EXPECT_FALSE(device_.Controller().has_value());
}

INSTANTIATE_TEST_SUITE_P(Rows, NameWrite,
                         testing::Values(NameWriteCase{"AsMemory", true},
                                         NameWriteCase{"ARegisterAtATime", false}),
                         testsupport::CaseName{});

class NoUserName : public Settings {
protected:
    static RegisterFeatures Features() {
        RegisterFeatures features;
        features.userDefinedName = false;
        return features;
    }
    NoUserName() : Settings(Features()) {}
};

TEST_F(NoUserName, IsRefusedFromTheCapabilityAndInfoSaysSo) {
    RegisterClient client = Client();
    EXPECT_EQ(WriteUserDefinedName(client, "Cell 7", std::nullopt, {}).kind, Kind::Unsupported);
    EXPECT_TRUE(ControlNeverAsked());
    // Reading needs no control and is tried all the same: the unsupported name keeps the
    // InvalidAddress status with which the camera answered.
    const CameraInfo info = ReadCameraInfo(client);
    EXPECT_FALSE(info.userDefinedName.supported);
    EXPECT_EQ(info.userDefinedName.outcome.status, Status::InvalidAddress);
}

struct WriteBackCase {
    const char* name;
    // One entry for each piece the work got to, in the order of the pieces. It may be shorter than
    // the list of pieces; those beyond its end were not reached and are not put back.
    std::vector<Held> held;
    std::vector<RegisterAddress> putBack;  // in the order written back
};

class WriteBackPlan : public testing::TestWithParam<WriteBackCase> {};

TEST_P(WriteBackPlan, PutsBackEveryPieceThatMayHaveChangedLatestFirstWithItsOldValue) {
    // Each piece gives the register, the bytes before the change, the bytes to be written, a flag
    // and the mask of bits that count. The old and new values all differ, so a plan that mixed up
    // pieces or kept a new value would be noticed.
    const std::vector<Piece> pieces{
        {bootstrap::kPersistentIpAddress, {0, 0, 0, 1}, {0, 0, 0, 2}, false, 0xFFFFFFFF},
        {bootstrap::kPersistentSubnetMask, {0, 0, 0, 3}, {0, 0, 0, 4}, false, 0xFFFFFFFF},
        {bootstrap::kNetworkInterfaceConfiguration, {0, 0, 0, 5}, {0, 0, 0, 6}, false, 0x7}};
    const std::vector<Piece> back = PlanWriteBack(pieces, GetParam().held);
    std::vector<RegisterAddress> addresses;
    for (const Piece& piece : back) {
        addresses.push_back(piece.address);
        // A step of the plan is itself a Piece, one whose value to write equals the old value.
        EXPECT_EQ(piece.after, piece.before);
    }
    EXPECT_EQ(addresses, GetParam().putBack);
}

// Only Before keeps a piece out of the plan; Unknown and Other both mean that the camera may hold
// something new. In the last row the entries are Written, Before and Other, so the configuration
// is put back first, the mask is skipped and the address comes last.
INSTANTIATE_TEST_SUITE_P(
    Rows, WriteBackPlan,
    testing::Values(
        WriteBackCase{"NothingWritten", {Held::Before, Held::Before, Held::Before}, {}},
        WriteBackCase{"TwoWritten", {Held::Written, Held::Written},
                      {bootstrap::kPersistentSubnetMask, bootstrap::kPersistentIpAddress}},
        WriteBackCase{"AnUnansweredWriteToo", {Held::Written, Held::Unknown},
                      {bootstrap::kPersistentSubnetMask, bootstrap::kPersistentIpAddress}},
        WriteBackCase{"ARefusedWriteIsNot", {Held::Written, Held::Before, Held::Other},
                      {bootstrap::kNetworkInterfaceConfiguration, bootstrap::kPersistentIpAddress}}),
    testsupport::CaseName{});

struct HeldCase {
    const char* name;
    Held was;
    CommandOutcome::Kind outcome;
    // Turns the meaning of a success round: an acknowledged write leads to Written on the way
    // forward and to Before when the old value is being put back.
    bool puttingBack;
    Held now;
};

class HeldAfterWrite : public testing::TestWithParam<HeldCase> {};

TEST_P(HeldAfterWrite, CountsAnUnansweredWriteAsPerhapsDone) {
    const HeldCase& row = GetParam();
    EXPECT_EQ(AfterWrite(row.was, CommandOutcome{row.outcome, Status::Success, {}}, row.puttingBack),
              row.now);
}

// A failure leaves the earlier state alone only if the camera cannot have carried out the write.
// SendFailed means that no copy left, so Before stays Before. ResendFailed means that an earlier
// copy did leave and may have arrived, so the result is Unknown, as it is for NoAnswer. A put-back
// follows the same rule: refused, it leaves Written as it was; unanswered, it gives Unknown.
INSTANTIATE_TEST_SUITE_P(
    Rows, HeldAfterWrite,
    testing::Values(
        HeldCase{"Written", Held::Before, CommandOutcome::Kind::Done, false, Held::Written},
        HeldCase{"Unanswered", Held::Before, CommandOutcome::Kind::NoAnswer, false, Held::Unknown},
        HeldCase{"Refused", Held::Before, CommandOutcome::Kind::Refused, false, Held::Before},
        HeldCase{"NeverSent", Held::Before, CommandOutcome::Kind::Stopped, false, Held::Before},
        HeldCase{"PutBack", Held::Written, CommandOutcome::Kind::Done, true, Held::Before},
        HeldCase{"PutBackUnanswered", Held::Written, CommandOutcome::Kind::NoAnswer, true, Held::Unknown},
        HeldCase{"PutBackRefused", Held::Written, CommandOutcome::Kind::Refused, true, Held::Written},
        HeldCase{"FirstCopyRefusedBySystem", Held::Before, CommandOutcome::Kind::SendFailed, false, Held::Before},
        HeldCase{"ResendRefusedBySystem", Held::Before, CommandOutcome::Kind::ResendFailed, false, Held::Unknown},
        HeldCase{"PutBackNotSent", Held::Unknown, CommandOutcome::Kind::SendFailed, true, Held::Unknown},
        HeldCase{"PutBackResendRefused", Held::Written, CommandOutcome::Kind::ResendFailed, true, Held::Unknown}),
    testsupport::CaseName{});

TEST(ReadBack, ComparesOnlyTheBitsThatCountAndTellsOldFromNewFromNeither) {
    // The mask 0x7 keeps the low three bits, which are 6 before the change and 5 after it. A
    // reading of 0x00000005 lacks the top bit of both values and still counts as Written, while 4
    // matches neither and gives Other.
    const Piece bits{bootstrap::kNetworkInterfaceConfiguration, {0x80, 0, 0, 6}, {0x80, 0, 0, 5}, false, 0x7};
    EXPECT_EQ(FromReadBack(bits, {0x00, 0, 0, 5}), Held::Written) << "the pause bit is the camera's";
    EXPECT_EQ(FromReadBack(bits, {0x80, 0, 0, 6}), Held::Before);
    EXPECT_EQ(FromReadBack(bits, {0x80, 0, 0, 4}), Held::Other);
    // The name is sixteen bytes, longer than one register, and with a mask of all ones each byte
    // counts.
    const Piece name{bootstrap::kUserDefinedName, Datagram(16, 0), Datagram(16, 'x'), true, 0xFFFFFFFF};
    EXPECT_EQ(FromReadBack(name, Datagram(16, 'x')), Held::Written);
    EXPECT_EQ(FromReadBack(name, Datagram(16, 'y')), Held::Other);
}

// The upper half of the high register is set to ones to show that it is dropped: 0xFFFF021A
// contributes 02 1A, and 0x2B3C4D5E the remaining four bytes.
TEST(DeviceMac, IsTheHighRegistersLowHalfThenTheLowRegister) {
    EXPECT_EQ(MacFromRegisters(0xFFFF021A, 0x2B3C4D5E),
              MacAddress({0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
}

// A camera whose heartbeat never falls due while a case runs, so that every command it receives
// is the work's own.
class Changes : public Settings {
protected:
    static RegisterFeatures Features() {
        RegisterFeatures features;
        features.heartbeatTimeoutMs = 600'000;
        return features;
    }
    Changes() : Settings(Features()) {}

    // The short first wait keeps tests that lose acknowledges on purpose from taking long, since
    // each lost one costs a whole window.
    RegisterClient QuickClient() {
        return RegisterClient(RegisterClientSettings{device_.Address(), device_.Port(), 20ms, 3});
    }
    // Looks at what reached the double, not at what the client was told. The stop callbacks use it
    // to find out how far the work has come, and the answer stays true once the write has been
    // seen.
    bool Received(RegisterAddress address) const {
        for (const auto& command : device_.Received()) {
            if (IsWrite(command) && ReadU32(command.bytes, kRegisterAddressOffset) == address) {
                return true;
            }
        }
        return false;
    }
    // Also true for writes to the privilege register, so callers that mean only settings must look
    // at the address as well.
    static bool IsWrite(const doubles::ReceivedCommand& command) {
        return command.bytes.size() >= kWriteRegisterCommandSize &&
               ReadCode(command.bytes, kCommandOffset) == MessageCode::WriteRegisterCommand;
    }
};

struct StopCase {
    const char* name;
    RegisterAddress stopAfter;  // Ctrl+C once this write is acknowledged
    bool again;                 // and a second Ctrl+C
    doubles::IpConfiguration stored;
    // The pieces the work got to, in the order written, each with what the camera is believed to
    // hold at the end.
    std::vector<PieceLeft> left;
};

class StopMidWay : public Changes, public testing::WithParamInterface<StopCase> {};

TEST_P(StopMidWay, PutsBackWhatWasWrittenUnlessStoppedTwiceAndSendsNothingElseButTheRelease) {
    const StopCase& row = GetParam();
    // The number of commands received when the stop was first noticed, which is also the index of
    // the first command sent after it.
    std::optional<std::size_t> stoppedAt;
    const auto stop = [&] {
        // Recorded once only. Later calls keep answering true without moving the mark, otherwise
        // commands sent after the stop would escape the check below.
        if (!stoppedAt && Received(row.stopAfter)) {
            stoppedAt = device_.Received().size();
        }
        return stoppedAt.has_value();
    };
    RegisterClient client = Client();
    const SettingOutcome outcome =
        ApplyIpConfiguration(client, {IpMode::Persistent, kPersistentIp, kMask, kGateway},
                             std::nullopt, Stops{stop, [&] { return row.again && stoppedAt; }});
    EXPECT_EQ(outcome.kind, Kind::Interrupted);
    EXPECT_EQ(outcome.left, row.left);
    EXPECT_FALSE(outcome.readBack) << "nothing is asked of the camera after Ctrl+C";
    EXPECT_EQ(device_.Stored().persistent, row.stored);
    // Still the starting value: in each row the stop comes before the mode register is written.
    EXPECT_EQ(device_.Stored().ipConfiguration, 0x6u);
    EXPECT_FALSE(device_.Controller().has_value());

    ASSERT_TRUE(stoppedAt.has_value());
    const auto received = device_.Received();
    for (std::size_t index = *stoppedAt; index < received.size(); ++index) {
        ASSERT_TRUE(IsWrite(received[index])) << "command " << index << " after the stop is a read";
        const RegisterAddress address = ReadU32(received[index].bytes, kRegisterAddressOffset);
        const std::uint32_t value = ReadU32(received[index].bytes, kWriteRegisterValueOffset);
        // The release is allowed in every row. After a single stop the address and the mask may
        // also be written, but only with zero, their old value; after a second stop neither may be
        // touched.
        EXPECT_TRUE(address == bootstrap::kControlChannelPrivilege ||
                    (!row.again && value == 0 &&
                     (address == bootstrap::kPersistentIpAddress ||
                      address == bootstrap::kPersistentSubnetMask)))
            << "a write to " << address << " after the stop";
    }
}

// The gateway is missing from every list because the stop comes before its write. After one stop
// the written pieces end as Before; after two they stay Written, and the double keeps the address
// and mask with a gateway of zero.
INSTANTIATE_TEST_SUITE_P(
    Rows, StopMidWay,
    testing::Values(
        StopCase{"AfterTheAddress", bootstrap::kPersistentIpAddress, false, {},
                 {{bootstrap::kPersistentIpAddress, Held::Before}}},
        StopCase{"AfterTheMask", bootstrap::kPersistentSubnetMask, false, {},
                 {{bootstrap::kPersistentIpAddress, Held::Before},
                  {bootstrap::kPersistentSubnetMask, Held::Before}}},
        StopCase{"TwiceAfterTheMask", bootstrap::kPersistentSubnetMask, true, {kPersistentIp, kMask, 0},
                 {{bootstrap::kPersistentIpAddress, Held::Written},
                  {bootstrap::kPersistentSubnetMask, Held::Written}}}),
    testsupport::CaseName{});

TEST_F(Changes, ACameraThatFallsSilentMidWayLeavesItsStateUnknownNotUnwritten) {
    // Never asks for a stop; it only waits for the address to arrive and then silences the double.
    // The count is far larger than the run can use up, so the put-back gets no answer either.
    const auto stop = [&] {
        if (Received(bootstrap::kPersistentIpAddress)) {
            device_.LoseRegisterAcks(1'000);
        }
        return false;
    };
    RegisterClient client = QuickClient();
    const SettingOutcome outcome = ApplyIpConfiguration(
        client, {IpMode::Persistent, kPersistentIp, kMask, 0}, std::nullopt, Stops{stop});
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.step, bootstrap::kPersistentSubnetMask);
    // The put-back starts with the latest piece, the mask, and ends there when no answer comes.
    // The address therefore stays Written; an unanswered attempt to restore it would have made it
    // Unknown.
    const std::vector<PieceLeft> left{{bootstrap::kPersistentIpAddress, Held::Written},
                                      {bootstrap::kPersistentSubnetMask, Held::Unknown}};
    EXPECT_EQ(outcome.left, left);
    EXPECT_FALSE(outcome.readBack) << "nothing more is asked of a camera gone silent";
}

TEST_F(Changes, AFailedChangeIsPutBackAndReadBack) {
    RegisterClient client = QuickClient();
    bool lost = false;
    const auto stop = [&] {
        // The flag makes this happen once. The mask's write stays in the record, so without it
        // each further call would lose three more acknowledges, and those of the put-back would go
        // missing too.
        if (!lost && Received(bootstrap::kPersistentSubnetMask)) {
            lost = true;
            device_.LoseRegisterAcks(3);  // every try of the gateway's write
        }
        return false;
    };
    const SettingOutcome outcome = ApplyIpConfiguration(
        client, {IpMode::Persistent, kPersistentIp, kMask, kGateway}, std::nullopt, Stops{stop});
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.step, bootstrap::kPersistentDefaultGateway);
    EXPECT_TRUE(outcome.readBack);
    // The gateway's write went unanswered, so its state was open until the put-back was
    // acknowledged and the read-back confirmed the old value.
    const std::vector<PieceLeft> left{{bootstrap::kPersistentIpAddress, Held::Before},
                                      {bootstrap::kPersistentSubnetMask, Held::Before},
                                      {bootstrap::kPersistentDefaultGateway, Held::Before}};
    EXPECT_EQ(outcome.left, left);
    EXPECT_EQ(device_.Stored().persistent, doubles::IpConfiguration{});
}

struct LinkDownCase {
    const char* name;
    int refusedSends;  // by the system once the stored address's first copy left
    std::vector<PieceLeft> left;
    bool readBack;
    doubles::IpConfiguration stored;
};

class LinkDown : public Changes, public testing::WithParamInterface<LinkDownCase> {};

// The interface goes down just after the stored address reached the camera, whose acknowledge
// is lost: the write may have taken, so it is put back where the link allows and read back,
// and otherwise said to be unknown, never "not written".
TEST_P(LinkDown, AfterTheStoredAddressLeftItIsPutBackOrUnknown) {
    const LinkDownCase& row = GetParam();
    bool left = false;
    int refusals = 0;
    RegisterClient client(
        RegisterClientSettings{device_.Address(), device_.Port(), 20ms, 3},
        [&](platform::UdpSocket& socket, std::span<const std::uint8_t> command) {
            // Refusals begin only after the first copy has gone out, so the command ends as
            // ResendFailed rather than SendFailed. With a count of 1 the resend is refused and the
            // put-back gets through; with 1'000 the put-back is refused as well.
            if (left && refusals < row.refusedSends) {
                ++refusals;
                return platform::SystemStatus::Failure(ENETUNREACH);
            }
            const bool storedAddress =
                !left && command.size() >= kWriteRegisterCommandSize &&
                ReadCode(command, kCommandOffset) == MessageCode::WriteRegisterCommand &&
                ReadU32(command, kRegisterAddressOffset) == bootstrap::kPersistentIpAddress;
            if (storedAddress) {
                left = true;
                // Arranged before the datagram leaves, because the double could otherwise
                // acknowledge it first and no resend would be needed.
                device_.LoseRegisterAcks(1);
            }
            return socket.SendTo(command, device_.Address(), device_.Port());
        });
    const SettingOutcome outcome = ApplyIpConfiguration(
        client, {IpMode::Persistent, kPersistentIp, kMask, 0}, std::nullopt, Stops{});
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.step, bootstrap::kPersistentIpAddress);
    EXPECT_EQ(outcome.command.kind, CommandOutcome::Kind::ResendFailed);
    EXPECT_EQ(outcome.left, row.left);
    EXPECT_EQ(outcome.readBack, row.readBack);
    EXPECT_EQ(device_.Stored().persistent, row.stored);
}

// In the first row the old value is written back and confirmed. In the second nothing more can be
// sent, so the outcome is Unknown although the double did store the address, and no read-back is
// claimed.
INSTANTIATE_TEST_SUITE_P(
    Rows, LinkDown,
    testing::Values(
        LinkDownCase{"BackAfterTheResend", 1, {{bootstrap::kPersistentIpAddress, Held::Before}}, true, {}},
        LinkDownCase{"StaysDown", 1'000, {{bootstrap::kPersistentIpAddress, Held::Unknown}}, false,
                     {kPersistentIp, 0, 0}}),
    testsupport::CaseName{});

TEST_F(Changes, AnotherCameraBehindTheAddressOnceControlIsTakenIsLeftUnwritten) {
    RegisterClient client = Client();
    // Differs from the double's own address, which the outcome must report as the one found.
    const MacAddress asked({0x02, 0, 0, 0, 0, 0x66});
    const SettingOutcome outcome =
        ApplyIpConfiguration(client, {IpMode::Dhcp}, asked, Stops{});
    EXPECT_EQ(outcome.kind, Kind::OtherCamera);
    EXPECT_EQ(outcome.found, MacAddress(DeviceDoubleOptions{}.identity.mac));
    EXPECT_TRUE(outcome.release.Done());
    // Taking control and giving it back are the only writes permitted, so the address has to be
    // compared before the first setting is written.
    for (const auto& command : device_.Received()) {
        if (IsWrite(command)) {
            EXPECT_EQ(ReadU32(command.bytes, kRegisterAddressOffset), bootstrap::kControlChannelPrivilege);
        }
    }
    EXPECT_EQ(WriteUserDefinedName(client, "Cell 7", asked, Stops{}).kind, Kind::OtherCamera);
    EXPECT_EQ(device_.Stored(), doubles::StoredConfiguration{});
}

struct SlowCase {
    const char* name;
    bool pendingAck;
    Kind kind;
};

class SlowWrites : public Settings, public testing::WithParamInterface<SlowCase> {
protected:
    static RegisterFeatures Features() {
        RegisterFeatures features;
        features.pendingAck = GetParam().pendingAck;
        features.heartbeatTimeoutMs = 600'000;
        return features;
    }
    SlowWrites() : Settings(Features()) {}
};

// Every write takes longer than all tries' windows together (20 + 40 + 80 ms).
TEST_P(SlowWrites, CompleteWhereTheCameraAnnouncesItsDelay) {
    // 400 ms is well past the 140 ms that the three windows add up to, so the client succeeds only
    // if an announced delay makes it wait longer.
    device_.DelayWriteAcks(400ms);
    RegisterClient client(RegisterClientSettings{device_.Address(), device_.Port(), 20ms, 3, 80ms});
    const SettingOutcome outcome =
        ApplyIpConfiguration(client, {IpMode::LinkLocalOnly}, std::nullopt, Stops{});
    EXPECT_EQ(outcome.kind, GetParam().kind);
    // Without the announcement the stored value is not checked: the write went unanswered, and the
    // double may still have carried it out.
    if (outcome.Done()) {
        EXPECT_EQ(device_.Stored().ipConfiguration, 0x4u);
        EXPECT_FALSE(device_.Controller().has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SlowWrites,
                         testing::Values(SlowCase{"WithPendingAck", true, Kind::Done},
                                         SlowCase{"WithoutIt", false, Kind::Failed}),
                         testsupport::CaseName{});

}  // namespace
}  // namespace gvcp

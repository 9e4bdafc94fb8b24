// Reading a camera's settings, storing an IP configuration and a user-defined name, against
// the device double on loopback.
#include "gvcp/camera_settings.h"
#include "gvcp/control_session.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <chrono>

namespace gvcp {
namespace {

using namespace std::chrono_literals;
using doubles::DeviceDoubleOptions;
using doubles::GvcpDeviceDouble;
using doubles::RegisterFeatures;
using Kind = SettingOutcome::Kind;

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
    std::optional<NameRefusal> refusal;
};

class NameCheck : public testing::TestWithParam<NameCase> {};

TEST_P(NameCheck, AcceptsUpToSixteenPrintableAsciiBytes) {
    EXPECT_EQ(CheckUserDefinedName(GetParam().text), GetParam().refusal);
}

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

class Settings : public testing::Test {
protected:
    explicit Settings(RegisterFeatures features = {}) : device_(Options(features)) {}
    static DeviceDoubleOptions Options(RegisterFeatures features) {
        DeviceDoubleOptions options;
        options.registerFeatures = features;
        return options;
    }
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    RegisterClient Client() {
        return RegisterClient(RegisterClientSettings{device_.Address(), device_.Port(), 100ms, 3});
    }
    // True when no command of the run wrote to the privilege register.
    bool ControlNeverAsked() const {
        for (const auto& command : device_.Received()) {
            if (command.bytes.size() >= kWriteRegisterCommandSize &&
                ReadU16(command.bytes, kCommandOffset) == kWriteRegisterCommand &&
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
    EXPECT_EQ(info.ipConfiguration.value, 0x6u);
    EXPECT_EQ(info.currentIp.value, DeviceDoubleOptions{}.identity.ip);
    EXPECT_EQ(info.persistentIp.value, 0u);
    EXPECT_EQ(info.linkSpeed.value, 1000u);
    EXPECT_EQ(info.heartbeatTimeout.value, 3000u);
    EXPECT_TRUE(info.serialNumber.supported);
    EXPECT_EQ(info.serialNumber.text, "SN-0001");
    EXPECT_TRUE(info.userDefinedName.supported);
    EXPECT_EQ(info.userDefinedName.text, "");
}

struct ModeCase {
    const char* name;
    IpMode mode;
    std::uint32_t stored;
};

class Modes : public Settings, public testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, AreStoredAndReadBackAndControlIsGivenBack) {
    RegisterClient client = Client();
    const IpConfigurationRequest request{GetParam().mode, kPersistentIp, kMask, kGateway};
    const SettingOutcome outcome = ApplyIpConfiguration(client, request, std::nullopt, {});
    EXPECT_EQ(outcome.kind, Kind::Done);
    EXPECT_TRUE(outcome.release.Done());
    EXPECT_EQ(device_.Stored().ipConfiguration, GetParam().stored);
    EXPECT_FALSE(device_.Controller().has_value());
    if (GetParam().mode == IpMode::Persistent) {
        EXPECT_EQ(device_.Stored().persistent, (doubles::IpConfiguration{kPersistentIp, kMask, kGateway}));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Modes,
                         testing::Values(ModeCase{"Persistent", IpMode::Persistent, 0x5},
                                         ModeCase{"Dhcp", IpMode::Dhcp, 0x6},
                                         ModeCase{"LinkLocalOnly", IpMode::LinkLocalOnly, 0x4}),
                         testsupport::CaseName{});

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
    static RegisterFeatures Features() {
        RegisterFeatures features;
        features.ipCapability = 0x5;
        features.capabilityReadsZero = true;
        return features;
    }
    NoDhcpSilentCapability() : Settings(Features()) {}
};

TEST_F(NoDhcpSilentCapability, IsFoundNotKeptByTheReadBack) {
    RegisterClient client = Client();
    const SettingOutcome outcome = ApplyIpConfiguration(client, {IpMode::Dhcp}, std::nullopt, {});
    EXPECT_EQ(outcome.kind, Kind::NotKept);
    EXPECT_EQ(outcome.step, bootstrap::kNetworkInterfaceConfiguration);
    EXPECT_FALSE(device_.Controller().has_value());
}

TEST_F(Settings, AnotherApplicationInControlMeansNothingIsWritten) {
    RegisterClient other = Client();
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
    EXPECT_EQ(WriteUserDefinedName(client, "Cell 7", std::nullopt, Stops{[] { return true; }}).kind,
              Kind::Interrupted);
    EXPECT_TRUE(ControlNeverAsked());
}

TEST_F(Settings, AnUnreachableCameraIsSaidToBeSo) {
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
    static RegisterFeatures Features() {
        RegisterFeatures features;
        features.writeMemory = GetParam().writeMemory;
        return features;
    }
    NameWrite() : Settings(Features()) {}
};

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
    const CameraInfo info = ReadCameraInfo(client);
    EXPECT_FALSE(info.userDefinedName.supported);
    EXPECT_EQ(info.userDefinedName.outcome.status, Status::InvalidAddress);
}

}  // namespace
}  // namespace gvcp

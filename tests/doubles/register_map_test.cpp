// The double's register map on its own, with the time of each command given: privilege rules,
// the heartbeat's lapse, capabilities turned off and a power cycle.
#include "tests/doubles/register_map.h"
#include "tests/doubles/stored_configuration.h"

#include "gvcp/register_access.h"
#include "gvcp/wire.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace doubles {
namespace {

using namespace std::chrono_literals;
using Clock = RegisterMap::Clock;

constexpr Endpoint kTool{0xC6336401, 50000};
constexpr Endpoint kOtherTool{0xC6336402, 50001};

// Talks to the map as one application, at times the test chooses.
class Application {
public:
    Application(RegisterMap& map, Endpoint endpoint) : map_(map), endpoint_(endpoint) {}

    // Each call sends a real framed datagram through Answer, so header handling is tested along
    // with the register. The fixed request ids do not matter to the map, which only echoes them.
    std::uint16_t Write(std::uint32_t address, std::uint32_t value, Clock::time_point at) {
        return StatusOf(map_.Answer(gvcp::FrameWriteRegister(1, address, value)->datagram,
                                    endpoint_, at));
    }
    // Silence and an error status both come back empty; ReadStatus is there for tests that need to
    // know which.
    std::optional<std::uint32_t> Read(std::uint32_t address, Clock::time_point at) {
        const auto ack = map_.Answer(gvcp::FrameReadRegister(2, address)->datagram, endpoint_, at);
        return ack && StatusOf(ack) == 0 ? gvcp::ParseReadRegisterValue(*ack) : std::nullopt;
    }
    std::uint16_t ReadStatus(std::uint32_t address, Clock::time_point at) {
        return StatusOf(map_.Answer(gvcp::FrameReadRegister(3, address)->datagram, endpoint_, at));
    }
    // An acknowledge shorter than the 8-byte header also counts as silence.
    static std::uint16_t StatusOf(const std::optional<Bytes>& ack) {
        return ack && ack->size() >= 8 ? gvcp::ReadU16(*ack, 0) : 0xFFFF;  // 0xFFFF: silence
    }

private:
    RegisterMap& map_;
    Endpoint endpoint_;
};

// Written out as numbers, so these tests do not depend on the layout constants the map answers
// with.
constexpr std::uint16_t kSuccess = 0x0000;
constexpr std::uint16_t kAccessDenied = 0x8006;
constexpr std::uint16_t kInvalidAddress = 0x8003;
constexpr std::uint16_t kWriteProtect = 0x8004;
constexpr std::uint16_t kSilence = 0xFFFF;

class Privilege : public testing::Test {
protected:
    // Declared ahead of the two applications, which hold references to it and are built from it in
    // member order.
    RegisterMap map_{DeviceIdentity{}};
    Application tool_{map_, kTool};
    Application other_{map_, kOtherTool};
    Clock::time_point start_ = Clock::now();
};

// The same address write is refused before control, refused to the second tool and accepted from
// the controller, so only the privilege can explain the difference. Writing 0 then frees the
// camera for the second tool.
TEST_F(Privilege, WritesNeedControlAndOnlyTheControllerMayWrite) {
    EXPECT_EQ(tool_.Write(0x064C, 0xC6336414, start_), kAccessDenied);
    EXPECT_EQ(tool_.Write(0x0A00, 0x2, start_), kSuccess);
    EXPECT_EQ(other_.Write(0x0A00, 0x2, start_), kAccessDenied);
    EXPECT_EQ(other_.Write(0x064C, 0xC6336499, start_), kAccessDenied);
    EXPECT_EQ(tool_.Write(0x064C, 0xC6336414, start_), kSuccess);
    EXPECT_EQ(map_.Stored().persistent.ip, 0xC6336414u);
    // Everyone may read, the privilege register too.
    EXPECT_EQ(other_.Read(0x0A00, start_), 0x2u);
    EXPECT_EQ(tool_.Write(0x0A00, 0, start_), kSuccess);
    EXPECT_EQ(other_.Write(0x0A00, 0x2, start_), kSuccess);
}

// The read at 2900 ms renews the default timeout of 3000 ms. At 5800 ms the gap is 2900, so
// control holds; at 5901 ms it is 3001 and control has lapsed. The refused attempt at 5800 ms
// comes from the other tool and renews nothing.
TEST_F(Privilege, LapsesWhenNoCommandComesWithinTheHeartbeatTimeout) {
    ASSERT_EQ(tool_.Write(0x0A00, 0x2, start_), kSuccess);
    // Any command from the controller keeps it alive.
    EXPECT_EQ(tool_.Read(0x0A00, start_ + 2900ms), 0x2u);
    EXPECT_EQ(other_.Write(0x0A00, 0x2, start_ + 5800ms), kAccessDenied);
    EXPECT_EQ(other_.Write(0x0A00, 0x2, start_ + 5901ms), kSuccess);
    EXPECT_EQ(map_.Controller(start_ + 5901ms), kOtherTool);
    EXPECT_EQ(tool_.Write(0x064C, 1, start_ + 5901ms), kAccessDenied);
}

// 0x3 sets control and exclusive together; with 0x2 alone the other tool's read would succeed.
TEST_F(Privilege, ExclusiveControlShutsOthersOutOfReadsToo) {
    ASSERT_EQ(tool_.Write(0x0A00, 0x3, start_), kSuccess);
    EXPECT_EQ(other_.ReadStatus(0x0024, start_), kAccessDenied);
    EXPECT_EQ(tool_.ReadStatus(0x0024, start_), kSuccess);
}

// 0xC0000400 joins the fire bit, the do-not-fragment bit and size 0x400, which is 1024.
// Destination and port (0xC350 is 50000) are written first because the packet copies them when it
// fires. The refused first attempt must leave no packet behind.
TEST_F(Privilege, TheFireBitAsksForOneTestPacketToTheStreamDestinationUnderControlOnly) {
    EXPECT_EQ(tool_.Write(0x0D04, 0xC0000400, start_), kAccessDenied);
    EXPECT_EQ(map_.TakeTestPacket(), std::nullopt);
    ASSERT_EQ(tool_.Write(0x0A00, 0x2, start_), kSuccess);
    EXPECT_EQ(tool_.Write(0x0D18, 0xC6336401, start_), kSuccess);
    EXPECT_EQ(tool_.Write(0x0D00, 0x0000C350, start_), kSuccess);
    EXPECT_EQ(tool_.Write(0x0D04, 0xC0000400, start_), kSuccess);
    EXPECT_EQ(map_.TakeTestPacket(), (TestPacket{{0xC6336401, 50000}, 1024, true}));
    EXPECT_EQ(map_.TakeTestPacket(), std::nullopt) << "one packet per fire";
    EXPECT_EQ(tool_.Read(0x0D04, start_), 0x40000400u) << "the fire bit is not kept";
    EXPECT_EQ(tool_.Write(0x0D04, 0x000005DC, start_), kSuccess);
    EXPECT_EQ(map_.TakeTestPacket(), std::nullopt) << "a size alone fires nothing";
}

TEST(SilentCamera, DoesNotAnswerARefusedWrite) {
    RegisterFeatures features;
    features.silentRefusals = true;
    RegisterMap map(DeviceIdentity{}, features);
    Application tool(map, kTool), other(map, kOtherTool);
    const auto now = Clock::now();
    ASSERT_EQ(tool.Write(0x0A00, 0x2, now), kSuccess);
    EXPECT_EQ(other.Write(0x0A00, 0x2, now), kSilence);
    // The sender holds control here, so the write gets past the access check and fails only
    // because the register is read-only.
    EXPECT_EQ(tool.Write(0x0934, 0, now), kWriteProtect);  // not an access refusal: answered
}

// One write and its expected status; the features decide whether the register exists.
struct FeatureCase {
    const char* name;
    RegisterFeatures features;
    std::uint32_t address;
    std::uint16_t status;  // of a write by the controller
};

class Feature : public testing::TestWithParam<FeatureCase> {};

TEST_P(Feature, TurnedOffTakesItsRegistersAway) {
    RegisterMap map(DeviceIdentity{}, GetParam().features);
    Application tool(map, kTool);
    const auto now = Clock::now();
    // Control has to be taken first, or every row would end in access denied and hide the status
    // it is after.
    ASSERT_EQ(tool.Write(0x0A00, 0x2, now), kSuccess);
    EXPECT_EQ(tool.Write(GetParam().address, 0x41424344, now), GetParam().status);
}

// Takes a pointer to member so that one helper can switch off whichever boolean feature a row
// names.
RegisterFeatures Without(bool RegisterFeatures::*feature) {
    RegisterFeatures features;
    features.*feature = false;
    return features;
}

RegisterFeatures WithoutPersistentIp() {
    RegisterFeatures features;
    // Clears bit 0x1, persistent IP, and leaves DHCP and link-local. The capability is a bit mask,
    // so Without cannot do this.
    features.ipCapability = 0x6;
    return features;
}

// The On rows show that the same address is writable by default, so the Off rows fail because of
// the feature and not the address.
INSTANTIATE_TEST_SUITE_P(
    Rows, Feature,
    testing::Values(FeatureCase{"UserNameOn", {}, 0x00E8, kSuccess},
                    FeatureCase{"UserNameOff", Without(&RegisterFeatures::userDefinedName), 0x00E8,
                                kInvalidAddress},
                    FeatureCase{"PersistentIpOn", {}, 0x064C, kSuccess},
                    FeatureCase{"PersistentIpOff", WithoutPersistentIp(), 0x064C, kInvalidAddress},
                    FeatureCase{"CurrentIpIsReadOnly", {}, 0x0024, kWriteProtect},
                    FeatureCase{"NoSuchRegister", {}, 0x0B00, kInvalidAddress}),
    testsupport::CaseName{});

// The capability is 0x6. Writing 0x1 leaves nothing, and link-local makes it 0x4; writing 0x3
// leaves 0x2, which becomes 0x6.
TEST(Configuration, KeepsOnlyWhatTheCameraCanDoAndLinkLocalAlways) {
    RegisterMap map(DeviceIdentity{}, WithoutPersistentIp());
    Application tool(map, kTool);
    const auto now = Clock::now();
    ASSERT_EQ(tool.Write(0x0A00, 0x2, now), kSuccess);
    EXPECT_EQ(tool.Write(0x0014, 0x1, now), kSuccess);
    EXPECT_EQ(tool.Read(0x0014, now), 0x4u);
    EXPECT_EQ(tool.Write(0x0014, 0x3, now), kSuccess);
    EXPECT_EQ(tool.Read(0x0014, now), 0x6u);
}

// The persistent bit is kept because the mask uses the real capability 0x7, not the 0 the register
// shows: 0x1 plus link-local reads back as 0x5.
TEST(Configuration, CapabilityRegisterReadingZeroStillLetsTheCameraDoIt) {
    RegisterFeatures features;
    features.capabilityReadsZero = true;
    RegisterMap map(DeviceIdentity{}, features);
    Application tool(map, kTool);
    const auto now = Clock::now();
    EXPECT_EQ(tool.Read(0x0010, now), 0u);
    ASSERT_EQ(tool.Write(0x0A00, 0x2, now), kSuccess);
    EXPECT_EQ(tool.Write(0x0014, 0x1, now), kSuccess);
    EXPECT_EQ(tool.Read(0x0014, now), 0x5u);
}

// The first restart finds the default configuration 0x6, without the persistent bit, so the stored
// address stays unused.
TEST(PowerCycle, BringsUpThePersistentAddressOnlyWhenConfiguredAndDropsControl) {
    RegisterMap map(DeviceIdentity{});
    Application tool(map, kTool);
    const auto now = Clock::now();
    ASSERT_EQ(tool.Write(0x0A00, 0x2, now), kSuccess);
    ASSERT_EQ(tool.Write(0x064C, 0xC6336414, now), kSuccess);
    ASSERT_EQ(tool.Write(0x065C, 0xFFFFFF00, now), kSuccess);
    ASSERT_EQ(tool.Write(0x066C, 0xC63364FE, now), kSuccess);
    map.Restart();
    EXPECT_EQ(map.Shown().ip, DeviceIdentity{}.ip) << "DHCP and link-local only: no change";
    EXPECT_FALSE(map.Controller(now).has_value());

    // Control must be taken again, as the restart dropped it. The address written earlier is still
    // stored, so setting 0x5, persistent plus link-local, is enough for the second restart.
    ASSERT_EQ(tool.Write(0x0A00, 0x2, now), kSuccess);
    ASSERT_EQ(tool.Write(0x0014, 0x5, now), kSuccess);
    map.Restart();
    EXPECT_EQ(map.Shown().ip, 0xC6336414u);
    EXPECT_EQ(map.Shown().mask, 0xFFFFFF00u);
    EXPECT_EQ(map.Shown().gateway, 0xC63364FEu);
    EXPECT_EQ(tool.Read(0x0024, now), 0xC6336414u);
    EXPECT_EQ(map.Shown().ipConfigCurrent, 0x5u);
}

// Memory is written in whole words, so the six letters are padded to eight bytes. Offset 10 is the
// 8-byte header plus two reserved bytes. Shown stops at the first zero and so drops the padding.
TEST(UserName, WrittenAsMemoryIsReadBackAndShownInDiscovery) {
    RegisterMap map(DeviceIdentity{});
    const auto now = Clock::now();
    Application(map, kTool).Write(0x0A00, 0x2, now);
    const Bytes name{'L', 'i', 'n', 'e', '-', '3', 0, 0};
    const auto write = map.Answer(gvcp::FrameWriteMemory(5, 0x00E8, name)->datagram, kTool, now);
    ASSERT_EQ(Application::StatusOf(write), kSuccess);
    EXPECT_EQ(gvcp::ReadU16(*write, 10), 8) << "index: the bytes written";
    const auto read = map.Answer(gvcp::FrameReadMemory(6, 0x00E8, 16)->datagram, kTool, now);
    ASSERT_TRUE(read.has_value());
    const auto data = gvcp::ParseReadMemoryData(*read, 0x00E8, 16);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(Bytes(data->begin(), data->begin() + 8), name);
    EXPECT_EQ(map.Shown().userDefinedName, "Line-3");
}

// Empty text gives the defaults, whereas a dotted address or an unknown key makes the whole text
// fail instead of being skipped.
TEST(StoredConfigurationFile, KeepsEveryFieldAndRefusesWhatItDoesNotKnow) {
    StoredConfiguration stored;
    stored.ipConfiguration = 0x5;
    stored.persistent = IpConfiguration{0xC6336414, 0xFFFFFF00, 0xC63364FE};
    stored.userDefinedName = {'L', 'i', 'n', 'e', '-', '3'};
    EXPECT_EQ(ParseStoredConfiguration(FormatStoredConfiguration(stored)), stored);
    EXPECT_EQ(ParseStoredConfiguration(""), StoredConfiguration{});
    EXPECT_FALSE(ParseStoredConfiguration("persistent-ip 198.51.100.20\n").has_value());
    EXPECT_FALSE(ParseStoredConfiguration("colour 0x00000001\n").has_value());
}

}  // namespace
}  // namespace doubles

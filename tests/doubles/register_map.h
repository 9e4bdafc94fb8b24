// A camera's bootstrap registers as the control channel sees them: reads and writes, the control
// privilege with its heartbeat, capability bits a test can turn off, and the configuration the
// camera keeps across a power cycle. Pure: the time of each command is given, never read.
#pragma once

#include "tests/doubles/camera_readdress.h"
#include "tests/doubles/device_answers.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace doubles {

struct Endpoint {
    platform::Ipv4Value address = 0;
    std::uint16_t port = 0;
    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

using UserName = std::array<std::uint8_t, 16>;

// What the camera keeps when it is switched off.
struct StoredConfiguration {
    std::uint32_t ipConfiguration = 0x6;  // DHCP and link-local, as cameras leave the factory
    IpConfiguration persistent;
    UserName userDefinedName{};
    friend bool operator==(const StoredConfiguration&, const StoredConfiguration&) = default;
};

struct RegisterFeatures {
    std::uint32_t ipCapability = 0x7;  // persistent IP, DHCP, link-local
    bool capabilityReadsZero = false;  // the capability register reads 0 whatever it can do
    bool userDefinedName = true;
    bool serialNumber = true;
    bool writeMemory = true;           // without it, memory writes are not implemented
    bool silentRefusals = false;       // a refused write gets no acknowledge at all
    bool pendingAck = false;           // may announce a slow answer with PENDING_ACK, once enabled
    std::optional<std::array<std::uint8_t, 6>> registerMac;  // the MAC registers name another device than it shows
    std::uint32_t heartbeatTimeoutMs = 3000;
    // The discovery acknowledge delay it offers in its register, in ms; none: no such register.
    std::optional<std::uint32_t> discoveryAckDelayMs;
    std::uint32_t linkSpeedMbps = 1000;
    // The privilege bits that another application, which never lets go, holds from each start
    // (0x2 control, 0x3 exclusive); 0: nobody.
    std::uint32_t heldByAnother = 0;
};

// Where the application that holds a camera from its start sends from.
inline constexpr Endpoint kOtherApplication{0xC0000263, 40000};  // 192.0.2.99

// A test packet the stream channel was told to fire: `size` counts the IP and UDP headers.
struct TestPacket {
    Endpoint destination;
    std::uint16_t size = 0;
    bool doNotFragment = false;
    friend bool operator==(const TestPacket&, const TestPacket&) = default;
};

class RegisterMap {
public:
    using Clock = std::chrono::steady_clock;

    explicit RegisterMap(DeviceIdentity identity, RegisterFeatures features = {},
                         StoredConfiguration stored = {});

    // True for a datagram that opens like a register or memory command.
    static bool IsRegisterCommand(std::span<const std::uint8_t> command);
    // True for a write command (register or memory) to a stored setting: anything but the
    // control privilege and the GVCP configuration, which a camera handles at once.
    static bool IsSettingWrite(std::span<const std::uint8_t> command);
    // The PENDING_ACK to `command` that announces an answer `delay` from now.
    static Bytes PendingAck(std::span<const std::uint8_t> command, std::chrono::milliseconds delay);

    // The controller enabled PENDING_ACK in the GVCP configuration.
    bool PendingAckEnabled() const { return (gvcpConfiguration_ & 0x2) != 0; }

    // The acknowledge to one register or memory command from `sender` arriving at `now`; none
    // when the camera stays silent (no acknowledge asked for, or a silent refusal).
    std::optional<Bytes> Answer(std::span<const std::uint8_t> command, const Endpoint& sender,
                                Clock::time_point now);

    // A power cycle: control is gone, and the stored persistent address comes up when the
    // stored configuration asks for it. Without it the camera keeps the address it had, since
    // no DHCP server or link-local negotiation runs around a double.
    void Restart();

    // A static-address command took effect.
    void Readdress(const IpConfiguration& current);

    // As a discovery acknowledge shows the camera now.
    DeviceIdentity Shown() const;
    const StoredConfiguration& Stored() const { return stored_; }
    const RegisterFeatures& Features() const { return features_; }
    std::optional<Endpoint> Controller(Clock::time_point now);
    // The test packet the last write of the fire bit asked for, once.
    std::optional<TestPacket> TakeTestPacket();

private:
    struct Write {
        std::uint16_t status;
        bool refusal;  // an access refusal, which a silent camera does not answer
    };
    void TakeForOtherApplication();
    void ForgetLapsedController(Clock::time_point now);
    bool ControlledByAnother(const Endpoint& sender) const;
    std::optional<std::uint32_t> ReadWord(std::uint32_t address) const;
    bool InMissingArea(std::uint32_t address) const;
    Write WriteWord(std::uint32_t address, std::uint32_t value, const Endpoint& sender,
                    Clock::time_point now);
    Bytes ReadRegisters(std::span<const std::uint8_t> payload, const Endpoint& sender,
                        std::uint16_t& status) const;
    Bytes ReadMemory(std::span<const std::uint8_t> payload, const Endpoint& sender,
                     std::uint16_t& status) const;

    DeviceIdentity identity_;
    RegisterFeatures features_;
    StoredConfiguration stored_;
    std::optional<Endpoint> controller_;
    std::uint32_t privilege_ = 0;
    std::uint32_t gvcpConfiguration_ = 0;
    Clock::time_point lastContact_{};
    std::uint32_t streamPort_ = 0;
    std::uint32_t streamPacketSize_ = 1500;  // the fire bit is never kept
    std::uint32_t streamDestination_ = 0;
    std::optional<TestPacket> testPacket_;
};

}  // namespace doubles

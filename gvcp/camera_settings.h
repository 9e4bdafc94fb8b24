// What the address-configuration commands do on one camera through the register client: read
// what it says about itself, store an IP configuration, store a user-defined name. Each
// change is made under control, on the camera whose MAC registers name the one asked for, read
// back, and control is given back on every way out; a change that does not complete puts back
// what it wrote, or says what the camera now holds.
#pragma once

#include "gvcp/addresses.h"
#include "gvcp/register_client.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gvcp {

// One register as read: the value, or why there is none.
struct RegisterReading {
    std::optional<std::uint32_t> value;
    CommandOutcome outcome;
};

struct TextReading {
    std::optional<std::string> text;  // up to its first zero byte
    CommandOutcome outcome;
    bool supported = false;  // the camera's capability says it has this text
};

struct CameraInfo {
    bool reachable = false;  // false: nothing below was read
    RegisterReading ipCapability, ipConfiguration;
    RegisterReading currentIp, currentMask, currentGateway;
    RegisterReading persistentIp, persistentMask, persistentGateway;
    RegisterReading linkSpeed, gvcpCapability, heartbeatTimeout;
    TextReading userDefinedName, serialNumber;
};

CameraInfo ReadCameraInfo(RegisterClient& client);

// Pure: true when at least one of the readings came back.
bool AnythingRead(const CameraInfo& info);

// Pure: the MAC the two MAC registers (high, then low) hold.
MacAddress MacFromRegisters(std::uint32_t high, std::uint32_t low);

// The MAC the camera's registers name; readable without control.
CommandResult<MacAddress> ReadDeviceMac(RegisterClient& client);

// The longest the camera waits before it answers a discovery, where its GVCP capability offers
// the register; none where it does not, or the register could not be read.
std::optional<std::chrono::milliseconds> ReadDiscoveryAckDelay(RegisterClient& client);

enum class IpMode { Persistent, Dhcp, LinkLocalOnly };

struct IpConfigurationRequest {
    IpMode mode = IpMode::Persistent;
    platform::Ipv4Value ip = 0;  // with Persistent
    platform::Ipv4Value mask = 0;
    platform::Ipv4Value gateway = 0;
};

// Pure: the configuration register's ways of getting an address for `mode` (link-local is
// always among them).
std::uint32_t ConfigurationBitsFor(IpMode mode);

// Pure: the capability bits `mode` needs; a capability register that reads 0 says nothing,
// since every camera has DHCP and link-local: then the change is tried and the read-back
// decides.
bool CapabilityRefuses(std::uint32_t capability, IpMode mode);

// What a register (or area) that a change wrote holds once the change has ended.
enum class Held {
    Before,   // what it held before: never written, refused, or put back
    Written,  // the new value
    Unknown,  // a write, or the write putting it back, got no acknowledge
    Other,    // reads back neither the old value nor the new
};

// One register, or one memory area, that a change writes.
struct Piece {
    RegisterAddress address = 0;
    Datagram before{}, after{};  // 4 bytes for a register, more for a memory area
    bool memory = false;     // written and read with the memory commands
    std::uint32_t compared = 0xFFFFFFFF;  // for a register: the bits its read-back must match
};

struct PieceLeft {
    RegisterAddress address = 0;
    Held held = Held::Before;
    friend bool operator==(const PieceLeft&, const PieceLeft&) = default;
};

// Pure: what a piece holds after its write, or after the write that puts it back, ended
// with `outcome`.
Held AfterWrite(Held was, const CommandOutcome& outcome, bool puttingBack);

// Pure: what a piece holds, judged from the value read back.
Held FromReadBack(const Piece& piece, const Datagram& read);

// Pure: the pieces to put back, latest first, each with its old value to write: every piece
// written or perhaps written.
std::vector<Piece> PlanWriteBack(const std::vector<Piece>& pieces, const std::vector<Held>& held);

struct SettingOutcome {
    enum class Kind {
        Done,
        Unreachable,    // the camera answered nothing
        Unsupported,    // its capability register says it cannot (see capability)
        HeldByAnother,  // another application controls it; nothing was written
        OtherCamera,    // its MAC registers name another camera (see found); nothing was written
        Failed,         // a command failed: see step and command
        NotKept,        // everything was acknowledged but the read-back differs
        Interrupted,    // stopped on request before the next write
        ControlLost,    // the heartbeat found control gone before the next write
    };
    Kind kind = Kind::Unreachable;
    std::uint32_t capability = 0;  // as read, with Unsupported
    RegisterAddress step = 0;      // the register of the failed command
    CommandOutcome command;        // of the failed command, or of the take with HeldByAnother
    // Giving control back; meaningful only when control was held.
    CommandOutcome release{CommandOutcome::Kind::Done, Status::Success, {}};
    bool controlHeld = false;
    MacAddress found{};  // with OtherCamera
    // Every piece the work wrote, or may have written, and what it holds now; empty when
    // nothing was sent that could change the camera.
    std::vector<PieceLeft> left{};
    bool readBack = false;   // `left` comes from reading the camera, not from acknowledges
    bool abandoned = false;  // a second stop request left the pieces as they were
    bool Done() const { return kind == Kind::Done; }
};

// Asked before every step; true stops the work, which still gives control back.
using StopRequested = std::function<bool()>;

// How a change may be stopped: once (the work stops, puts back what it wrote and gives control
// back, all within `windDown`) or twice (control is given back, nothing put back).
struct Stops {
    StopRequested stop{};
    StopRequested abandon{};
    std::chrono::milliseconds windDown{2000};
    std::function<void()> noticed{};  // told once, when a stop under control is noticed
};

// Reads the capability, takes control, checks that the camera is `expected` (when given), keeps
// the configuration register's other bits, writes the persistent address (with Persistent) and
// then the configuration bits, reads all of it back, gives control back.
SettingOutcome ApplyIpConfiguration(RegisterClient& client, const IpConfigurationRequest& request,
                                    const std::optional<MacAddress>& expected, const Stops& stops);

enum class NameRefusal { TooLong, NotPrintable };

// Pure: why `name` cannot be a user-defined name (at most 16 bytes of printable ASCII).
std::optional<NameRefusal> CheckUserDefinedName(std::string_view name);

// Checks the GVCP capability, takes control, checks that the camera is `expected` (when given),
// writes `name` zero-padded to 16 bytes, reads it back, gives control back. `name` must pass
// CheckUserDefinedName.
SettingOutcome WriteUserDefinedName(RegisterClient& client, std::string_view name,
                                    const std::optional<MacAddress>& expected, const Stops& stops);

}  // namespace gvcp

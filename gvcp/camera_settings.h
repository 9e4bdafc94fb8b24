// What the address-configuration commands do on one camera through the register client: read
// what it says about itself, store an IP configuration, store a user-defined name. Each
// change is made under control, read back, and control is given back on every way out.
#pragma once

#include "gvcp/register_client.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

struct SettingOutcome {
    enum class Kind {
        Done,
        Unreachable,    // the camera answered nothing
        Unsupported,    // its capability register says it cannot (see capability)
        HeldByAnother,  // another application controls it; nothing was written
        Failed,         // a command failed: see step and command
        NotKept,        // everything was acknowledged but the read-back differs
        Interrupted,    // stopped on request before the next write
        ControlLost,    // the heartbeat found control gone before the next write
    };
    Kind kind = Kind::Unreachable;
    std::uint32_t capability = 0;  // as read, with Unsupported
    RegisterAddress step = 0;      // the register of the failed command
    CommandOutcome command;        // of the failed command, or of the take with HeldByAnother
    // Giving control back; Done when control was never held.
    CommandOutcome release{CommandOutcome::Kind::Done, Status::Success, {}};
    bool Done() const { return kind == Kind::Done; }
};

// Asked before every write; true stops the work, which still gives control back.
using StopRequested = std::function<bool()>;

// Reads the capability, takes control, keeps the configuration register's other bits, writes
// the persistent address (with Persistent) and then the configuration bits, reads all of it
// back, gives control back.
SettingOutcome ApplyIpConfiguration(RegisterClient& client, const IpConfigurationRequest& request,
                                    const StopRequested& stopRequested);

enum class NameRefusal { TooLong, NotPrintable };

// Pure: why `name` cannot be a user-defined name (at most 16 bytes of printable ASCII).
std::optional<NameRefusal> CheckUserDefinedName(std::string_view name);

// Checks the GVCP capability, takes control, writes `name` zero-padded to 16 bytes, reads it
// back, gives control back. `name` must pass CheckUserDefinedName.
SettingOutcome WriteUserDefinedName(RegisterClient& client, std::string_view name,
                                    const StopRequested& stopRequested);

}  // namespace gvcp

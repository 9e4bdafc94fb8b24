// What a network check finds: which check, its verdict, the values it read and the typed fix.
// Words for a person are the front end's.
#pragma once

#include "gvcp/addresses.h"
#include "platform/net/firewall_policy.h"
#include "platform/net/ipv4.h"
#include "platform/net/system_status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace operations {

enum class Check {
    // On the host, per interface.
    Link,             // up and carrier
    Ipv4Address,      // a hardware interface without one
    LinkSpeed,
    Mtu,
    SharedSubnet,     // two interfaces in one subnet
    LinkLocalTwice,   // link-local addresses on more than one interface
    ReversePath,      // the effective rp_filter against the cameras found off-subnet
    ReceiveRing,
    // On the host, once.
    SocketBufferLimit,  // net.core.rmem_max
    Backlog,            // net.core.netdev_max_backlog
    Firewall,           // per profile in force, where the firewall's settings can be read
    // Per interface, by a discovery watched below the host's filters.
    Answers,
    // Per camera found.
    CameraRoute,
    CameraAnswers,      // a unicast register read
    CameraControl,
    HeartbeatTimeout,
    CameraLinkSpeed,
    StreamPacketSize,
};

enum class Verdict { Ok, Warning, Problem, Skipped };

enum class Cause {
    None,
    Down,
    NoCarrier,
    NoAddress,
    SlowLink,
    SmallMtu,
    SameSubnet,
    LinkLocalTwice,
    StrictReversePath,    // rp_filter 1 and an answer from off-subnet whose route back leaves elsewhere
    LooseReversePath,     // rp_filter 2 and no route at all back to an answer's sender
    SmallSocketBuffer,
    SmallBacklog,
    SmallRing,
    DroppedByReversePath,
    DroppedBySocket,
    DroppedBeforeProgram,  // neither counter explains it: most likely a firewall rule
    NoRawCapability,       // the watch needs CAP_NET_RAW
    NotOnThisSystem,       // the check does not exist on this system
    RouteElsewhere,
    NoRoute,
    NoAnswer,
    HeldByAnother,
    NoStreamChannel,       // the camera refused the stream channel's registers
    NoTestPacket,          // not even the smallest test packet arrived
    PathSmaller,           // something between camera and host carries less than the NIC
    SkippedOnRequest,
    NoCameraFound,
    FirewallUnreadable,    // the firewall's settings could not be read
    FirewallRuleBlocks,    // a block rule keeps the program's UDP out, whatever allows it
    FirewallBlocksAll,     // the profile blocks every inbound packet, even what rules allow
    FirewallNoAllowRule,   // inbound blocked by default and no rule lets the program's UDP in
    FirewallAnswersOnly,   // a rule lets in UDP from port 3956 but not a stream from any port
};

// The camera a finding is about.
struct CameraRef {
    gvcp::MacAddress mac;
    platform::Ipv4Value ip = 0;
    std::string interfaceName;  // the host interface it answered on
    platform::InterfaceIndex interfaceIndex = 0;
    friend bool operator==(const CameraRef&, const CameraRef&) = default;
};

// Fixes, each with what it needs to be written out as commands or instructions.
struct SysctlFix {
    std::string key;  // "net.ipv4.conf.eth1.rp_filter"
    std::uint64_t value = 0;
    friend bool operator==(const SysctlFix&, const SysctlFix&) = default;
};
struct RemoveAddressFix {  // one of two interfaces leaves the shared subnet
    std::string interfaceName;
    platform::Ipv4Value address = 0;
    unsigned prefixLength = 0;
    friend bool operator==(const RemoveAddressFix&, const RemoveAddressFix&) = default;
};
struct RingFix {
    std::string interfaceName;
    std::uint32_t rx = 0;
    friend bool operator==(const RingFix&, const RingFix&) = default;
};
struct FirewallFix {  // let UDP from this port in
    std::uint16_t sourcePort = 0;
    friend bool operator==(const FirewallFix&, const FirewallFix&) = default;
};
struct HostRouteFix {  // send to the camera out of the interface it answered on
    platform::Ipv4Value camera = 0;
    std::string interfaceName;
    friend bool operator==(const HostRouteFix&, const HostRouteFix&) = default;
};
struct LinkUpFix {
    std::string interfaceName;
    friend bool operator==(const LinkUpFix&, const LinkUpFix&) = default;
};
struct AddAddressFix {
    std::string interfaceName;
    friend bool operator==(const AddAddressFix&, const AddAddressFix&) = default;
};
struct PathMtuFix {  // off the host: the hops between camera and host, or the camera's packets
    std::uint32_t largestArrived = 0;
    std::uint32_t nicMtu = 0;
    friend bool operator==(const PathMtuFix&, const PathMtuFix&) = default;
};
struct ReleaseFix {  // off the host: the application holding the camera
    std::uint32_t heartbeatTimeoutMs = 0;
    friend bool operator==(const ReleaseFix&, const ReleaseFix&) = default;
};
struct WindowsFirewallFix {
    platform::FirewallProfile profile = platform::FirewallProfile::Public;
    std::string program;       // the program a new rule lets in; empty when unknown
    std::string blockingRule;  // a block rule to turn off first
    bool blockAll = false;     // the profile's blocking of everything inbound comes off first
    bool allowRule = true;     // a rule letting the program's UDP in is still needed
    friend bool operator==(const WindowsFirewallFix&, const WindowsFirewallFix&) = default;
};
using Fix = std::variant<std::monostate, SysctlFix, RemoveAddressFix, RingFix, FirewallFix,
                         HostRouteFix, LinkUpFix, AddAddressFix, PathMtuFix, ReleaseFix,
                         WindowsFirewallFix>;

// What the firewall check read for one profile.
struct FirewallDetail {
    platform::FirewallProfileState profile;
    std::string rule;                // the rule that decided the verdict, allowing or blocking
    platform::SystemStatus failure;  // why the settings could not be read
};

struct Finding {
    Check check = Check::Link;
    Verdict verdict = Verdict::Ok;
    Cause cause = Cause::None;
    std::string interfaceName;   // the host interface concerned; empty for host-wide settings
    std::string otherInterface;  // the second one (a shared subnet, a route leaving elsewhere)
    std::optional<CameraRef> camera;
    std::optional<std::uint64_t> found;  // the value read
    std::optional<std::uint64_t> limit;  // what it was held against
    std::vector<platform::Ipv4Value> senders;  // the cameras whose answers were lost or filtered
    std::optional<FirewallDetail> firewall;
    Fix fix;
};

struct DoctorReport {
    std::vector<Finding> findings;
    std::vector<CameraRef> cameras;  // every camera the discovery found, on the wire or in the program
    bool stopped = false;            // asked to stop; the findings so far
    platform::SystemStatus discoveryStatus;  // a failure: no discovery went out
    // Cameras whose stream channel could not be put back as it was after the packet-size test.
    std::vector<CameraRef> notRestored;
    // The checks this system does not have, named once for the whole report.
    std::vector<Check> notOnThisSystem;
};

bool AnyProblem(const DoctorReport& report);

}  // namespace operations

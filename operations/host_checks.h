// The verdicts of the checks, each a pure function of the values read, so that every verdict is
// tested on tables of values.
#pragma once

#include "operations/doctor_findings.h"
#include "platform/net/host_facts.h"
#include "platform/net/ipv4_interfaces.h"
#include "platform/net/udp_arrivals.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace operations {

// What the fixes set, and why: a saturated gigabit link fills 32 MiB in about a quarter of a
// second, enough to ride out a busy moment of the program; 10000 packets is the backlog a
// 10 Gb/s NIC needs between two passes of the kernel's receive work.
inline constexpr std::uint64_t kWantedSocketBuffer = 32ull * 1024 * 1024;
inline constexpr std::uint64_t kWantedBacklog = 10000;
inline constexpr std::uint32_t kGigabit = 1000;
inline constexpr std::uint32_t kEthernetMtu = 1500;

Finding CheckLink(const std::string& name, const platform::LinkFacts& link);
Finding CheckLinkSpeed(const std::string& name, const platform::LinkFacts& link);
Finding CheckMtu(const std::string& name, const platform::LinkFacts& link);
// A hardware interface with no IPv4 address, which no camera on it can be reached through.
Finding CheckHasAddress(const std::string& name, bool hasAddress);

// Each pair of interfaces whose subnets overlap (link-local aside), and each further interface
// with a link-local address; one Ok finding of each check when there is none.
std::vector<Finding> CheckSubnets(const std::vector<platform::Ipv4Interface>& interfaces);

// A camera's answer from outside the subnet of the interface it arrived on, and the interface
// the route back to it leaves through (none: no route).
struct OffSubnetSender {
    platform::Ipv4Value address = 0;
    std::optional<platform::InterfaceIndex> routeBack;
};

// The kernel applies the higher of net.ipv4.conf.all.rp_filter and the interface's own.
Finding CheckReversePath(const platform::Ipv4Interface& entry, std::optional<int> all,
                         std::optional<int> own, const std::vector<OffSubnetSender>& senders);

// The checks that do not exist on this system: the Linux kernel's settings and counters (the
// list of every interface, hardware or not, comes from the same files), and the watch of an
// interface below the host's filters.
std::vector<Check> ChecksNotOnThisSystem();

Finding CheckSocketBuffer(std::optional<std::uint64_t> rmemMax);
Finding CheckBacklog(std::optional<std::uint64_t> backlog);
Finding CheckRing(const std::string& name, std::optional<platform::ReceiveRing> ring);

// What a watched discovery saw on one interface.
struct AnswerWatch {
    platform::SystemStatus openStatus;            // the watch's; a failure skips the check
    std::vector<platform::Ipv4Value> onTheWire;   // senders of answers that reached the interface
    std::vector<platform::Ipv4Value> inProgram;   // senders whose answers the program received
    std::uint64_t reversePathDrops = 0;           // the filter's counter rose by this much
    std::uint32_t socketDrops = 0;                // the program's socket dropped this many
};
Finding CheckAnswers(const std::string& name, const AnswerWatch& watch);

// An interface's name among `interfaces`, or "#index" for one the list does not hold.
std::string InterfaceNameOf(platform::InterfaceIndex index,
                            const std::vector<platform::Ipv4Interface>& interfaces);

// The camera's route: the interface the kernel picks against the one it answered on.

Finding CheckCameraRoute(const CameraRef& camera, std::optional<platform::InterfaceIndex> route,
                         const std::vector<platform::Ipv4Interface>& interfaces);
Finding CheckCameraLinkSpeed(const CameraRef& camera, std::optional<std::uint32_t> mbps);
Finding CheckHeartbeat(const CameraRef& camera, std::optional<std::uint32_t> timeoutMs);

// The largest test packet that arrived (none: not even the smallest) against the NIC's MTU.
Finding CheckPacketSize(const CameraRef& camera, std::optional<std::uint32_t> largest,
                        std::uint32_t nicMtu);

}  // namespace operations

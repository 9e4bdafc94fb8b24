/*
 * Turns values already read from the host, the discovery and the cameras into findings. The checks
 * read no setting and change nothing themselves; a fix is only data put into the finding. They
 * mostly start from an Ok finding built by Make and lower its verdict when a value falls short, or
 * mark it Skipped when the value is missing. The checks do not depend on one another and keep no
 * state, so they can be called in any order. AnyProblem then reduces a finished report to one
 * answer.
 */
#include "operations/host_checks.h"

#include "gvcp/wire.h"
#include "hostnet/subnet.h"

#include <algorithm>
#include <set>

namespace operations {
namespace {

// Addresses are held with the first octet in the top byte: 0xA9 is 169 and 0xFE is 254.
constexpr platform::Ipv4Value kLinkLocalNetwork = 0xA9FE0000;  // 169.254.0.0/16
constexpr platform::Ipv4Value kLinkLocalMask = 0xFFFF0000;
// Leaves `found`, `limit`, `camera` and `fix` unset for the caller to fill in. Without a name the
// finding is about the host as a whole.
Finding Make(Check check, Verdict verdict, Cause cause, std::string name = {}) {
    Finding finding;
    finding.check = check;
    finding.verdict = verdict;
    finding.cause = cause;
    finding.interfaceName = std::move(name);
    return finding;
}

bool IsLinkLocal(platform::Ipv4Value address) {
    return hostnet::InSubnet(address, kLinkLocalNetwork, kLinkLocalMask);
}

// Interfaces a camera can be on: loopback aside.
std::vector<platform::Ipv4Interface> CameraSide(const std::vector<platform::Ipv4Interface>& all) {
    std::vector<platform::Ipv4Interface> usable;
    std::copy_if(all.begin(), all.end(), std::back_inserter(usable),
                 [](const platform::Ipv4Interface& entry) { return !entry.loopback; });
    return usable;
}

}  // namespace

// Down is tested before the carrier, so an interface that fails both is reported as down, the case
// that has a fix to offer.
Finding CheckLink(const std::string& name, const platform::LinkFacts& link) {
    if (link.up == false) {
        Finding finding = Make(Check::Link, Verdict::Problem, Cause::Down, name);
        finding.fix = LinkUpFix{name};
        return finding;
    }
    if (link.carrier == false) {
        return Make(Check::Link, Verdict::Problem, Cause::NoCarrier, name);
    }
    return Make(Check::Link, Verdict::Ok, Cause::None, name);
}

// An unknown speed stays Ok with `found` empty, unlike CheckCameraLinkSpeed, which skips. The
// limit is filled in either way, so a front end can show what the speed was held against.
Finding CheckLinkSpeed(const std::string& name, const platform::LinkFacts& link) {
    Finding finding = Make(Check::LinkSpeed, Verdict::Ok, Cause::None, name);
    finding.found = link.speedMbps;
    finding.limit = kGigabit;
    if (link.speedMbps && *link.speedMbps < kGigabit) {
        finding.verdict = Verdict::Warning;
        finding.cause = Cause::SlowLink;
    }
    return finding;
}

// Only an MTU below the ordinary Ethernet one is warned about. Larger values pass, and an unknown
// one stays Ok with `found` empty.
Finding CheckMtu(const std::string& name, const platform::LinkFacts& link) {
    Finding finding = Make(Check::Mtu, Verdict::Ok, Cause::None, name);
    finding.found = link.mtu;
    finding.limit = kEthernetMtu;
    if (link.mtu && *link.mtu < kEthernetMtu) {
        finding.verdict = Verdict::Warning;
        finding.cause = Cause::SmallMtu;
    }
    return finding;
}

Finding CheckHasAddress(const std::string& name, bool hasAddress) {
    if (hasAddress) {
        return Make(Check::Ipv4Address, Verdict::Ok, Cause::None, name);
    }
    Finding finding = Make(Check::Ipv4Address, Verdict::Warning, Cause::NoAddress, name);
    finding.fix = AddAddressFix{name};
    return finding;
}

// Makes two checks over the same interfaces: first each pair for overlapping subnets, then the
// link-local addresses by themselves. Each check adds either one Ok finding or its problems, so
// the result holds at least two findings.
std::vector<Finding> CheckSubnets(const std::vector<platform::Ipv4Interface>& interfaces) {
    const std::vector<platform::Ipv4Interface> usable = CameraSide(interfaces);
    std::vector<Finding> findings;
    std::set<std::pair<std::string, std::string>> reported;
    for (std::size_t first = 0; first < usable.size(); ++first) {
        for (std::size_t second = first + 1; second < usable.size(); ++second) {
            const auto& a = usable[first];
            const auto& b = usable[second];
            // Several addresses on one interface are no conflict. Link-local addresses all lie in
            // one subnet and are left to the second check, or they would be reported twice.
            if (a.name == b.name || IsLinkLocal(a.address) || IsLinkLocal(b.address)) {
                continue;
            }
            // Overlapping: the wider mask holds the other's network.
            const platform::Ipv4Value wider = a.mask & b.mask;
            if ((a.address & wider) != (b.address & wider) ||
                !reported.insert({a.name, b.name}).second) {
                continue;
            }
            Finding finding = Make(Check::SharedSubnet, Verdict::Problem, Cause::SameSubnet, a.name);
            finding.otherInterface = b.name;
            // The fix takes the address off the second interface of the pair. A mask without a
            // prefix length is written as 32.
            finding.fix = RemoveAddressFix{b.name, b.address,
                                           hostnet::PrefixLength(b.mask).value_or(32)};
            findings.push_back(std::move(finding));
        }
    }
    // Must come before the link-local findings are added, since both checks fill the same vector
    // and this test would no longer speak of shared subnets alone.
    if (findings.empty()) {
        findings.push_back(Make(Check::SharedSubnet, Verdict::Ok, Cause::None));
    }

    // Holds each interface name once, in the order listed, so that one interface with two
    // link-local addresses does not count as two.
    std::vector<std::string> linkLocal;
    for (const auto& entry : usable) {
        if (IsLinkLocal(entry.address) &&
            std::find(linkLocal.begin(), linkLocal.end(), entry.name) == linkLocal.end()) {
            linkLocal.push_back(entry.name);
        }
    }
    if (linkLocal.size() < 2) {
        findings.push_back(Make(Check::LinkLocalTwice, Verdict::Ok, Cause::None));
    }
    // Each further interface is paired with the first: eth0, eth1 and eth2 give eth0 with eth1 and
    // eth0 with eth2. With fewer than two names the loop does not run.
    for (std::size_t index = 1; index < linkLocal.size(); ++index) {
        Finding finding =
            Make(Check::LinkLocalTwice, Verdict::Problem, Cause::LinkLocalTwice, linkLocal[0]);
        finding.otherInterface = linkLocal[index];
        findings.push_back(std::move(finding));
    }
    return findings;
}

// Works out which of the off-subnet senders the kernel's reverse path filter would drop, and names
// the setting to change. Without such a sender any mode is Ok, strict included.
Finding CheckReversePath(const platform::Ipv4Interface& entry, std::optional<int> all,
                         std::optional<int> own, const std::vector<OffSubnetSender>& senders) {
    Finding finding = Make(Check::ReversePath, Verdict::Ok, Cause::None, entry.name);
    // One readable value is enough to go on. With neither, the cause tells a system that has no
    // such setting from one where it could not be read.
    if (!all && !own) {
        finding.verdict = Verdict::Skipped;
        finding.cause = platform::kKernelTunables ? Cause::None : Cause::NotOnThisSystem;
        return finding;
    }
    // The kernel applies the stricter-numbered of the two, the maximum of `all` and the
    // interface's own, so 0 and 2 give 2. A value that could not be read counts as 0.
    const int effective = std::max(all.value_or(0), own.value_or(0));
    finding.found = static_cast<std::uint64_t>(effective);
    for (const OffSubnetSender& sender : senders) {
        // An empty route also differs from the index, so strict mode counts a sender with no route
        // back as dropped too.
        const bool strictDrops = effective == 1 && sender.routeBack != entry.index;
        const bool looseDrops = effective == 2 && !sender.routeBack;
        if (strictDrops || looseDrops) {
            finding.senders.push_back(sender.address);
        }
    }
    if (finding.senders.empty()) {
        return finding;
    }
    finding.verdict = Verdict::Problem;
    finding.cause = effective == 1 ? Cause::StrictReversePath : Cause::LooseReversePath;
    // Loose mode lets in what any route leads back to; with no route at all only 0 helps. The
    // interface's own setting is enough unless `all` is stricter.
    const std::uint64_t wanted = effective == 1 ? 2 : 0;
    // With `all` at 1 and the interface at 0, the wanted value is 2; writing it to the interface
    // makes the maximum 2. With `all` at 2 and the interface at 0, the wanted value is 0, and only
    // lowering `all` brings the maximum down.
    const std::string scope =
        all.value_or(0) > static_cast<int>(wanted) && own.value_or(0) <= static_cast<int>(wanted)
            ? "all"
            : entry.name;
    // Here the limit is the value to set, not a threshold the found value was compared with.
    finding.limit = wanted;
    finding.fix = SysctlFix{"net.ipv4.conf." + scope + ".rp_filter", wanted};
    return finding;
}

// Uses the same two flags that make the checks above and below answer NotOnThisSystem, so a check
// newly tied to one of them belongs in this list as well. CheckHasAddress is listed here but does
// not look at the flag itself.
std::vector<Check> ChecksNotOnThisSystem() {
    std::vector<Check> missing;
    if (!platform::kKernelTunables) {
        for (const Check check : {Check::Ipv4Address, Check::ReversePath, Check::ReceiveRing,
                                  Check::SocketBufferLimit, Check::Backlog}) {
            missing.push_back(check);
        }
    }
    if (!platform::kArrivalWatch) {
        missing.push_back(Check::Answers);
    }
    return missing;
}

// A value equal to the wanted one passes. The limit is set even when the check is skipped, and the
// fix asks for exactly that limit.
Finding CheckSocketBuffer(std::optional<std::uint64_t> rmemMax) {
    Finding finding = Make(Check::SocketBufferLimit, Verdict::Ok, Cause::None);
    finding.found = rmemMax;
    finding.limit = kWantedSocketBuffer;
    if (!rmemMax) {
        finding.verdict = Verdict::Skipped;
        finding.cause = platform::kKernelTunables ? Cause::None : Cause::NotOnThisSystem;
    } else if (*rmemMax < kWantedSocketBuffer) {
        finding.verdict = Verdict::Warning;
        finding.cause = Cause::SmallSocketBuffer;
        finding.fix = SysctlFix{"net.core.rmem_max", kWantedSocketBuffer};
    }
    return finding;
}

Finding CheckBacklog(std::optional<std::uint64_t> backlog) {
    Finding finding = Make(Check::Backlog, Verdict::Ok, Cause::None);
    finding.found = backlog;
    finding.limit = kWantedBacklog;
    if (!backlog) {
        finding.verdict = Verdict::Skipped;
        finding.cause = platform::kKernelTunables ? Cause::None : Cause::NotOnThisSystem;
    } else if (*backlog < kWantedBacklog) {
        finding.verdict = Verdict::Warning;
        finding.cause = Cause::SmallBacklog;
        finding.fix = SysctlFix{"net.core.netdev_max_backlog", kWantedBacklog};
    }
    return finding;
}

// The ring is held against the most its own hardware offers, not against a fixed number: 256 of
// 4096 gives a warning and a fix of 4096. Without a reading both `found` and `limit` stay empty.
Finding CheckRing(const std::string& name, std::optional<platform::ReceiveRing> ring) {
    Finding finding = Make(Check::ReceiveRing, Verdict::Ok, Cause::None, name);
    if (!ring) {
        finding.verdict = Verdict::Skipped;
        finding.cause = platform::kKernelTunables ? Cause::None : Cause::NotOnThisSystem;
        return finding;
    }
    finding.found = ring->current;
    finding.limit = ring->most;
    if (ring->current < ring->most) {
        finding.verdict = Verdict::Warning;
        finding.cause = Cause::SmallRing;
        finding.fix = RingFix{name, ring->most};
    }
    return finding;
}

// Compares the senders seen on the wire with those whose answers reached the program. If the wire
// saw A, B and B again and the program only A, then B is lost and `found` is 1.
Finding CheckAnswers(const std::string& name, const AnswerWatch& watch) {
    Finding finding = Make(Check::Answers, Verdict::Ok, Cause::None, name);
    if (!platform::kArrivalWatch) {
        finding.verdict = Verdict::Skipped;
        finding.cause = Cause::NotOnThisSystem;
        return finding;
    }
    if (!watch.openStatus) {
        finding.verdict = Verdict::Skipped;
        finding.cause = Cause::NoRawCapability;
        return finding;
    }
    // The set counts a camera that answered several times once, and puts the lost senders in
    // address order.
    std::set<platform::Ipv4Value> lost(watch.onTheWire.begin(), watch.onTheWire.end());
    // Erasing an address that is not in the set does nothing, so a sender only the program saw
    // changes nothing.
    for (const platform::Ipv4Value sender : watch.inProgram) {
        lost.erase(sender);
    }
    finding.found = lost.size();
    if (lost.empty()) {
        return finding;
    }
    finding.senders.assign(lost.begin(), lost.end());
    finding.verdict = Verdict::Problem;
    // The drop counters are read only once an answer is missing, so drops alone raise no problem.
    // They are not tied to a sender, so one cause covers all the lost ones, with reverse path
    // drops named first. That cause carries no fix here, because the setting to change is worked
    // out in CheckReversePath.
    if (watch.reversePathDrops > 0) {
        finding.cause = Cause::DroppedByReversePath;
    } else if (watch.socketDrops > 0) {
        finding.cause = Cause::DroppedBySocket;
        finding.fix = SysctlFix{"net.core.rmem_max", kWantedSocketBuffer};
    } else {
        finding.cause = Cause::DroppedBeforeProgram;
        // The fix names the port the answers come from, not a local port, since a rule has to
        // match the sender's side.
        finding.fix = FirewallFix{gvcp::kGvcpPort};
    }
    return finding;
}

// The first entry with the index gives the name, as an interface may be listed once for each
// address. An index not in the list, say 7, becomes "#7", so the result is never empty for lack of
// a match.
std::string InterfaceNameOf(platform::InterfaceIndex index,
                            const std::vector<platform::Ipv4Interface>& interfaces) {
    for (const platform::Ipv4Interface& entry : interfaces) {
        if (entry.index == index) {
            return entry.name;
        }
    }
    // Built piece by piece: GCC 12 at -O3 takes "#" + string for an overlapping copy.
    std::string name = "#";
    name += std::to_string(index);
    return name;
}

// Compares the interface the host would send through with the one the camera answered on, by index
// and not by name. No route and a route elsewhere have the same remedy, a host route to the camera
// out of the answering interface.
Finding CheckCameraRoute(const CameraRef& camera, std::optional<platform::InterfaceIndex> route,
                         const std::vector<platform::Ipv4Interface>& interfaces) {
    Finding finding = Make(Check::CameraRoute, Verdict::Ok, Cause::None, camera.interfaceName);
    finding.camera = camera;
    if (!route) {
        finding.verdict = Verdict::Problem;
        finding.cause = Cause::NoRoute;
        finding.fix = HostRouteFix{camera.ip, camera.interfaceName};
        return finding;
    }
    if (*route == camera.interfaceIndex) {
        return finding;
    }
    finding.otherInterface = InterfaceNameOf(*route, interfaces);
    finding.verdict = Verdict::Problem;
    finding.cause = Cause::RouteElsewhere;
    finding.fix = HostRouteFix{camera.ip, camera.interfaceName};
    return finding;
}

// A speed that was not read is skipped without a cause, since it is a gap in what this camera told
// and not in what the system can do.
Finding CheckCameraLinkSpeed(const CameraRef& camera, std::optional<std::uint32_t> mbps) {
    Finding finding = Make(Check::CameraLinkSpeed, Verdict::Ok, Cause::None, camera.interfaceName);
    finding.camera = camera;
    finding.found = mbps;
    finding.limit = kGigabit;
    if (!mbps) {
        finding.verdict = Verdict::Skipped;
    } else if (*mbps < kGigabit) {
        finding.verdict = Verdict::Warning;
        finding.cause = Cause::SlowLink;
    }
    return finding;
}

// Reports the timeout without judging it: there is no limit, and whatever value was read is Ok.
Finding CheckHeartbeat(const CameraRef& camera, std::optional<std::uint32_t> timeoutMs) {
    Finding finding = Make(Check::HeartbeatTimeout, Verdict::Ok, Cause::None, camera.interfaceName);
    finding.camera = camera;
    finding.found = timeoutMs;
    if (!timeoutMs) {
        finding.verdict = Verdict::Skipped;
    }
    return finding;
}

// `largest` has to be in the same measure as the MTU, because the two are compared directly: 1500
// against 9000 is a smaller path, while 9000 against 9000 is Ok.
Finding CheckPacketSize(const CameraRef& camera, std::optional<std::uint32_t> largest,
                        std::uint32_t nicMtu) {
    Finding finding = Make(Check::StreamPacketSize, Verdict::Ok, Cause::None, camera.interfaceName);
    finding.camera = camera;
    finding.found = largest;
    finding.limit = nicMtu;
    if (!largest) {
        finding.verdict = Verdict::Problem;
        finding.cause = Cause::NoTestPacket;
        // The 0 stands for no packet having arrived at all, which keeps this apart from a path
        // that is merely smaller.
        finding.fix = PathMtuFix{0, nicMtu};
    } else if (*largest < nicMtu) {
        finding.verdict = Verdict::Problem;
        finding.cause = Cause::PathSmaller;
        finding.fix = PathMtuFix{*largest, nicMtu};
    }
    return finding;
}

// Warnings and skipped checks do not count, and a report without findings gives false.
bool AnyProblem(const DoctorReport& report) {
    return std::any_of(report.findings.begin(), report.findings.end(),
                       [](const Finding& finding) { return finding.verdict == Verdict::Problem; });
}

}  // namespace operations

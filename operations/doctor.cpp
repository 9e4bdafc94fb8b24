/*
 * Checks in turn what can keep this host from receiving a camera's stream: the host's own
 * settings, the answers to one discovery, then the registers and packet size of each chosen
 * camera. Runner gathers it all in one DoctorReport, whose findings stand in the order the checks
 * ran. Discover fills the camera list that Chosen picks from, so it has to come before
 * CheckCamera, and StreamTest comes last on a camera because it must know whether another program
 * holds it. A stop ends the run early and leaves what was found so far in the report.
 */
#include "operations/doctor.h"

#include "gvcp/bootstrap_registers.h"
#include "gvcp/discovery.h"
#include "gvcp/register_client.h"
#include "gvcp/status.h"
#include "hostnet/subnet.h"
#include "operations/firewall_checks.h"
#include "operations/host_checks.h"
#include "operations/stream_probe.h"
#include "platform/net/udp_arrivals.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace operations {
namespace {

namespace bootstrap = gvcp::bootstrap;

// The packet-size search ends here when the NIC does not say its MTU: the largest jumbo frame
// cameras send.
constexpr std::uint32_t kJumboMtu = 9000;

// Good for one Run only, which moves the report out at its end. It keeps references to the
// request, the settings and the facts, so all three must outlive it.
class Runner {
public:
    Runner(const DoctorRequest& request, const DoctorSettings& settings,
           const platform::HostFacts& facts)
        : request_(request), settings_(settings), facts_(facts) {}

    DoctorReport Run() {
        report_.notOnThisSystem = ChecksNotOnThisSystem();
        Show(DoctorStep::Host, std::nullopt);
        CheckHost();
        if (Stopped()) {
            return Finish();
        }
        Show(DoctorStep::Discovery, std::nullopt);
        Discover();
        for (const CameraRef& camera : Chosen()) {
            if (Stopped()) {
                break;
            }
            CheckCamera(camera);
        }
        return Finish();
    }

private:
    bool Stopped() {
        // A stop once seen sticks: report_.stopped is not cleared again, even if stopRequested
        // were to answer false later.
        if (settings_.stopRequested && settings_.stopRequested()) {
            report_.stopped = true;
        }
        return report_.stopped;
    }
    void Show(DoctorStep step, const std::optional<CameraRef>& camera) {
        if (settings_.progress != nullptr) {
            settings_.progress->Step(step, camera);
        }
    }
    void Add(Finding finding) { report_.findings.push_back(std::move(finding)); }
    DoctorReport Finish() { return std::move(report_); }

    // One entry per interface name (its first address), loopback aside, or the one asked about.
    std::vector<platform::Ipv4Interface> Checked() const {
        std::vector<platform::Ipv4Interface> checked;
        for (const platform::Ipv4Interface& entry : request_.interfaces) {
            const bool wanted = !entry.loopback && (!request_.only || request_.only->name == entry.name);
            // An interface with several addresses has several entries, but its link and ring are
            // looked up by name; without this they would be reported once for each address.
            const bool seen = std::any_of(checked.begin(), checked.end(),
                                          [&](const auto& other) { return other.name == entry.name; });
            if (wanted && !seen) {
                checked.push_back(entry);
            }
        }
        return checked;
    }

    void CheckHost() {
        for (const platform::Ipv4Interface& entry : Checked()) {
            const platform::LinkFacts link = facts_.Link(entry.name, entry.index);
            Add(CheckLink(entry.name, link));
            Add(CheckLinkSpeed(entry.name, link));
            Add(CheckMtu(entry.name, link));
            Add(CheckRing(entry.name, facts_.Ring(entry.name)));
        }
        // Hardware without any IPv4 entry is invisible to the loop above, so it is looked for by
        // name. When one interface is asked about, the others stay out of this.
        if (!request_.only) {
            for (const std::string& name : facts_.InterfaceNames()) {
                const bool addressed =
                    std::any_of(request_.interfaces.begin(), request_.interfaces.end(),
                                [&](const auto& entry) { return entry.name == name; });
                if (!addressed && facts_.IsHardware(name)) {
                    Add(CheckHasAddress(name, false));
                }
            }
        }
        // Given the full list and not Checked(), which keeps only the first address of each
        // interface.
        for (Finding& finding : CheckSubnets(request_.interfaces)) {
            Add(std::move(finding));
        }
        const platform::ReceiveLimits limits = facts_.Limits();
        Add(CheckSocketBuffer(limits.socketBufferMost));
        Add(CheckBacklog(limits.backlog));
        // Only Windows has a firewall whose settings can be asked; elsewhere the watch of the
        // answers finds what a firewall drops.
        if constexpr (platform::kFirewallPolicy) {
            // Runner is no template, so this branch is still compiled where the condition is
            // false: the functions named in it must be declared on every system.
            for (Finding& finding : CheckFirewall(platform::ReadFirewallPolicy())) {
                Add(std::move(finding));
            }
        }
    }

    std::string NameOf(platform::InterfaceIndex index) const {
        return InterfaceNameOf(index, request_.interfaces);
    }

    void Found(const CameraRef& camera) {
        // A camera is known by its address and interface together, so one heard on two interfaces
        // is listed twice and checked on each. A sighting without a MAC, as the wire gives, does
        // not replace a MAC already known.
        const auto same = std::find_if(report_.cameras.begin(), report_.cameras.end(),
                                       [&](const CameraRef& known) {
                                           return known.ip == camera.ip &&
                                                  known.interfaceIndex == camera.interfaceIndex;
                                       });
        if (same == report_.cameras.end()) {
            report_.cameras.push_back(camera);
        } else if (same->mac == gvcp::MacAddress{}) {
            same->mac = camera.mac;  // seen on the wire first, then by the program
        }
    }

    void Discover() {
        const std::vector<platform::Ipv4Interface> checked = Checked();
        std::vector<std::unique_ptr<platform::UdpArrivalWatch>> watches;
        // The watches and the first drop count must be in place before the command goes out, or
        // early answers and drops would be missed. An interface without a broadcast address gets
        // no watch.
        for (const platform::Ipv4Interface& entry : checked) {
            if (entry.broadcast) {
                watches.push_back(
                    std::make_unique<platform::UdpArrivalWatch>(entry.index, settings_.channel.destinationPort));
            }
        }
        const auto dropsBefore = facts_.ReversePathDrops();

        gvcp::ChannelSettings channelSettings = settings_.channel;
        channelSettings.replyWindow = settings_.discoveryWait;
        if (request_.only) {
            const platform::InterfaceIndex index = request_.only->index;
            channelSettings.broadcastInterfaces = [index] {
                return std::vector<platform::InterfaceIndex>{index};
            };
        }
        gvcp::CommandChannel channel(channelSettings);
        const auto command = gvcp::FrameDiscoveryCommand(channel.TakeRequestId());
        const gvcp::SendResult sent = channel.SendCommand(command, true, 0);
        report_.discoveryStatus = sent.status;
        // With no command sent, silence proves nothing, so no answers are judged and no cameras
        // are listed.
        if (!sent.status) {
            return;
        }
        const gvcp::Replies replies =
            channel.WaitForReplies(gvcp::kDiscoveryReplyRule, gvcp::Collect::All);
        const auto dropsAfter = facts_.ReversePathDrops();
        const std::uint16_t ownPort = channel.LocalEndpoint().port;

        std::map<platform::InterfaceIndex, std::vector<platform::Ipv4Value>> inProgram;
        for (const gvcp::Reply& reply : replies.replies) {
            const auto ack = gvcp::ParseDiscoveryAck(reply.datagram);
            if (!ack) {
                continue;
            }
            const platform::InterfaceIndex index = reply.arrival.interfaceIndex;
            // The datagram's source is kept because the watch records the same thing and the two
            // lists are compared; the camera itself is listed under the address its acknowledge
            // states.
            inProgram[index].push_back(reply.sender);
            Found(CameraRef{ack->mac, ack->ip, NameOf(index), index});
        }
        std::map<platform::InterfaceIndex, std::vector<platform::Ipv4Value>> onTheWire;
        for (const auto& watch : watches) {
            AnswerWatch seen;
            seen.openStatus = watch->OpenStatus();
            for (const platform::UdpArrival& arrival : watch->Take()) {
                // Answers to another program's discovery go to another port; counted here, they
                // would look like answers this program lost.
                if (arrival.destination.port == ownPort) {
                    seen.onTheWire.push_back(arrival.source.address);
                    onTheWire[watch->Interface()].push_back(arrival.source.address);
                    Found(CameraRef{{}, arrival.source.address, NameOf(watch->Interface()),
                                    watch->Interface()});
                }
            }
            seen.inProgram = inProgram[watch->Interface()];
            // The count is not kept by interface, so each watch gets the same rise over the
            // discovery: 10 before and 13 after make 3. A count that could not be read, or did not
            // rise, makes 0.
            seen.reversePathDrops =
                dropsBefore && dropsAfter && *dropsAfter > *dropsBefore ? *dropsAfter - *dropsBefore : 0;
            seen.socketDrops = replies.droppedBySystem;
            Add(CheckAnswers(NameOf(watch->Interface()), seen));
        }

        // Linux goes by the larger of this setting and the interface's own, so the check is given
        // both.
        const auto all = facts_.ReversePathFilter("all");
        for (const platform::Ipv4Interface& entry : checked) {
            // Joins the senders seen on the wire with those that reached the program, each address
            // once, so that an interface without a watch is still judged by what the program
            // received.
            std::set<platform::Ipv4Value> senders(onTheWire[entry.index].begin(),
                                                  onTheWire[entry.index].end());
            senders.insert(inProgram[entry.index].begin(), inProgram[entry.index].end());
            std::vector<OffSubnetSender> offSubnet;
            for (const platform::Ipv4Value sender : senders) {
                if (!hostnet::InSubnet(sender, entry.address, entry.mask)) {
                    offSubnet.push_back({sender, facts_.RouteTo(sender)});
                }
            }
            Add(CheckReversePath(entry, all, facts_.ReversePathFilter(entry.name), offSubnet));
        }
    }

    // The cameras found, or the one asked about; an address no discovery found is still asked
    // by unicast.
    std::vector<CameraRef> Chosen() {
        if (!request_.camera) {
            return report_.cameras;
        }
        std::vector<CameraRef> chosen;
        for (const CameraRef& camera : report_.cameras) {
            const bool named = std::holds_alternative<gvcp::MacAddress>(*request_.camera)
                                   ? camera.mac == std::get<gvcp::MacAddress>(*request_.camera)
                                   : camera.ip == std::get<platform::Ipv4Value>(*request_.camera);
            if (named) {
                chosen.push_back(camera);
            }
        }
        if (chosen.empty()) {
            // An address can be asked without a discovery, but a MAC gives no place to send to. An
            // unfound MAC therefore ends in one finding and an empty list.
            if (const auto* address = std::get_if<platform::Ipv4Value>(&*request_.camera)) {
                const auto route = facts_.RouteTo(*address);
                // No route gives index 0, which no interface has, so HostSide finds nothing later
                // and the stream test cannot run.
                const platform::InterfaceIndex index = route.value_or(0);
                chosen.push_back(CameraRef{{}, *address, NameOf(index), index});
            } else {
                Finding finding;
                finding.check = Check::CameraAnswers;
                finding.verdict = Verdict::Problem;
                finding.cause = Cause::NoCameraFound;
                Add(std::move(finding));
            }
        }
        return chosen;
    }

    // The host's address on the interface the camera answered on, its subnet's first.
    std::optional<platform::Ipv4Interface> HostSide(const CameraRef& camera) const {
        std::optional<platform::Ipv4Interface> found;
        for (const platform::Ipv4Interface& entry : request_.interfaces) {
            if (entry.index != camera.interfaceIndex) {
                continue;
            }
            // The first entry on the interface is the fallback, and one whose subnet holds the
            // camera replaces it. With two addresses there and only the second in the camera's
            // subnet, the second is returned.
            if (!found || hostnet::InSubnet(camera.ip, entry.address, entry.mask)) {
                found = entry;
            }
        }
        return found;
    }

    void CheckCamera(const CameraRef& camera) {
        Show(DoctorStep::Camera, camera);
        Add(CheckCameraRoute(camera, facts_.RouteTo(camera.ip), request_.interfaces));

        gvcp::RegisterClient client({camera.ip, settings_.channel.destinationPort,
                                     settings_.registerTryWindow, settings_.registerTries});
        Finding answers;
        answers.check = Check::CameraAnswers;
        answers.interfaceName = camera.interfaceName;
        answers.camera = camera;
        // Asked first because it settles two things at once: whether the camera answers and
        // whether another program controls it.
        const auto privilege = client.ReadRegister(bootstrap::kControlChannelPrivilege);
        // A camera under exclusive control refuses every read but its answer shows it is there.
        const bool exclusive = privilege.outcome.kind == gvcp::CommandOutcome::Kind::Refused &&
                               privilege.outcome.status == gvcp::Status::AccessDenied;
        if (!privilege.Done() && !exclusive) {
            answers.verdict = Verdict::Problem;
            answers.cause = Cause::NoAnswer;
            Add(std::move(answers));
            return;
        }
        Add(answers);

        const auto heartbeat = client.ReadRegister(bootstrap::kHeartbeatTimeout);
        const auto speed = client.ReadRegister(bootstrap::kLinkSpeed);
        // Either register may be unreadable while the camera answers, so a missing value is handed
        // on as missing and not as zero.
        const std::optional<std::uint32_t> heartbeatMs =
            heartbeat.Done() ? std::optional(heartbeat.value) : std::nullopt;
        // The order matters: under exclusive control the read was refused and its value must not
        // be looked at.
        const bool held = exclusive || privilege.value != bootstrap::kPrivilegeReleased;

        Finding control;
        control.check = Check::CameraControl;
        control.interfaceName = camera.interfaceName;
        control.camera = camera;
        if (held) {
            control.verdict = Verdict::Problem;
            control.cause = Cause::HeldByAnother;
            // A holder that falls silent loses control after the heartbeat timeout, so the fix
            // carries the camera's own value, or the default where it could not be read.
            control.fix = ReleaseFix{heartbeatMs.value_or(bootstrap::kDefaultHeartbeatTimeoutMs)};
        }
        Add(control);
        Add(CheckHeartbeat(camera, heartbeatMs));
        Add(CheckCameraLinkSpeed(camera, speed.Done() ? std::optional(speed.value) : std::nullopt));
        StreamTest(client, camera, held);
    }

    void StreamTest(gvcp::RegisterClient& client, const CameraRef& camera, bool held) {
        Finding skipped;
        skipped.check = Check::StreamPacketSize;
        skipped.verdict = Verdict::Skipped;
        skipped.interfaceName = camera.interfaceName;
        skipped.camera = camera;
        const auto hostSide = HostSide(camera);
        // Stopped comes last, so a stop is asked about only when nothing else rules the test out.
        if (!request_.streamTest || held || !hostSide || Stopped()) {
            skipped.cause = !request_.streamTest ? Cause::SkippedOnRequest
                            : held               ? Cause::HeldByAnother
                                                 : Cause::NoRoute;
            // In the choice above a stop would pass for NoRoute, so it adds no finding;
            // report_.stopped tells of it instead.
            if (!report_.stopped) {
                Add(std::move(skipped));
            }
            return;
        }
        Show(DoctorStep::StreamTest, camera);
        const std::uint32_t mtu =
            facts_.Link(hostSide->name, hostSide->index).mtu.value_or(kJumboMtu);
        const StreamProbeResult probe = ProbePacketSize(
            client, {hostSide->address, mtu, settings_.testPacketWait, 2}, settings_.stopRequested);
        // Noted before the switch, whose returns would otherwise skip it for some kinds.
        if (!probe.restored) {
            report_.notRestored.push_back(camera);
        }
        using Kind = StreamProbeResult::Kind;
        // Measured and Stopped are finished here; the other kinds leave the switch to add the
        // skipped finding. HeldByAnother can still come up, as another program may have taken
        // control since the privilege was read.
        switch (probe.kind) {
            case Kind::Measured: Add(CheckPacketSize(camera, probe.largest, mtu)); return;
            case Kind::Stopped: report_.stopped = true; return;
            case Kind::HeldByAnother: skipped.cause = Cause::HeldByAnother; break;
            case Kind::NoStreamChannel: skipped.cause = Cause::NoStreamChannel; break;
            case Kind::Unreachable: skipped.cause = Cause::NoAnswer; break;
            case Kind::SocketFailed: skipped.cause = Cause::None; break;
        }
        Add(std::move(skipped));
    }

    const DoctorRequest& request_;
    const DoctorSettings& settings_;
    const platform::HostFacts& facts_;
    DoctorReport report_;
};

}  // namespace

DoctorReport RunDoctor(const DoctorRequest& request, const DoctorSettings& settings,
                       const platform::HostFacts& facts) {
    return Runner(request, settings, facts).Run();
}

}  // namespace operations

/*
 * Puts the findings of a doctor report into words, as text for a person and as JSON for a program.
 * Both outputs go through WordsFor, which picks the sentences by check, cause and verdict and then
 * lets FixWords append the commands of the fix, so the two cannot drift apart in wording. The text
 * leaves out reasons and steps for findings that are ok or skipped, while the JSON carries them
 * all. Nothing here runs a command or changes a setting; the functions only build strings from the
 * report.
 */
#include "cli/doctor_words.h"

#include "cli/render_json.h"
#include "cli/validation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace cli {
namespace {

using operations::Cause;
using operations::Check;
using operations::Finding;
using operations::Verdict;

// The file that keeps the kernel settings the fixes name across a restart.
constexpr const char* kSysctlFile = "/etc/sysctl.d/90-gige-vision.conf";
// The name of the firewall rule the fix adds, so that it can be found and removed again.
constexpr const char* kFirewallRuleName = "Vantrel: UDP from cameras";

// The profile as netsh names it.
const char* ProfileName(platform::FirewallProfile profile) {
    // There is no default case, so a compiler that checks switches can point out a new enumerator.
    // The return after the switch covers a value outside the enumeration.
    switch (profile) {
        case platform::FirewallProfile::Domain: return "domain";
        case platform::FirewallProfile::Private: return "private";
        case platform::FirewallProfile::Public: return "public";
    }
    return "public";
}

// Lets a sentence be built without testing the value first: an absent number reads as "unknown"
// rather than being dereferenced.
std::string Number(const std::optional<std::uint64_t>& value) {
    return value ? std::to_string(*value) : std::string("unknown");
}

std::string CameraName(const operations::CameraRef& camera) {
    const std::string ip = Dotted(camera.ip);
    // A default-constructed MAC stands for one that is not known, so the camera is then named by
    // its address alone. The JSON below writes null for the same case.
    if (camera.mac == gvcp::MacAddress{}) {
        return "camera " + ip;
    }
    return "camera " + MacText(camera.mac) + " at " + ip;
}

std::string Subject(const Finding& finding) {
    // The camera comes first because it is the most exact subject, and its own interface is named
    // with it. Without a camera the finding's interface is used, and a finding with neither is
    // about the host as a whole.
    if (finding.camera) {
        return CameraName(*finding.camera) + " (on " + finding.camera->interfaceName + ")";
    }
    return finding.interfaceName.empty() ? std::string("host") : finding.interfaceName;
}

std::string Senders(const std::vector<platform::Ipv4Value>& senders) {
    std::string text;
    for (const platform::Ipv4Value sender : senders) {
        // The separator goes before each sender but the first, which is recognised by the text
        // still being empty. An empty list gives an empty string.
        text += (text.empty() ? "" : ", ") + Dotted(sender);
    }
    return text;
}

// netsh changes the stored settings, which last; a Group Policy that manages the firewall
// overrides them, and there the same change belongs in the policy.
void WindowsFirewallWords(const operations::WindowsFirewallFix& fix, FindingWords& words) {
    const std::string profile = ProfileName(fix.profile);
    const std::string admin = "   (in an administrator's command prompt)";
    // The three conditions are independent, so one fix can yield several commands. They come out
    // in this order: let rules take effect again, disable the rule that blocks, then add the rule
    // that allows. An allow rule has no effect while the profile blocks everything or a block rule
    // matches the same traffic.
    if (fix.blockAll) {
        words.now.push_back("netsh advfirewall set " + profile +
                            "profile firewallpolicy blockinbound,allowoutbound" + admin +
                            ": inbound stays blocked by default, but rules take effect again");
    }
    if (!fix.blockingRule.empty()) {
        // The rule is disabled, not deleted, so it can be turned on again. netsh selects by name
        // and direction, so every inbound rule that carries this name is changed.
        words.now.push_back("netsh advfirewall firewall set rule name=\"" + fix.blockingRule +
                            "\" dir=in new enable=no" + admin);
    }
    if (fix.allowRule) {
        // Without a known program path the command gets a placeholder in angle brackets, which the
        // person must replace before running it.
        const std::string program =
            fix.program.empty() ? std::string("<path of vantrel-cli.exe>") : fix.program;
        // The rule is narrowed to one program, to UDP and to the profile concerned, so it does not
        // open the host to other programs or on other kinds of network. The quotes around the name
        // and the path are needed because both may contain spaces.
        words.now.push_back("netsh advfirewall firewall add rule name=\"" +
                            std::string(kFirewallRuleName) +
                            "\" dir=in action=allow protocol=UDP program=\"" + program +
                            "\" profile=" + profile + admin);
        words.now.push_back("the application that receives a camera's stream needs the same "
                            "rule with its own program=\"...\"");
    }
    // Added whichever of the commands above apply, because the caution about a Group Policy holds
    // for each of them.
    words.lasting.push_back(
        "netsh keeps the change across restarts; where a Group Policy manages the firewall "
        "(the change does not take, or comes undone), make it in the policy instead: Computer "
        "Configuration > Windows Settings > Security Settings > Windows Defender Firewall with "
        "Advanced Security, " + profile + " profile and Inbound Rules");
}

// The fix's commands, now and lasting.
void FixWords(const operations::Fix& fix, FindingWords& words) {
    // The fix is a variant and exactly one branch can match. A fix that holds none of these types
    // adds no words, so findings without a remedy can pass through here too. A new fix type needs
    // its own branch, or its finding is shown without commands.
    if (const auto* sysctl = std::get_if<operations::SysctlFix>(&fix)) {
        // The command line takes key=value without spaces, as one argument, while the line for the
        // file is written with spaces around the sign. With key net.core.rmem_max and value
        // 33554432 the command is sysctl -w net.core.rmem_max=33554432.
        const std::string setting = sysctl->key + "=" + std::to_string(sysctl->value);
        words.now.push_back("sysctl -w " + setting);
        words.lasting.push_back("add the line '" + sysctl->key + " = " +
                                std::to_string(sysctl->value) + "' to " + kSysctlFile +
                                " (read at every start; sysctl --system reads it now)");
    } else if (const auto* remove = std::get_if<operations::RemoveAddressFix>(&fix)) {
        // ip addr del needs the prefix length along with the address to name exactly the entry to
        // remove.
        const std::string cidr = Dotted(remove->address) + "/" +
                                 std::to_string(remove->prefixLength);
        words.now.push_back("ip addr del " + cidr + " dev " + remove->interfaceName +
                            "  (or give one of the two interfaces an address in another subnet)");
        words.lasting.push_back("in NetworkManager: nmcli connection modify <connection of " +
                                remove->interfaceName +
                                "> ipv4.addresses <address in another subnet>, or "
                                "-ipv4.addresses " + cidr);
    } else if (const auto* ring = std::get_if<operations::RingFix>(&fix)) {
        // ethtool -G sets the ring only until the driver is loaded again or the host restarts,
        // hence the NetworkManager property as the lasting step.
        words.now.push_back("ethtool -G " + ring->interfaceName + " rx " + std::to_string(ring->rx));
        words.lasting.push_back("nmcli connection modify <connection of " + ring->interfaceName +
                                "> ethtool.ring-rx " + std::to_string(ring->rx));
    } else if (const auto* firewall = std::get_if<operations::FirewallFix>(&fix)) {
        const std::string port = std::to_string(firewall->sourcePort);
        // Listing comes first because the next command needs the family, table and chain, which
        // are not part of the fix and stay as placeholders.
        words.now.push_back("nft -a list ruleset   (shows each chain of the input hook and its "
                            "rules with their handles)");
        // insert puts the rule at the head of the chain, where add would put it at the end, behind
        // the rule that drops the packet. Every input chain that drops it needs the rule, since an
        // accept in one base chain does not stop a later one on the same hook from dropping the
        // packet.
        words.now.push_back("nft insert rule <family> <table> <chain> udp sport " + port +
                            " accept   (in each input chain that drops it, ahead of the rule "
                            "that drops it)");
        words.lasting.push_back("add the rule 'udp sport " + port +
                                " accept' to the same chain in /etc/nftables.conf (or the "
                                "firewall's own rules, such as a firewalld zone that allows "
                                "UDP from port " + port + ")");
    } else if (const auto* route = std::get_if<operations::HostRouteFix>(&fix)) {
        // A /32 route covers just this camera. The kernel prefers the longest matching prefix, so
        // it wins over a subnet route or a default route through another interface, and traffic to
        // other hosts keeps its way.
        const std::string ip = Dotted(route->camera);
        words.now.push_back("ip route add " + ip + "/32 dev " + route->interfaceName +
                            "  (or give the camera an address in the subnet of " +
                            route->interfaceName + ": vantrel-cli set MAC IP MASK)");
        // The plus sign appends to the connection's routes; without it the command would replace
        // the ones already set.
        words.lasting.push_back("nmcli connection modify <connection of " + route->interfaceName +
                                "> +ipv4.routes " + ip + "/32");
    } else if (const auto* link = std::get_if<operations::LinkUpFix>(&fix)) {
        words.now.push_back("ip link set " + link->interfaceName + " up");
        words.lasting.push_back("nmcli connection up <connection of " + link->interfaceName +
                                ">, with connection.autoconnect yes");
    } else if (const auto* address = std::get_if<operations::AddAddressFix>(&fix)) {
        // The fix names only the interface, so ADDRESS/PREFIX is left for the person to fill in.
        words.now.push_back("ip addr add ADDRESS/PREFIX dev " + address->interfaceName +
                            "  (an address in the cameras' subnet)");
        words.lasting.push_back("nmcli connection modify <connection of " +
                                address->interfaceName +
                                "> ipv4.method manual ipv4.addresses ADDRESS/PREFIX (or "
                                "ipv4.method link-local for cameras without a DHCP server)");
    } else if (const auto* path = std::get_if<operations::PathMtuFix>(&fix)) {
        // Zero means that no size is known to arrive, so there is no number to recommend as a
        // packet size. General advice is given instead, and no lasting step.
        if (path->largestArrived == 0) {
            words.now.push_back("check the camera's stream settings and what lies between it "
                                "and this host; packets of 576 bytes pass any IPv4 link");
        } else {
            // The two steps are alternatives: shrink the packets to what the path carries, or
            // widen the path to what the NIC carries. With largestArrived 1500 and nicMtu 9000 the
            // first says at most 1500 and the second says to raise each hop to 9000.
            words.now.push_back("set the camera's packet size (GevSCPSPacketSize) to at most " +
                                std::to_string(path->largestArrived));
            words.lasting.push_back(
                "or raise the MTU of every hop between camera and host (the camera's link, "
                "switch ports, bridges) to " + std::to_string(path->nicMtu) +
                ", the host NIC's, so that packets of that size pass");
        }
    } else if (const auto* windows = std::get_if<operations::WindowsFirewallFix>(&fix)) {
        WindowsFirewallWords(*windows, words);
    } else if (const auto* release = std::get_if<operations::ReleaseFix>(&fix)) {
        // There is no lasting step, because nothing is misconfigured: the camera is in use. The
        // timeout in the text tells how long to wait if the application has ended without giving
        // control back.
        words.now.push_back("close the application that holds the camera, or let it give "
                            "control back; the camera frees itself " +
                            std::to_string(release->heartbeatTimeoutMs) +
                            " ms after that application stops sending heartbeats");
    }
}

void LinkWords(const Finding& finding, FindingWords& words) {
    const std::string& name = finding.interfaceName;
    // Only a missing carrier gets its step here, since no command can plug in a cable. For a link
    // that is down the commands come from the finding's fix, through LinkUpFix in FixWords.
    switch (finding.cause) {
        case Cause::Down:
            words.what = name + ": the link is down";
            words.why = "nothing is sent or received through it";
            break;
        case Cause::NoCarrier:
            words.what = name + ": no carrier";
            words.why = "nothing is plugged in or the other end is off";
            words.now.push_back("check the cable, the switch port and the camera's power");
            break;
        default: words.what = name + ": link up"; break;
    }
}

void ReversePathWords(const Finding& finding, FindingWords& words) {
    const std::string& name = finding.interfaceName;
    // Tested before the causes, because a skipped check has no filter value to write into the
    // sentences below.
    if (finding.verdict == Verdict::Skipped) {
        words.what = name + ": reverse-path filter not read" +
                     (finding.cause == Cause::NotOnThisSystem ? " (this system has none)" : "");
        return;
    }
    const std::string value = Number(finding.found);
    switch (finding.cause) {
        // The higher of the two settings counts, so the interface's own value is not the whole
        // story. With all at 1 and the interface at 0 the filter is strict (1); with all at 1 and
        // the interface at 2 it is loose (2). This is why 2 on the interface is enough to relax
        // it.
        case Cause::StrictReversePath:
            words.what = name + ": the reverse-path filter is strict (rp_filter " + value +
                         ") and drops the answers of " + Senders(finding.senders);
            words.why = "these cameras are outside " + name +
                        "'s subnet and the route back to them leaves through another "
                        "interface, so the kernel takes their answers for forged; the kernel "
                        "applies the higher of net.ipv4.conf.all.rp_filter and the interface's "
                        "own. 2 (loose) lets in what any route leads back to";
            break;
        // Loose mode asks only whether some route leads back to the sender, through whichever
        // interface. A sender with no route at all fails even that, so going from strict to loose
        // would not help here.
        case Cause::LooseReversePath:
            words.what = name + ": the reverse-path filter (rp_filter 2) drops the answers of " +
                         Senders(finding.senders) + ", to which no route leads";
            words.why = "loose mode still drops a sender no route leads back to; 0 turns the "
                        "filter off for this interface";
            break;
        // The claim that nothing was dropped is made only when the finding lists no senders. If it
        // lists some, the line gives just the value.
        default:
            words.what = name + ": reverse-path filter " + value +
                         (finding.senders.empty() ? ", no camera's answer dropped by it" : "");
            break;
    }
}

void AnswersWords(const Finding& finding, FindingWords& words) {
    const std::string& name = finding.interfaceName;
    // The causes form a ladder. The first two mean that the check could not be made, the next
    // three tell where on the host the answers were lost, and the default reports that none were.
    switch (finding.cause) {
        case Cause::NotOnThisSystem:
            words.what = name + ": where the answers go was not checked (this system gives no "
                                "way to watch an interface below its filters)";
            return;
        case Cause::NoRawCapability:
            words.what = name + ": where the answers go was not checked: watching the interface "
                                "needs CAP_NET_RAW (run as root, or sudo setcap cap_net_raw+ep "
                                "on the program)";
            return;
        case Cause::DroppedByReversePath:
            // The filter's counter, IPReversePathFilter, is the evidence that separates this from
            // a firewall drop. The reason points to the reverse-path check "above", so it relies
            // on the report listing that finding earlier; DoctorText keeps the report's order.
            words.what = name + ": the answers of " + Senders(finding.senders) +
                         " reached the interface but not the program; the reverse-path filter "
                         "dropped them (IPReversePathFilter rose)";
            words.why = "see the reverse-path check above for the setting";
            return;
        case Cause::DroppedBySocket:
            words.what = name + ": the answers of " + Senders(finding.senders) +
                         " reached the interface but the program's socket dropped them";
            words.why = "its receive queue was full";
            return;
        case Cause::DroppedBeforeProgram:
            // Worded as "most likely" because the cause is inferred: the packets were seen on the
            // interface and not by the program, and neither the filter nor the socket is named as
            // the one that dropped them.
            words.what = name + ": the answers of " + Senders(finding.senders) +
                         " reached the interface but not the program: dropped on this host "
                         "before the program, most likely by a firewall rule";
            words.why = "a stateful firewall drops answers to a broadcast (they come from an "
                        "address the discovery was not sent to) and stream packets (UDP to a "
                        "port the host never sent from); nft list ruleset shows the rules";
            return;
        default:
            words.what = name + ": every answer that reached the interface reached the program";
            return;
    }
}

void FirewallWords(const Finding& finding, FindingWords& words) {
    // A finding without firewall detail gets a default one, so the code below can read the fields
    // without testing for it.
    const operations::FirewallDetail detail = finding.firewall.value_or(operations::FirewallDetail{});
    // A skipped check has two wordings: the settings could not be read, with the failure's text,
    // or no profile was in force. Both return before the profile is named, since there is none to
    // describe.
    if (finding.verdict == Verdict::Skipped) {
        words.what = finding.cause == Cause::FirewallUnreadable
                         ? "firewall: cannot read the firewall's settings: " + detail.failure.Text()
                         : std::string("firewall: no profile in force");
        return;
    }
    const std::string subject =
        std::string("firewall, ") + ProfileName(detail.profile.profile) + " profile: ";
    const std::string rule = "the rule '" + detail.rule + "'";
    // Shared reason for the case without an allow rule; the branch there adds how much still
    // passes. The point is that the firewall matches a reply to the address and port the host sent
    // to, and a broadcast discovery names no single camera.
    const std::string dropped =
        "a stateful firewall lets in only answers from where the host sent to: a camera's "
        "answer by broadcast or from an address the discovery was not sent to, and a stream to "
        "a port the host never sent from, are dropped";
    switch (finding.cause) {
        case Cause::FirewallRuleBlocks:
            words.what = subject + rule + " blocks UDP to this program";
            words.why = "a block rule wins over every rule that allows: no answer to a discovery "
                        "and no stream packet reaches the program (Windows makes such rules when "
                        "its question whether to let a program in is dismissed or answered no)";
            return;
        case Cause::FirewallBlocksAll:
            words.what = subject + "blocks all incoming traffic, even what rules allow";
            words.why = "no answer to a discovery and no stream packet reaches the program";
            return;
        case Cause::FirewallNoAllowRule:
            words.what = subject + "blocks inbound traffic by default, and no rule lets this "
                                   "program's UDP in";
            // The profile's setting decides the ending. If unicast replies to a broadcast are
            // blocked, discovery finds nothing; if not, cameras can be found and still deliver no
            // stream, which is easily mistaken for a fault of the camera.
            words.why = dropped + (detail.profile.unicastResponsesBlocked
                                       ? "; here even unicast answers to a broadcast are blocked, "
                                         "so no discovery finds a camera"
                                       : "; only unicast answers in the few seconds after a "
                                         "discovery pass");
            return;
        case Cause::FirewallAnswersOnly:
            // Port 3956 is the GigE Vision control port, from which discovery answers come. Stream
            // packets have another source port, so a rule tied to 3956 lets a camera be found but
            // no image arrive.
            words.what = subject + rule + " lets in UDP from port 3956 but not from other ports";
            words.why = "the answers pass, but a stream (and the packet-size test's packets) "
                        "comes from another port and is dropped";
            return;
        default: break;
    }
    // No cause is left, so the line tells why traffic gets in. The order matters: with the profile
    // off, its default action and its rules play no part, and with inbound allowed by default no
    // rule is needed.
    if (!detail.profile.enabled) {
        words.what = subject + "off";
    } else if (detail.profile.inboundAllowedByDefault) {
        words.what = subject + "lets inbound traffic in by default";
    } else {
        words.what = subject + rule + " lets this program's UDP in";
    }
}

void CameraWords(const Finding& finding, FindingWords& words) {
    const std::string subject = Subject(finding);
    // Five checks are worded and return here; whatever else reaches this function falls through to
    // the packet-size wording below. A new check therefore needs a case here or in WordsFor, or it
    // would be described as a packet-size test.
    switch (finding.check) {
        case Check::CameraRoute:
            if (finding.cause == Cause::RouteElsewhere) {
                words.what = subject + ": the route to it leaves through " +
                             finding.otherInterface + ", not the interface it answered on";
                words.why = "commands to it and the stream's resends leave by the wrong "
                            "interface (often a default route through another NIC or Wi-Fi)";
            } else if (finding.cause == Cause::NoRoute) {
                words.what = subject + ": no route leads to it";
                words.why = "no command can be sent to it";
            } else {
                words.what = subject + ": the route to it leaves through the interface it "
                                       "answered on";
            }
            return;
        case Check::CameraAnswers:
            // With no camera found there is no camera to name, so this sentence does not use the
            // subject, which would be the interface or the host.
            if (finding.cause == Cause::NoCameraFound) {
                words.what = "camera: no camera with that MAC answered the discovery";
                words.why = "see the checks above for what keeps answers away";
            } else if (finding.cause == Cause::NoAnswer) {
                // The pair of facts gives the diagnosis: a broadcast reaches a camera whatever its
                // address, while a unicast command needs a route and a matching subnet. Answering
                // only the first points at the camera's address.
                words.what = subject + ": no answer to a register read by unicast";
                words.why = "it answers a broadcast discovery but not a command to its own "
                            "address: its address is most likely unreachable from this host";
                words.now.push_back("give it an address in the interface's subnet: vantrel-cli "
                                    "set MAC IP MASK (or vantrel-cli adopt)");
            } else {
                words.what = subject + ": answers a register read by unicast";
            }
            return;
        case Check::CameraControl:
            if (finding.cause == Cause::HeldByAnother) {
                words.what = subject + ": another application controls it";
                words.why = "no other program can configure it or start its stream until "
                            "control is given back";
            } else {
                words.what = subject + ": no application controls it";
            }
            return;
        case Check::HeartbeatTimeout:
            // The number is shown whenever it was read, and so is the reason, which is advice
            // rather than a fault. For an ok verdict the text output leaves the reason out, and it
            // appears only in the JSON.
            words.what = subject + ": heartbeat timeout " +
                         (finding.found ? std::to_string(*finding.found) + " ms" : "not read");
            if (finding.found) {
                words.why = "an application that stops sending heartbeats for longer (paused "
                            "in a debugger) loses control of the camera; raise it in that "
                            "application while debugging";
            }
            return;
        case Check::CameraLinkSpeed:
            words.what = subject + ": link speed " +
                         (finding.found ? std::to_string(*finding.found) + " Mb/s" : "not read");
            // The speed is written in either case, but the reason and the step need the cause. All
            // four pairs are named because gigabit over copper uses all of them, while 100 Mb/s
            // needs two; one broken pair can make a link fall back.
            if (finding.cause == Cause::SlowLink) {
                words.why = "GigE Vision cameras need 1000 Mb/s for their full frame rate";
                words.now.push_back("check the camera's cable (all four pairs) and the switch "
                                    "port's speed");
            }
            return;
        default: break;
    }
    // The packet-size test.
    switch (finding.cause) {
        case Cause::SkippedOnRequest:
            words.what = subject + ": stream packet size not tested (--no-stream-test)";
            return;
        case Cause::HeldByAnother:
            words.what = subject + ": stream packet size not tested: another application "
                                   "controls the camera, and a camera in use is not touched";
            return;
        case Cause::NoStreamChannel:
            words.what = subject + ": stream packet size not tested: the camera refused its "
                                   "stream channel's registers";
            return;
        case Cause::NoAnswer:
            words.what = subject + ": stream packet size not tested: the camera did not answer";
            return;
        case Cause::NoRoute:
            words.what = subject + ": stream packet size not tested: no host address on the "
                                   "interface it answered on";
            return;
        case Cause::NoTestPacket:
            words.what = subject + ": not even a 576-byte test packet arrived";
            words.why = "the camera sends no test packets, or its stream is blocked on the way "
                        "or on this host (a firewall rule: UDP to a port the host never sent "
                        "from)";
            return;
        case Cause::PathSmaller:
            // found is the largest size that arrived and limit is the NIC's MTU. With 1500 and
            // 9000 the sentence says that 1500-byte packets arrive on an interface set for 9000,
            // so some hop between is smaller.
            words.what = subject + ": the largest stream packet that arrives is " +
                         Number(finding.found) + " bytes, less than the NIC's MTU of " +
                         Number(finding.limit) + ": the path is the smaller side";
            words.why = "stream packets larger than some hop's MTU are dropped on the way with "
                        "do-not-fragment: the camera is found but no frame ever arrives";
            return;
        // Reached without one of the causes above, so the verdict must tell an untested size from
        // a good one; otherwise a skipped test would read as a success with an unknown size.
        default:
            if (finding.verdict == Verdict::Skipped) {
                words.what = subject + ": stream packet size not tested";
            } else {
                words.what = subject + ": stream packets of " + Number(finding.found) +
                             " bytes arrive, the NIC's MTU";
            }
            return;
    }
}

std::string NotRead(const Finding& finding, const std::string& what) {
    // Separates a setting that this system does not have from one that exists but could not be
    // read here.
    return what + (finding.cause == Cause::NotOnThisSystem ? ": not on this system"
                                                           : ": not readable here");
}

}  // namespace

FindingWords WordsFor(const Finding& finding) {
    FindingWords words;
    const std::string& name = finding.interfaceName;
    // Checks of the host and its interfaces are worded here or in their own function, and the
    // camera checks share the default case. Steps pushed in a case come ahead of those of the fix,
    // which are appended after the switch.
    switch (finding.check) {
        case Check::Link: LinkWords(finding, words); break;
        case Check::Ipv4Address:
            // One cause decides both the sentence and the reason; the commands that add an address
            // come from AddAddressFix.
            words.what = name + (finding.cause == Cause::NoAddress ? ": no IPv4 address"
                                                                   : ": has an IPv4 address");
            if (finding.cause == Cause::NoAddress) {
                words.why = "a camera on this interface can be neither found nor reached";
            }
            break;
        case Check::LinkSpeed:
            // A driver may report no speed, for instance without a link, so a missing value has
            // its own wording instead of a number.
            words.what = name + ": link speed " +
                         (finding.found ? std::to_string(*finding.found) + " Mb/s"
                                        : std::string("not reported by the driver"));
            if (finding.cause == Cause::SlowLink) {
                words.why = "a GigE Vision camera's stream needs 1000 Mb/s";
                words.now.push_back("check the cable (all four pairs), the switch port and the "
                                    "NIC's negotiation: ethtool " + name);
            }
            break;
        case Check::Mtu:
            words.what = name + ": MTU " + Number(finding.found);
            if (finding.cause == Cause::SmallMtu) {
                // The step goes back to Ethernet's standard 1500, not to jumbo frames, which would
                // need every device on the path to support them.
                words.why = "less than Ethernet's 1500: every stream packet must be smaller";
                words.now.push_back("ip link set " + name + " mtu 1500");
                words.lasting.push_back("nmcli connection modify <connection of " + name +
                                        "> 802-3-ethernet.mtu 1500");
            }
            break;
        case Check::SharedSubnet:
            // The cause says whether the finding is about a pair of interfaces. Without it the
            // sentence speaks for the whole host and names none.
            if (finding.cause == Cause::SameSubnet) {
                words.what = name + " and " + finding.otherInterface + " share a subnet";
                words.why = "a camera's answer or the next command to it may take the other "
                            "interface";
            } else {
                words.what = "no two interfaces share a subnet";
            }
            break;
        case Check::LinkLocalTwice:
            if (finding.cause == Cause::LinkLocalTwice) {
                // Both interfaces then have a route to the same /16, so the kernel picks one by
                // its routing table and not by where the camera is.
                words.what = name + " and " + finding.otherInterface +
                             " both have a link-local address (169.254.0.0/16)";
                words.why = "the same subnet on two interfaces: answers and commands may take "
                            "the other one";
                words.now.push_back("keep link-local on the cameras' interface only: give the "
                                    "other an address of its own network, or none");
            } else {
                words.what = "link-local addresses on one interface at most";
            }
            break;
        case Check::ReversePath: ReversePathWords(finding, words); break;
        case Check::ReceiveRing:
            // A skipped ring check has two reasons: the system has no such setting, or this driver
            // does not report it. The second speaks of the driver, so NotRead is used only for the
            // first.
            if (finding.verdict == Verdict::Skipped) {
                words.what = finding.cause == Cause::NotOnThisSystem
                                 ? NotRead(finding, name + ": receive ring")
                                 : name + ": receive ring not reported by the driver";
            } else {
                // found is the current size and limit the most the hardware takes, so 256 and 4096
                // read as "receive ring 256 of at most 4096".
                words.what = name + ": receive ring " + Number(finding.found) + " of at most " +
                             Number(finding.limit);
                if (finding.cause == Cause::SmallRing) {
                    words.why = "a short ring drops packets when a burst of a frame arrives "
                                "faster than the kernel takes them";
                }
            }
            break;
        case Check::SocketBufferLimit:
            if (finding.verdict == Verdict::Skipped) {
                words.what = NotRead(finding, "receive buffer limit (net.core.rmem_max)");
            } else {
                words.what = "net.core.rmem_max " + Number(finding.found) + " bytes";
                // A full gigabit link carries 125,000,000 bytes a second, so 33554432 bytes last
                // about 0.27 s, the quarter of a second in the text. If the recommended size
                // changes, this sentence must change with it.
                if (finding.cause == Cause::SmallSocketBuffer) {
                    words.why = "a stream's receive buffer can be no larger; 33554432 (32 MiB) "
                                "holds about a quarter of a second of a full gigabit link";
                }
            }
            break;
        case Check::Backlog:
            if (finding.verdict == Verdict::Skipped) {
                words.what = NotRead(finding, "input backlog (net.core.netdev_max_backlog)");
            } else {
                words.what = "net.core.netdev_max_backlog " + Number(finding.found) + " packets";
                // Only the reason is added here; the command to raise the value comes from the
                // finding's fix.
                if (finding.cause == Cause::SmallBacklog) {
                    words.why = "packets beyond it are dropped before any socket sees them; "
                                "10000 carries the bursts of a fast link";
                }
            }
            break;
        case Check::Answers: AnswersWords(finding, words); break;
        case Check::Firewall: FirewallWords(finding, words); break;
        default: CameraWords(finding, words); break;
    }
    // Runs after the switch for every check, so no case may return early from this function, or
    // its finding would lose the commands of its fix.
    FixWords(finding.fix, words);
    return words;
}

const char* VerdictName(Verdict verdict) {
    // The same words head the lines of the text and fill "verdict" in the JSON. They must stay
    // shorter than the nine columns to which DoctorText cuts or pads them.
    switch (verdict) {
        case Verdict::Ok: return "ok";
        case Verdict::Warning: return "warning";
        case Verdict::Problem: return "problem";
        case Verdict::Skipped: return "skipped";
    }
    return "skipped";
}

namespace {

const char* CheckName(Check check) {
    // These names are the values of "check" and "not_on_this_system" in the JSON, so scripts may
    // match on them: renaming one changes the output format, even where the enumerator keeps its
    // name.
    switch (check) {
        case Check::Link: return "link";
        case Check::Ipv4Address: return "ipv4_address";
        case Check::LinkSpeed: return "link_speed";
        case Check::Mtu: return "mtu";
        case Check::SharedSubnet: return "shared_subnet";
        case Check::LinkLocalTwice: return "link_local_twice";
        case Check::ReversePath: return "reverse_path_filter";
        case Check::ReceiveRing: return "receive_ring";
        case Check::SocketBufferLimit: return "rmem_max";
        case Check::Backlog: return "netdev_max_backlog";
        case Check::Answers: return "answers";
        case Check::Firewall: return "firewall";
        case Check::CameraRoute: return "camera_route";
        case Check::CameraAnswers: return "camera_answers";
        case Check::CameraControl: return "camera_control";
        case Check::HeartbeatTimeout: return "heartbeat_timeout";
        case Check::CameraLinkSpeed: return "camera_link_speed";
        case Check::StreamPacketSize: return "stream_packet_size";
    }
    return "unknown";
}

const char* CauseName(Cause cause) {
    // None gives a null pointer, not a name, and so does a value outside the enumeration. A caller
    // must test for it before making a string; DoctorJson turns it into a JSON null.
    switch (cause) {
        case Cause::None: return nullptr;
        case Cause::Down: return "down";
        case Cause::NoCarrier: return "no_carrier";
        case Cause::NoAddress: return "no_address";
        case Cause::SlowLink: return "slow_link";
        case Cause::SmallMtu: return "small_mtu";
        case Cause::SameSubnet: return "same_subnet";
        case Cause::LinkLocalTwice: return "link_local_twice";
        case Cause::StrictReversePath: return "strict_reverse_path";
        case Cause::LooseReversePath: return "loose_reverse_path";
        case Cause::SmallSocketBuffer: return "small_socket_buffer";
        case Cause::SmallBacklog: return "small_backlog";
        case Cause::SmallRing: return "small_ring";
        case Cause::DroppedByReversePath: return "dropped_by_reverse_path_filter";
        case Cause::DroppedBySocket: return "dropped_by_socket";
        case Cause::DroppedBeforeProgram: return "dropped_before_program";
        case Cause::NoRawCapability: return "no_cap_net_raw";
        case Cause::NotOnThisSystem: return "not_on_this_system";
        case Cause::RouteElsewhere: return "route_elsewhere";
        case Cause::NoRoute: return "no_route";
        case Cause::NoAnswer: return "no_answer";
        case Cause::HeldByAnother: return "held_by_another";
        case Cause::NoStreamChannel: return "no_stream_channel";
        case Cause::NoTestPacket: return "no_test_packet";
        case Cause::PathSmaller: return "path_smaller";
        case Cause::SkippedOnRequest: return "skipped_on_request";
        case Cause::NoCameraFound: return "no_camera_found";
        case Cause::FirewallUnreadable: return "firewall_unreadable";
        case Cause::FirewallRuleBlocks: return "firewall_rule_blocks";
        case Cause::FirewallBlocksAll: return "firewall_blocks_all";
        case Cause::FirewallNoAllowRule: return "firewall_no_allow_rule";
        case Cause::FirewallAnswersOnly: return "firewall_answers_only";
    }
    return nullptr;
}

// A check that this system does not have, as the closing line of the text names it.
const char* AbsentCheck(Check check) {
    // Only some checks have a phrase of their own. The others fall back to the JSON name, so an
    // absent firewall check reads simply as "firewall".
    switch (check) {
        case Check::Ipv4Address: return "hardware interfaces without an IPv4 address";
        case Check::ReversePath: return "the reverse-path filter";
        case Check::ReceiveRing: return "the NIC's receive ring";
        case Check::SocketBufferLimit: return "the receive buffer limit";
        case Check::Backlog: return "the input backlog";
        case Check::Answers: return "the watch of where the answers go";
        default: return CheckName(check);
    }
}

nlohmann::json FirewallJson(const operations::FirewallDetail& detail, Cause cause) {
    // When the settings could not be read there is no profile state to report, and writing its
    // fields would present defaults as facts. Only the reason is given, so a reader of the JSON
    // must not count on the other keys.
    if (cause == Cause::FirewallUnreadable) {
        return {{"reason", detail.failure.Text()}};
    }
    const platform::FirewallProfileState& profile = detail.profile;
    // The braces with pairs of a string and a value make a JSON object. Both sides of the
    // conditional for "rule" are wrapped in json because they need a common type; an empty rule
    // name becomes null.
    return {{"profile", ProfileName(profile.profile)},
            {"enabled", profile.enabled},
            {"block_all_inbound", profile.blockAllInbound},
            {"inbound_allowed_by_default", profile.inboundAllowedByDefault},
            {"unicast_responses_blocked", profile.unicastResponsesBlocked},
            {"rule", detail.rule.empty() ? nlohmann::json(nullptr) : nlohmann::json(detail.rule)}};
}

std::size_t Count(const operations::DoctorReport& report, Verdict verdict) {
    // std::count_if returns a signed difference type, and the cast makes it the unsigned count
    // written out. Only findings are counted, not the cameras listed in notRestored.
    return static_cast<std::size_t>(std::count_if(
        report.findings.begin(), report.findings.end(),
        [verdict](const Finding& finding) { return finding.verdict == verdict; }));
}

}  // namespace

std::string DoctorText(const operations::DoctorReport& report) {
    std::ostringstream text;
    for (const Finding& finding : report.findings) {
        const FindingWords words = WordsFor(finding);
        std::string verdict = VerdictName(finding.verdict);
        // Pads the verdict to nine columns: "ok" gets seven spaces and "problem" two. The detail
        // lines below start with nine spaces, so they line up under the sentence.
        verdict.resize(9, ' ');
        text << verdict << words.what << "\n";
        // A good or skipped check takes one line, which keeps the problems easy to see. The words
        // left out here are still in the JSON.
        if (finding.verdict == Verdict::Ok || finding.verdict == Verdict::Skipped) {
            continue;
        }
        if (!words.why.empty()) {
            text << "         why: " << words.why << "\n";
        }
        for (const std::string& step : words.now) {
            text << "         now: " << step << "\n";
        }
        for (const std::string& step : words.lasting) {
            text << "         lasting: " << step << "\n";
        }
    }
    // A camera whose settings were not all put back is reported apart from the findings, because
    // the test itself changed it. The word and its two spaces fill the same nine columns as a
    // padded verdict.
    for (const operations::CameraRef& camera : report.notRestored) {
        text << "problem  " << CameraName(camera)
             << ": its stream channel settings could not all be put back after the test; "
                "restart the camera to bring them back\n";
    }
    // Tells the reader that a missing finding does not mean a passed check.
    if (report.stopped) {
        text << "stopped before every check ran\n";
    }
    if (!report.notOnThisSystem.empty()) {
        text << "not on this system:";
        // The separator starts as a space and becomes a comma and a space after the first name, so
        // the list needs no special case for its first or last item.
        const char* separator = " ";
        for (const Check check : report.notOnThisSystem) {
            text << separator << AbsentCheck(check);
            separator = ", ";
        }
        text << "\n";
    }
    // The noun follows the number: 1 gives "1 camera found", and 0 or 2 give "cameras".
    text << report.cameras.size() << (report.cameras.size() == 1 ? " camera" : " cameras")
         << " found; " << Count(report, Verdict::Problem) << " problems, "
         << Count(report, Verdict::Warning) << " warnings\n";
    return text.str();
}

std::string DoctorJson(const operations::DoctorReport& report) {
    using nlohmann::json;
    json findings = json::array();
    for (const Finding& finding : report.findings) {
        const FindingWords words = WordsFor(finding);
        // These keys are in every entry, with null or empty values where nothing is known, so a
        // program can read them without testing for presence. The cause is tested before it is
        // wrapped, because making a JSON string from a null pointer is not allowed.
        json entry{{"check", CheckName(finding.check)},
                   {"verdict", VerdictName(finding.verdict)},
                   {"cause", CauseName(finding.cause) ? json(CauseName(finding.cause)) : json(nullptr)},
                   {"interface", finding.interfaceName.empty() ? json(nullptr) : json(finding.interfaceName)},
                   {"found", finding.found ? json(*finding.found) : json(nullptr)},
                   {"limit", finding.limit ? json(*finding.limit) : json(nullptr)},
                   {"what", words.what},
                   {"why", words.why},
                   {"fix_now", words.now},
                   {"fix_lasting", words.lasting}};
        // Unlike the keys above, the other interface, the camera, the senders and the firewall are
        // left out when they do not apply, so a reader must test whether they are there.
        if (!finding.otherInterface.empty()) {
            entry["other_interface"] = finding.otherInterface;
        }
        if (finding.camera) {
            // The address is written as dotted text and an unknown MAC as null, the same form as
            // in the "cameras" list below, so that the two can be matched.
            entry["camera"] = json{{"ip", Dotted(finding.camera->ip)},
                                   {"mac", finding.camera->mac == gvcp::MacAddress{}
                                               ? json(nullptr)
                                               : json(MacText(finding.camera->mac))}};
        }
        if (!finding.senders.empty()) {
            json senders = json::array();
            for (const platform::Ipv4Value sender : finding.senders) {
                senders.push_back(Dotted(sender));
            }
            entry["senders"] = senders;
        }
        if (finding.firewall) {
            entry["firewall"] = FirewallJson(*finding.firewall, finding.cause);
        }
        findings.push_back(std::move(entry));
    }
    json cameras = json::array();
    // The cameras found are listed whether or not a finding mentions them; an empty list stays an
    // array, not null.
    for (const operations::CameraRef& camera : report.cameras) {
        cameras.push_back(json{{"ip", Dotted(camera.ip)},
                               {"mac", camera.mac == gvcp::MacAddress{} ? json(nullptr)
                                                                       : json(MacText(camera.mac))},
                               {"interface", camera.interfaceName}});
    }
    json notRestored = json::array();
    for (const operations::CameraRef& camera : report.notRestored) {
        // Only the address is written, as a plain string, unlike the objects in "cameras".
        notRestored.push_back(Dotted(camera.ip));
    }
    json absent = json::array();
    for (const Check check : report.notOnThisSystem) {
        // Uses the short names, not the phrases of AbsentCheck, so that they compare equal to the
        // "check" values of the findings.
        absent.push_back(CheckName(check));
    }
    // The counts come from the same Count as the closing line of the text, so both outputs agree.
    // "stopped" tells a program that the findings may be incomplete.
    return operations::Document(json{{"findings", findings},
                             {"not_on_this_system", absent},
                             {"cameras", cameras},
                             {"not_restored", notRestored},
                             {"stopped", report.stopped},
                             {"problems", Count(report, Verdict::Problem)},
                             {"warnings", Count(report, Verdict::Warning)}});
}

}  // namespace cli

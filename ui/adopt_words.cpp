/*
 * Turns the result of an adoption into the words the window shows, without changing the result or
 * sending anything. Before the moves, AdoptRefusalText and NothingToAdoptText give the reasons to
 * show no table, and AdoptPlanContent puts the summary and the rows together. After them,
 * AdoptReport writes a line per outcome and works out whether the action failed. The plan's
 * adoptions, `inUse` and `outcomes` are parallel lists: the same index means the same camera in
 * each. The helpers at the top give phrases without a closing full stop, which their callers set
 * into cells, tooltips or report lines.
 */
#include "ui/adopt_words.h"

#include "gvcp/status.h"
#include "hostnet/subnet.h"
#include "platform/net/ipv4.h"
#include "ui/camera_selection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace ui {
namespace {

using operations::AdoptOutcome;
using operations::AdoptResult;
using operations::Adoption;
using operations::InUseCheck;
using platform::FormatDottedIpv4;

std::string MacOf(const gvcp::MacAddress& mac) { return gvcp::FormatMacAddress(mac, ":"); }

std::string SubnetText(platform::Ipv4Value address, platform::Ipv4Value mask) {
    return FormatDottedIpv4(hostnet::NetworkAddress(address, mask)) + "/" +
           std::to_string(hostnet::PrefixLength(mask).value_or(0));
}

// The model the scan before showed for the camera; empty when it showed none.
std::string ModelOf(const operations::FoundCamera& camera, const AdoptResult& planned) {
    if (!planned.before) {
        return {};
    }
    const auto& cameras = planned.before->cameras;
    // Both must match: devices that share a MAC can differ in address, and the model has to be
    // that of the one at this address.
    const auto found = std::find_if(cameras.begin(), cameras.end(), [&](const auto& scanned) {
        return scanned.ack.mac == camera.mac && scanned.ack.ip == camera.address;
    });
    return found == cameras.end() ? std::string() : found->ack.model;
}

// The phrase is used twice, alone in the Why column and in the middle of the row's tooltip, so a
// change of wording has to read well in both.
std::string WhyItMoves(const Adoption& adoption) {
    const operations::FoundCamera& camera = adoption.camera;
    const std::string subnet = SubnetText(adoption.newAddress, adoption.newMask);
    const std::string edge = SubnetText(camera.address, adoption.edgeMask);
    switch (adoption.reason) {
        case operations::AdoptReason::NoAddress: return "0.0.0.0, no address";
        case operations::AdoptReason::LinkLocal:
            return "link-local, and " + adoption.interfaceName + " is not";
        case operations::AdoptReason::OutsideSubnet:
            return "outside the subnet of " + adoption.interfaceName + ", " + subnet;
        case operations::AdoptReason::NetworkAddress: return "the network address of " + edge;
        case operations::AdoptReason::BroadcastAddress: return "the broadcast address of " + edge;
        case operations::AdoptReason::HostAddress: return "the address of this computer";
        case operations::AdoptReason::NoMask: return "mask 0.0.0.0, no subnet";
        case operations::AdoptReason::MaskNotContiguous:
            return "mask " + FormatDottedIpv4(camera.mask) + ", not a subnet mask";
        case operations::AdoptReason::HostOutsideMask:
            return "its mask " + FormatDottedIpv4(camera.mask) + " leaves out this computer";
        case operations::AdoptReason::GatewayOutsideSubnet:
            return "gateway " + FormatDottedIpv4(camera.gateway) + " outside its subnet " +
                   SubnetText(camera.address, camera.mask);
        case operations::AdoptReason::SharedAddress:
            return "held too by a camera with a lower MAC";
    }
    // Reached only by a value that is none of the reasons above; the cell is then empty.
    return {};
}

// The cell says "left alone" by the state, while AdoptPlanRows marks the row by LeavesAlone(); the
// two have to agree when a state is added.
std::string InUseCell(const InUseCheck& check) {
    switch (check.state) {
        case InUseCheck::State::NotChecked: return "not asked";
        case InUseCheck::State::Free: return "no";
        case InUseCheck::State::InUse: return "yes: left alone";
        case InUseCheck::State::CannotTell: return "cannot tell: left alone";
    }
    return {};
}

// Chosen by what the check rested on, not by its state. Only Privilege looks at the state as well,
// since that basis can speak for either answer.
std::string InUseDetail(const InUseCheck& check) {
    switch (check.basis) {
        case InUseCheck::Basis::Unreachable:
            return "its address cannot be reached before the move, so nobody could be asked";
        case InUseCheck::Basis::Privilege:
            return check.state == InUseCheck::State::InUse
                       ? "another application controls it"
                       : "no application controls it";
        case InUseCheck::Basis::AccessDenied: return "it refuses reads: another application holds it";
        case InUseCheck::Basis::NoPathByMac:
            return "another device answers at its address, and this program may not send frames "
                   "to its MAC";
        case InUseCheck::Basis::AnotherDevice:
            // The MAC of the answering device may be missing, and the text then says only that it
            // is another one.
            return "the device that answers at its address is " +
                   (check.answeredBy ? MacOf(*check.answeredBy) : std::string("another one"));
        case InUseCheck::Basis::ReadFailed: return "its registers gave no sure answer";
    }
    return {};
}

// Shared by the plan's tooltip and the final report, so that both give the same reason.
constexpr const char* kSharedMac =
    "another device answers with the same MAC, and a command by MAC would re-address both";

std::string StatusText(gvcp::Status status) {
    const auto name = gvcp::StatusName(status);
    // Room for "0x", four digits and the terminating zero, which is 7 of the 8 bytes. The code is
    // padded, so a status of 0x12 shows as 0x0012; a status without a name shows the code alone.
    char code[8];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status));
    return name ? std::string(code) + " " + std::string(*name) : std::string(code);
}

// Follows the words about the move after a semicolon, so the failures name the persistent address
// themselves: the camera has moved even when storing failed.
std::string StoredText(const gvcp::SettingOutcome& stored) {
    using Kind = gvcp::SettingOutcome::Kind;
    switch (stored.kind) {
        case Kind::Done: return "stored as its persistent address";
        case Kind::Unreachable: return "its persistent address not stored: no answer";
        case Kind::Unsupported: return "its persistent address not stored: it cannot keep one";
        case Kind::HeldByAnother:
            return "its persistent address not stored: another application controls it";
        case Kind::OtherCamera:
            return "its persistent address not stored: another camera answers at its address";
        case Kind::Failed:
            return "its persistent address not stored: a command failed";
        case Kind::NotKept: return "its persistent address not stored: it did not keep it";
        case Kind::Interrupted: return "its persistent address not stored: stopped";
        case Kind::ControlLost: return "its persistent address not stored: control was lost";
    }
    return {};
}

// What became of one planned camera, after its MAC.
std::string OutcomeText(const AdoptOutcome& outcome, const Adoption& adoption,
                        const InUseCheck& check, std::chrono::milliseconds wait) {
    const std::string from = FormatDottedIpv4(adoption.camera.address);
    const std::string to = FormatDottedIpv4(adoption.newAddress);
    switch (outcome.kind) {
        case AdoptOutcome::Kind::Adopted:
            // Without a persistent outcome the line speaks of the move alone.
            return "moved from " + from + " to " + to +
                   (outcome.persistent ? "; " + StoredText(*outcome.persistent) : "");
        case AdoptOutcome::Kind::Acknowledged:
            return "moved from " + from + " to " + to + " (stopped before a scan could check it)";
        case AdoptOutcome::Kind::NotSeen:
            // Of the places where the camera was seen, only the first is named; with none, the
            // line ends after "there".
            return "took the command to move to " + to + ", but does not answer there" +
                   (outcome.seenAt.empty()
                        ? std::string()
                        : "; it answers at " + FormatDottedIpv4(outcome.seenAt.front().ip));
        case AdoptOutcome::Kind::SharesAddress:
            return "moved to " + to + ", but another device answers there too";
        case AdoptOutcome::Kind::Refused:
            return "not moved: it refused the command (" + StatusText(outcome.status) + ")";
        case AdoptOutcome::Kind::NoAnswer:
            return "not moved: no answer within " + std::to_string(wait.count()) + " ms";
        case AdoptOutcome::Kind::NotSent:
            // The failure's own text is used for a failed wait too, and the words put before it
            // tell the two cases apart.
            return "not moved: the command could not be sent (" +
                   (outcome.sent.waitFailed ? "the wait for its answer failed: "
                                            : std::string()) +
                   outcome.sent.failure.Text() + ")";
        case AdoptOutcome::Kind::LeftAlone: return "left alone at " + from + ": " + InUseDetail(check);
        case AdoptOutcome::Kind::Stopped: return "not moved: stopped before its turn";
    }
    return {};
}

// NotSeen and SharesAddress count as changed although they did not end well: the camera took the
// command, so it no longer has to be where it was. After a stop the operator needs these in the
// list of changed cameras.
bool WasChanged(AdoptOutcome::Kind kind) {
    return kind == AdoptOutcome::Kind::Adopted || kind == AdoptOutcome::Kind::Acknowledged ||
           kind == AdoptOutcome::Kind::NotSeen || kind == AdoptOutcome::Kind::SharesAddress;
}

std::string RangeText(const operations::AddressRange& range) {
    return FormatDottedIpv4(range.first) + " to " + FormatDottedIpv4(range.last);
}

// Each text is a whole sentence, unlike those of the other helpers, because AdoptRefusalText
// returns it as it is.
std::string PlanErrorText(const operations::PlanError& error) {
    switch (error.refusal) {
        case operations::PlanRefusal::NoInterface:
            return "No network interface of this computer is up and can broadcast.";
        case operations::PlanRefusal::UnknownInterface:
            return "No network interface " + error.interfaceName + " is up and can broadcast.";
        case operations::PlanRefusal::EmptyRange:
            return "The range " + RangeText(error.range) + " is empty.";
        case operations::PlanRefusal::RangeOutsideSubnet:
            // An empty interface name means that no single interface was at issue, and the text
            // then speaks of every interface.
            return "The range " + RangeText(error.range) + " lies outside the subnet of " +
                   (error.interfaceName.empty() ? std::string("every interface")
                                                : error.interfaceName) + ".";
        case operations::PlanRefusal::TooFewAddresses:
            return error.interfaceName + ": " + CamerasText(error.needed) + " to move, but only " +
                   std::to_string(error.available) + " free addresses from " +
                   RangeText(error.range) + ". No camera was changed.";
        case operations::PlanRefusal::StillAnswered:
            return error.interfaceName + ": something on the network answered for every address "
                   "offered, round after round of ARP probes. No camera was changed.";
    }
    return {};
}

}  // namespace

// The two flags are looked at before the error number, so the status matters only when neither is
// set. The result is a fragment that callers put after a colon, and they add the full stop.
std::string ProbeFailureText(const hostnet::LinkProbeFailure& failure) {
    if (failure.unsupported) {
        return "this system gives the program no way to send them";
    }
    if (failure.notEthernet) {
        return "an interface has no Ethernet address";
    }
    // Either number is taken as a missing right to open raw sockets, which on Linux is
    // CAP_NET_RAW; other errors show their own text.
    if (failure.status.ErrorNumber() == EPERM || failure.status.ErrorNumber() == EACCES) {
        return "the program may not send raw frames (it needs CAP_NET_RAW)";
    }
    return failure.status.Text();
}

std::vector<PlanRow> AdoptPlanRows(const AdoptResult& planned) {
    std::vector<PlanRow> rows;
    const auto& adoptions = planned.plan.adoptions;
    for (std::size_t at = 0; at < adoptions.size(); ++at) {
        const Adoption& adoption = adoptions[at];
        // A plan may hold fewer checks than adoptions; a default check then stands in, so the
        // index never runs past the end.
        const InUseCheck check = at < planned.inUse.size() ? planned.inUse[at] : InUseCheck{};
        // Seven cells, in the order of the headings in AdoptPlanContent. The tooltip ends with the
        // check's detail in both cases, for example "Moves because its address is link-local, and
        // eth0 is not. In use: no application controls it".
        rows.push_back(PlanRow{
            {MacOf(adoption.camera.mac), ModelOf(adoption.camera, planned), adoption.interfaceName,
             FormatDottedIpv4(adoption.camera.address),
             FormatDottedIpv4(adoption.newAddress) + (planned.probed ? "" : " (not probed)"),
             WhyItMoves(adoption), InUseCell(check)},
            check.LeavesAlone(),
            (check.LeavesAlone() ? "Left alone: " : "Moves because its address is " +
                                                        WhyItMoves(adoption) + ". In use: ") +
                InUseDetail(check)});
    }
    for (const operations::FoundCamera& camera : planned.plan.sharedMac) {
        // There is no move to describe, so interface, new address and reason are blank. The blanks
        // must stay, or the last text would slip out of the "In use" column.
        rows.push_back(PlanRow{{MacOf(camera.mac), ModelOf(camera, planned), "",
                                FormatDottedIpv4(camera.address), "", "", "left alone: shared MAC"},
                               true,
                               std::string("Left alone: ") + kSharedMac});
    }
    return rows;
}

std::vector<std::string> AdoptPlanSummary(const AdoptResult& planned,
                                          const std::optional<hostnet::LinkProbeFailure>& notProbed) {
    // Counted from the checks rather than the adoptions, since an adoption whose check leaves the
    // camera alone is not carried out as a move.
    const auto moving = static_cast<std::size_t>(
        std::count_if(planned.inUse.begin(), planned.inUse.end(),
                      [](const InUseCheck& check) { return !check.LeavesAlone(); }));
    // With five adoptions, one of them in use, and two cameras of shared MAC, this is 5 - 4 + 2 =
    // 3. The sizes are unsigned, so the sum relies on there being no more checks than adoptions.
    const std::size_t leftAlone = planned.plan.adoptions.size() - moving + planned.plan.sharedMac.size();
    std::string count = CamerasText(moving) + " to move";
    if (leftAlone > 0) {
        count += ", " + CamerasText(leftAlone) + " left alone";
    }
    if (!planned.plan.kept.empty()) {
        count += ", " + CamerasText(planned.plan.kept.size()) + " already usable";
    }
    // One check that took a path to a camera is enough to mention the register reads.
    const bool asked = std::any_of(planned.inUse.begin(), planned.inUse.end(), [](const InUseCheck& check) {
        return check.path != operations::CheckPath::None;
    });
    std::string found = "Found by a scan";
    // The joining words depend on what follows: "a scan, ARP probes and reads of control
    // registers", "a scan and ARP probes", or, without probes, "a scan and reads of control
    // registers".
    found += planned.probed ? (asked ? ", ARP probes" : " and ARP probes") : "";
    found += asked ? " and reads of control registers" : "";
    std::vector<std::string> lines{count + ".", found + "; nothing has been changed yet."};
    // These two bring the summary to four lines, which is all that kAdoptSummaryLines leaves room
    // for.
    if (!planned.probed) {
        lines.push_back("The new addresses were not probed" +
                        (notProbed ? ": " + ProbeFailureText(*notProbed) : std::string()) + ".");
        lines.emplace_back("A device that is no camera may hold one of them.");
    }
    return lines;
}

PlanContent AdoptPlanContent(const AdoptResult& planned,
                             const std::optional<hostnet::LinkProbeFailure>& notProbed) {
    PlanContent content;
    content.caption = "Adopt misaddressed cameras";
    content.summary = AdoptPlanSummary(planned, notProbed);
    // Headings, widths and the cells made by AdoptPlanRows go by position, so a new column has to
    // be added at the same place in all three.
    content.headings = {"MAC", "Model", "Interface", "Address", "New address", "Why", "In use"};
    content.widths = {110, 80, 60, 90, 90, 170, 110};
    content.rows = AdoptPlanRows(planned);
    content.confirm = "Adopt";
    content.persistentChoice = "Also store each new address as the camera's persistent address";
    return content;
}

std::optional<std::string> AdoptRefusalText(const AdoptResult& planned) {
    using Refusal = AdoptResult::Refusal;
    switch (planned.refusal) {
        // A plan that exists and a plan the operator stopped are alike here: neither needs an
        // explanation. PrepareAdopt still ends on a stop, because it tests the refusal itself.
        case Refusal::None:
        case Refusal::ScanStopped:
        case Refusal::ProbeStopped:
        case Refusal::InUseCheckStopped: return std::nullopt;
        case Refusal::OutOfScope:
        // Both refusals must come with planError set, as it is read without a test.
        case Refusal::NoPlan: return PlanErrorText(*planned.planError);
        case Refusal::NoLinkProbe:
            return "The network cannot be probed for addresses in use: " +
                   ProbeFailureText(planned.probeFailure) + ". Nothing was sent.";
        case Refusal::ScanNotSent:
            // The send error is given only when the scan's result says that sending failed; with
            // another cause, or no result at all, the text blames the interfaces.
            return planned.before && planned.before->notSent == operations::Discovery::NotSent::SendFailed
                       ? "The scan could not be sent: " + planned.before->sendStatus.Text() + "."
                       : std::string("The scan could not be sent: no network interface can "
                                     "broadcast.");
        case Refusal::ScanIncomplete:
            // This refusal must come with the scan's result in `before`, which holds the status
            // shown.
            return "The scan's wait for answers failed: " + planned.before->receiveStatus.Text() +
                   ". No camera was changed.";
        case Refusal::ProbeFailed:
            return "The ARP probe failed: " + planned.probeStatus.Text() + ". No camera was changed.";
    }
    return std::nullopt;
}

std::optional<std::string> NothingToAdoptText(const AdoptResult& planned) {
    // Cameras of shared MAC are enough for a plan to be shown, even if none moves, so that the
    // operator learns why they are left alone.
    if (!planned.plan.adoptions.empty() || !planned.plan.sharedMac.empty()) {
        return std::nullopt;
    }
    // With no adoptions and no shared MACs, the kept cameras are all that is left, so an empty
    // list means that no camera answered.
    return planned.plan.kept.empty()
               ? "Nothing to adopt: no camera answered."
               : "Nothing to adopt: " + CamerasText(planned.plan.kept.size()) +
                     (planned.plan.kept.size() == 1 ? " answered, and its address is usable."
                                                    : " answered, and their addresses are usable.");
}

ActionReport AdoptReport(const AdoptResult& result) {
    ActionReport report;
    std::vector<std::string> changed;
    const auto& adoptions = result.plan.adoptions;
    // Ends at the shorter list: a planned camera without an outcome gets no line.
    for (std::size_t at = 0; at < adoptions.size() && at < result.outcomes.size(); ++at) {
        const AdoptOutcome& outcome = result.outcomes[at];
        const InUseCheck check = at < result.inUse.size() ? result.inUse[at] : InUseCheck{};
        const std::string mac = MacOf(adoptions[at].camera.mac);
        report.text += mac + " " + OutcomeText(outcome, adoptions[at], check, result.setWait) + "\n";
        if (WasChanged(outcome.kind)) {
            changed.push_back(mac);
        }
        // Storing that was not tried counts as no failure.
        const bool stored = !outcome.persistent || outcome.persistent->Done();
        // Once set, the failure stays: a refused camera followed by an adopted one still gives a
        // failed report. A camera left alone on purpose is no failure, but one merely acknowledged
        // is, since no scan confirmed its move.
        report.failed = report.failed || (outcome.kind != AdoptOutcome::Kind::Adopted &&
                                          outcome.kind != AdoptOutcome::Kind::LeftAlone) || !stored;
    }
    for (const operations::FoundCamera& camera : result.plan.sharedMac) {
        // These lines leave `failed` as it is, because the plan never meant to move these cameras.
        report.text += MacOf(camera.mac) + " left alone at " + FormatDottedIpv4(camera.address) +
                       ": " + kSharedMac + "\n";
    }
    report.changedCameras = !changed.empty();
    if (result.stopped) {
        // A stop fails the report even when each outcome listed so far is good.
        report.failed = true;
        std::string list;
        for (const std::string& mac : changed) {
            list += (list.empty() ? "" : ", ") + mac;
        }
        report.text += changed.empty() ? "Stopped: no camera was changed.\n"
                                       : "Stopped: nothing more was sent; already changed: " + list + ".\n";
    }
    return report;
}

}  // namespace ui

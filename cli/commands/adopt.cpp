/*
 * Turns the command line of `adopt` into one call of operations::Adopt, and its result into
 * warnings, text or JSON, and an exit status. RunCommand checks the range, the wait and the host
 * first, then handles each refusal, and only then reports on the cameras. The plan's adoptions,
 * the in-use checks and the outcomes are parallel lists matched by index. The last two may be
 * shorter than the first, so each reader here compares the index with their size before using it.
 */
#include "cli/commands/adopt.h"

#include "cli/address_check_words.h"

#include "cli/command_options.h"
#include "cli/operation_words.h"
#include "cli/preparation.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/validation.h"
#include "cli/value_text.h"
#include "operations/adopt.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>

namespace cli {
namespace {

using nlohmann::json;

// Two different subnets are named here. `subnet` is the one the camera is to join, taken from its
// new address; `edge` is built from its present address and the mask under which that address is a
// network or broadcast address. Mixing them up would explain the move with a subnet the camera was
// never at the edge of.
std::string WhyText(const operations::Adoption& adoption) {
    const operations::FoundCamera& camera = adoption.camera;
    const std::string subnet = SubnetText(adoption.newAddress, adoption.newMask);
    const std::string edge = SubnetText(camera.address, adoption.edgeMask);
    switch (adoption.reason) {
        case operations::AdoptReason::NoAddress: return "no address";
        case operations::AdoptReason::LinkLocal: return "link-local, " + adoption.interfaceName + " is not";
        case operations::AdoptReason::OutsideSubnet:
            return "outside the subnet of " + adoption.interfaceName + ", " + subnet;
        case operations::AdoptReason::NetworkAddress: return "the network address of " + edge;
        case operations::AdoptReason::BroadcastAddress: return "the broadcast address of " + edge;
        case operations::AdoptReason::HostAddress: return "the host's own address";
        case operations::AdoptReason::NoMask: return "mask 0.0.0.0";
        case operations::AdoptReason::MaskNotContiguous:
            return "mask " + Dotted(camera.mask) + " is not contiguous";
        case operations::AdoptReason::HostOutsideMask:
            return "its mask " + Dotted(camera.mask) + " leaves out the host's address";
        case operations::AdoptReason::GatewayOutsideSubnet:
            return "gateway " + Dotted(camera.gateway) + " outside its subnet " +
                   SubnetText(camera.address, camera.mask);
        case operations::AdoptReason::SharedAddress: return "held too by a camera with a lower MAC";
    }
    return "-";
}

// The words answer the column heading IN USE, so a Free camera reads "no". The longer reason is
// written below the table by AdoptText, for the cameras whose check leaves them alone.
std::string InUseCell(const operations::InUseCheck& check) {
    switch (check.state) {
        case operations::InUseCheck::State::NotChecked: return "not checked";
        case operations::InUseCheck::State::Free: return "no";
        case operations::InUseCheck::State::InUse: return "yes";
        case operations::InUseCheck::State::CannotTell: return "cannot tell";
    }
    return "-";
}

// `wait` is the reply window of the static-address command, not of the scan: AdoptText passes the
// result's setWait.
std::string OutcomeText(const operations::AdoptOutcome& outcome, const operations::Adoption& adoption,
                        std::chrono::milliseconds wait) {
    switch (outcome.kind) {
        case operations::AdoptOutcome::Kind::LeftAlone: return "left alone";
        case operations::AdoptOutcome::Kind::Acknowledged:
            return "done, not checked by a scan (stopped)";
        case operations::AdoptOutcome::Kind::Stopped: return "not sent (stopped)";
        case operations::AdoptOutcome::Kind::Adopted:
            // An empty `persistent` means there is no store to report on. When there is one, the
            // camera still reads as adopted even if the store failed, because the move itself was
            // seen; the failure is added after a semicolon.
            if (!outcome.persistent) {
                return "adopted, seen at " + Dotted(adoption.newAddress);
            }
            return "adopted, seen at " + Dotted(adoption.newAddress) +
                   (outcome.persistent->Done()
                        ? std::string("; stored as its persistent address")
                        : "; its persistent address not stored: " +
                              SettingOutcomeText(*outcome.persistent));
        case operations::AdoptOutcome::Kind::Refused: return "refused, status " + StatusText(outcome.status);
        case operations::AdoptOutcome::Kind::NoAnswer:
            return "no answer within " + std::to_string(wait.count()) + " ms";
        case operations::AdoptOutcome::Kind::NotSeen: {
            // The same facts are put into a CheckedSet so that CheckedSetText words them, and this
            // case needs no wording of its own. The addresses come from the plan, the sightings
            // from the outcome.
            operations::CheckedSet checked;
            checked.kind = operations::CheckedSet::Kind::NotSeen;
            checked.sent.assignment = {adoption.camera.mac, adoption.newAddress, adoption.newMask, 0};
            checked.seenAt = outcome.seenAt;
            checked.sharesWith = outcome.sharesWith;
            return CheckedSetText(checked, wait);
        }
        case operations::AdoptOutcome::Kind::SharesAddress: {
            std::string others;
            for (const operations::SeenDevice& other : outcome.sharesWith) {
                others += (others.empty() ? "" : ", ") + SeenDeviceText(other);
            }
            return "not adopted: now shares " + Dotted(adoption.newAddress) + " with " + others;
        }
        case operations::AdoptOutcome::Kind::NotSent: return "not sent: " + NotSentText(outcome.sent);
    }
    return "-";
}

// The addresses come from a set, so each is listed once and in the set's order. An empty set gives
// an empty string, which is why AdoptText words that case separately.
std::string AddressList(const std::set<platform::Ipv4Value>& addresses) {
    std::string list;
    for (const platform::Ipv4Value address : addresses) {
        list += (list.empty() ? "" : ", ") + Dotted(address);
    }
    return list;
}

// Builds the text in a fixed order: the table, notes on cameras left alone, the kept cameras, the
// ARP probe, and last either the dry-run line or the count of adopted cameras. Each part ends its
// own line, so parts can be dropped without leaving gaps.
std::string AdoptText(const operations::AdoptResult& result) {
    const operations::AdoptPlan& plan = result.plan;
    const std::string usable = Cameras(plan.kept.size()) + " already usable";
    // Cameras that share a MAC keep this from being "nothing to adopt": they have a problem that
    // was found but not solved, and the exit status reports it. With only kept cameras, say 4, the
    // whole text is this one line.
    if (plan.adoptions.empty() && plan.sharedMac.empty()) {
        return "nothing to adopt: " + (plan.kept.empty() ? "no camera answered" : usable) + "\n";
    }
    std::vector<std::string> header{"MAC", "INTERFACE", "ADDRESS", "NEW ADDRESS", "MASK", "WHY",
                                    "IN USE"};
    // The column exists only when there are outcomes. Its heading and the cell added to each row
    // below depend on the same list and must change together.
    if (!result.outcomes.empty()) {
        header.push_back("OUTCOME");
    }
    Table table(header);
    for (std::size_t i = 0; i < plan.adoptions.size(); ++i) {
        const operations::Adoption& adoption = plan.adoptions[i];
        // The cells follow the order of `header`. A "-" under IN USE means that no check was
        // recorded for this row, which differs from "not checked", a state the check itself
        // reports.
        std::vector<std::string> row{MacText(adoption.camera.mac), adoption.interfaceName,
                                     Dotted(adoption.camera.address),
                                     Dotted(adoption.newAddress), Dotted(adoption.newMask),
                                     WhyText(adoption),
                                     i < result.inUse.size() ? InUseCell(result.inUse[i]) : "-"};
        if (i < result.outcomes.size()) {
            row.push_back(OutcomeText(result.outcomes[i], adoption, result.setWait));
        }
        table.Add(std::move(row));
    }
    // Without adoptions the table would be a heading with no rows, so it is left out. This happens
    // when the only cameras with a problem are those sharing a MAC, whose notes then come first.
    std::string text = plan.adoptions.empty() ? "" : table.Text();
    std::size_t notChecked = 0;
    // One pass does two jobs: it counts the cameras that were not checked, which share a single
    // line after the loop, and writes a line of its own for each camera left alone, since the
    // reasons differ.
    for (std::size_t i = 0; i < result.inUse.size() && i < plan.adoptions.size(); ++i) {
        const operations::InUseCheck& check = result.inUse[i];
        const operations::FoundCamera& camera = plan.adoptions[i].camera;
        notChecked += check.state == operations::InUseCheck::State::NotChecked ? 1 : 0;
        if (check.LeavesAlone()) {
            text += MacText(camera.mac) + " at " + Dotted(camera.address) + ": left alone, " +
                    InUseText(check, camera) + "\n";
        }
    }
    if (notChecked > 0) {
        text += "in use: not checked for " + Cameras(notChecked) +
                " the host cannot reach by unicast; adopt moves " +
                (notChecked == 1 ? "it" : "them") + " all the same\n";
    }
    for (const operations::FoundCamera& camera : plan.sharedMac) {
        text += MacText(camera.mac) + " at " + Dotted(camera.address) +
                ": left alone, another device answers with the same MAC and a command by MAC "
                "would re-address both\n";
    }
    if (!plan.kept.empty()) {
        text += usable + ", left as they are\n";
    }
    // With nothing to adopt, no new address was looked for, so the probe is not mentioned.
    // Otherwise a skipped probe and a probe nobody answered are kept apart: only the second says
    // something about the addresses given out.
    if (!plan.adoptions.empty()) {
        if (!result.probed) {
            text += "ARP probe skipped (--no-probe): nothing on the links was asked\n";
        } else if (result.answered.empty()) {
            text += "ARP probe: no device on the links holds a new address\n";
        } else {
            text += "ARP probe: passed over what devices on the links hold: " +
                    AddressList(result.answered) + "\n";
        }
    }
    // A dry run ends here, before the counts, since a line such as "0 of 3 adopted" would read as
    // a failure.
    if (result.dryRun) {
        if (result.persistent && !plan.adoptions.empty()) {
            text += "--persistent: each camera would also keep its new address as its persistent "
                    "one\n";
        }
        // A check that has a path went out to a camera to read its control registers. If at least
        // one did, the closing line has to mention those reads, or its "nothing was sent but"
        // would be untrue.
        const bool asked = std::any_of(result.inUse.begin(), result.inUse.end(),
                                       [](const operations::InUseCheck& check) {
                                           return check.path != operations::CheckPath::None;
                                       });
        return text + (asked ? "dry run: nothing was sent but the scan, the ARP probes and the "
                               "reads of control registers\n"
                             : "dry run: nothing was sent but the scan and the ARP probes\n");
    }
    const auto adopted = std::count_if(
        result.outcomes.begin(), result.outcomes.end(),
        [](const operations::AdoptOutcome& outcome) { return outcome.kind == operations::AdoptOutcome::Kind::Adopted; });
    // The total takes in the cameras sharing a MAC, which were in need but could not be moved, and
    // leaves out the kept ones. With 3 planned, 2 of them adopted, and 1 sharing a MAC, the line
    // counts 2 of 4.
    text += std::to_string(adopted) + " of " +
            Cameras(plan.adoptions.size() + plan.sharedMac.size()) + " adopted";
    if (result.persistent) {
        // Counted apart from the adoptions, because a camera can be adopted while its store
        // failed. With 3 adopted and one failed store, the line gives 3 adopted and 2 stored.
        const auto stored = std::count_if(
            result.outcomes.begin(), result.outcomes.end(), [](const operations::AdoptOutcome& outcome) {
                return outcome.persistent && outcome.persistent->Done();
            });
        text += ", " + std::to_string(stored) + " with the address stored as persistent";
    }
    if (result.stopped) {
        text += "; stopped (Ctrl+C): nothing more was sent";
    }
    return text + "\n";
}

// The values of `reason` in the JSON. They are kept apart from WhyText so that the table can be
// reworded without changing what a program reads. A reason added to the enum needs an entry in
// both, or it comes out as "outside_subnet" here and "-" there.
const char* ReasonName(operations::AdoptReason reason) {
    switch (reason) {
        case operations::AdoptReason::NoAddress: return "no_address";
        case operations::AdoptReason::LinkLocal: return "link_local";
        case operations::AdoptReason::OutsideSubnet: return "outside_subnet";
        case operations::AdoptReason::NetworkAddress: return "network_address";
        case operations::AdoptReason::BroadcastAddress: return "broadcast_address";
        case operations::AdoptReason::HostAddress: return "host_address";
        case operations::AdoptReason::NoMask: return "no_mask";
        case operations::AdoptReason::MaskNotContiguous: return "mask_not_contiguous";
        case operations::AdoptReason::HostOutsideMask: return "host_outside_mask";
        case operations::AdoptReason::GatewayOutsideSubnet: return "gateway_outside_subnet";
        case operations::AdoptReason::SharedAddress: return "shared_address";
    }
    return "outside_subnet";
}

// The values of `outcome` in the JSON. A kind without a case would be reported as "not_sent", so a
// new kind needs its own line here, as well as in OutcomeText.
const char* OutcomeName(operations::AdoptOutcome::Kind kind) {
    switch (kind) {
        case operations::AdoptOutcome::Kind::Adopted: return "adopted";
        case operations::AdoptOutcome::Kind::Refused: return "refused";
        case operations::AdoptOutcome::Kind::NoAnswer: return "no_answer";
        case operations::AdoptOutcome::Kind::NotSeen: return "not_seen";
        case operations::AdoptOutcome::Kind::SharesAddress: return "shares_address";
        case operations::AdoptOutcome::Kind::NotSent: return "not_sent";
        case operations::AdoptOutcome::Kind::LeftAlone: return "left_alone";
        case operations::AdoptOutcome::Kind::Acknowledged: return "acknowledged";
        case operations::AdoptOutcome::Kind::Stopped: return "stopped";
    }
    return "not_sent";
}

// The fallback is "cannot_tell", so that a state without a case is never reported as a free
// camera.
const char* InUseName(operations::InUseCheck::State state) {
    switch (state) {
        case operations::InUseCheck::State::NotChecked: return "not_checked";
        case operations::InUseCheck::State::Free: return "no";
        case operations::InUseCheck::State::InUse: return "yes";
        case operations::InUseCheck::State::CannotTell: return "cannot_tell";
    }
    return "cannot_tell";
}

// `privilege` is null unless the verdict rests on a privilege register value, so a reader can tell
// a value that was read, zero included, from one that played no part. `answered_by` is null in the
// same way when no answering MAC was recorded.
json InUseJson(const operations::InUseCheck& check, const operations::FoundCamera& camera) {
    return json{{"state", InUseName(check.state)},
                {"message", InUseText(check, camera)},
                {"by_mac", check.path == operations::CheckPath::ByMac},
                {"privilege", check.basis == operations::InUseCheck::Basis::Privilege ? json(check.privilege)
                                                                          : json(nullptr)},
                {"answered_by", check.answeredBy ? json(MacText(*check.answeredBy))
                                                 : json(nullptr)}};
}

json CameraJson(const operations::FoundCamera& camera) {
    return json{{"mac", MacText(camera.mac)}, {"ip", Dotted(camera.address)}};
}

}  // namespace

// Defined outside the unnamed namespace, so it can be called from other source files; that is why
// the namespace is closed above and opened again below. It also serves dry runs and stopped runs,
// whose missing parts show as null or as empty lists.
std::string AdoptJson(const operations::AdoptResult& result) {
    json cameras = json::array();
    std::size_t adopted = 0;
    for (std::size_t i = 0; i < result.plan.adoptions.size(); ++i) {
        const operations::Adoption& adoption = result.plan.adoptions[i];
        // These keys are present for each camera whatever happened, with null or an empty list
        // until the outcome below fills them in. Only `status` and `failure` are added when they
        // apply, for a refused and an unsent command.
        json camera{{"mac", MacText(adoption.camera.mac)},
                    {"interface", adoption.interfaceName},
                    {"ip", Dotted(adoption.camera.address)},
                    {"new_ip", Dotted(adoption.newAddress)},
                    {"new_mask", Dotted(adoption.newMask)},
                    {"reason", ReasonName(adoption.reason)},
                    {"in_use", i < result.inUse.size() ? InUseJson(result.inUse[i], adoption.camera)
                                                       : json(nullptr)},
                    {"outcome", nullptr},
                    {"seen_at", nullptr},
                    {"shares_with", json::array()},
                    {"persistent", nullptr}};
        if (i < result.outcomes.size()) {
            const operations::AdoptOutcome& outcome = result.outcomes[i];
            camera["outcome"] = OutcomeName(outcome.kind);
            adopted += outcome.kind == operations::AdoptOutcome::Kind::Adopted ? 1 : 0;
            if (outcome.kind == operations::AdoptOutcome::Kind::Refused) {
                camera["status"] = StatusJson(outcome.status);
            }
            if (outcome.kind == operations::AdoptOutcome::Kind::NotSent) {
                camera["failure"] = NotSentText(outcome.sent);
            }
            // What was seen is given only if the second scan's result is there and the outcome can
            // be judged by it. For a camera that was stopped, merely acknowledged or left alone,
            // `seen_at` stays null and `shares_with` empty, so that neither is taken for a
            // finding.
            if (result.after && outcome.kind != operations::AdoptOutcome::Kind::Stopped &&
                outcome.kind != operations::AdoptOutcome::Kind::Acknowledged &&
                outcome.kind != operations::AdoptOutcome::Kind::LeftAlone) {
                operations::CheckedSet checked;
                checked.checked = true;
                checked.seenAt = outcome.seenAt;
                camera["seen_at"] = SeenAtJson(checked);
                checked.sharesWith = outcome.sharesWith;
                camera["shares_with"] = SharesWithJson(checked);
            }
            if (outcome.persistent) {
                // The camera is named by its new address, because the store is made after the
                // move, together with its MAC, which the move does not change.
                camera["persistent"] = SettingJson(
                    operations::CameraAt{adoption.newAddress, adoption.camera.mac}, *outcome.persistent);
            }
        }
        cameras.push_back(std::move(camera));
    }
    json kept = json::array();
    for (const operations::FoundCamera& camera : result.plan.kept) {
        kept.push_back(CameraJson(camera));
    }
    json sharedMac = json::array();
    for (const operations::FoundCamera& camera : result.plan.sharedMac) {
        sharedMac.push_back(CameraJson(camera));
    }
    json answered = json::array();
    for (const platform::Ipv4Value address : result.answered) {
        answered.push_back(Dotted(address));
    }
    // `adopted` is a count, not a list. `answered` sits beside `done`, so that an empty list from
    // a probe that ran can be told from one that was skipped.
    return operations::Document(json{{"dry_run", result.dryRun},
                         {"persistent", result.persistent},
                         {"probe", json{{"done", result.probed}, {"answered", answered}}},
                         {"cameras", cameras},
                         {"kept", kept},
                         {"shared_mac", sharedMac},
                         {"adopted", adopted},
                         {"stopped", result.stopped}});
}

namespace {


std::string RangeText(const operations::AddressRange& range) {
    return Dotted(range.first) + "-" + Dotted(range.last);
}

// A host can have several entries of the same name, one for each address, so an interface with two
// addresses gives two subnets joined by a comma. Entries that cannot broadcast are passed over.
std::string SubnetsOf(const std::string& name, const std::vector<platform::Ipv4Interface>& host) {
    std::string subnets;
    for (const platform::Ipv4Interface& entry : host) {
        if (entry.name == name && entry.broadcast) {
            subnets += (subnets.empty() ? "" : ", ") + SubnetText(entry.address, entry.mask);
        }
    }
    return subnets;
}

// Words a plan that could not be made. `host` is needed only to list the subnets of the interface
// a range lies outside of; the rest comes from the error itself.
std::string RefusalText(const operations::PlanError& error, const std::vector<platform::Ipv4Interface>& host) {
    switch (error.refusal) {
        case operations::PlanRefusal::NoInterface:
            return "no interface of the host is up and can broadcast";
        case operations::PlanRefusal::UnknownInterface:
            return "no interface " + Quoted(error.interfaceName) + " that is up and can broadcast";
        case operations::PlanRefusal::EmptyRange:
            return "--range " + RangeText(error.range) + " is empty: its first address comes after "
                   "its last";
        case operations::PlanRefusal::RangeOutsideSubnet:
            // An empty name means that the range was not measured against one interface, so the
            // message speaks of them all. With a name, it lists that interface's subnets, to show
            // which range would do.
            return error.interfaceName.empty()
                       ? "--range " + RangeText(error.range) +
                             " lies inside the subnet of no interface (see vantrel-cli interfaces)"
                       : "--range " + RangeText(error.range) + " lies outside the subnet of " +
                             error.interfaceName + " (" + SubnetsOf(error.interfaceName, host) + ")";
        case operations::PlanRefusal::TooFewAddresses:
            // Each number has its own singular and plural. With 3 needed and 1 available, it reads
            // "3 cameras to adopt, but only 1 free address in" and then the range.
            return error.interfaceName + ": " + std::to_string(error.needed) +
                   (error.needed == 1 ? " camera" : " cameras") + " to adopt, but only " +
                   std::to_string(error.available) +
                   (error.available == 1 ? " free address in " : " free addresses in ") +
                   RangeText(error.range) + "; no camera was changed";
        case operations::PlanRefusal::StillAnswered:
            return error.interfaceName + ": something on the link answered for every address " +
                   "offered, in " + std::to_string(operations::kMostProbeRounds) +
                   " rounds of ARP probes (a device answering for all addresses?); no camera was "
                   "changed. Give another --range, or --no-probe";
    }
    return "no plan";
}

// The more specific causes are tested first: no packet socket on this system, then a link that is
// not Ethernet, then a missing permission. The system's own error text stands alone only when none
// of these fits, since the first two do not consult it.
std::string ProbeFailureText(const hostnet::LinkProbeFailure& failure,
                             const std::vector<platform::Ipv4Interface>& host) {
    const std::string name = InterfaceName(failure.interfaceIndex, host);
    std::string why;
    if (failure.unsupported) {
        why = "this system gives vantrel-cli no packet socket to send them from";
    } else if (failure.notEthernet) {
        why = name + " has no Ethernet address";
    } else if (failure.status.ErrorNumber() == EPERM || failure.status.ErrorNumber() == EACCES) {
        why = "a packet socket needs CAP_NET_RAW (" + failure.status.Text() +
              "); run as root or with that capability";
    } else {
        why = failure.status.Text();
    }
    return "cannot probe the link of " + name + " for addresses in use: " + why +
           ". Nothing was sent; give --no-probe to adopt without the probe";
}

// The worst of what became of the cameras: a system error, then an interruption, then a camera
// left as it was. A dry run ends as the real run would before its first command.
ExitStatus ExitStatusOf(const operations::AdoptResult& result, bool checkFailed) {
    // The three flags are gathered independently, and their order of weight is applied only at the
    // end, so the order of the cameras does not matter. A failed second scan counts as a system
    // error even when no single outcome shows one.
    bool systemError = checkFailed;
    bool interrupted = result.stopped;
    bool notDone = !result.plan.sharedMac.empty() ||
                   std::any_of(result.inUse.begin(), result.inUse.end(),
                               [](const operations::InUseCheck& check) { return check.LeavesAlone(); });
    for (const operations::AdoptOutcome& outcome : result.outcomes) {
        // Whatever is neither unsent nor adopted counts as not done, including a camera left
        // alone. An adopted one takes the status of its persistent store, if there was one. The
        // `cli::` is needed: inside this namespace the plain name finds only the function being
        // defined, which takes other arguments.
        const ExitStatus status = outcome.kind == operations::AdoptOutcome::Kind::NotSent ? ExitStatus::SystemError
                                  : outcome.kind != operations::AdoptOutcome::Kind::Adopted ? ExitStatus::NotDone
                                  : outcome.persistent ? cli::ExitStatusOf(*outcome.persistent)
                                                       : ExitStatus::Done;
        systemError = systemError || status == ExitStatus::SystemError;
        interrupted = interrupted || status == ExitStatus::Interrupted;
        notDone = notDone || status == ExitStatus::NotDone;
    }
    // With one camera adopted, one refused and the run stopped, both `interrupted` and `notDone`
    // are set, and the status is Interrupted.
    return systemError   ? ExitStatus::SystemError
           : interrupted ? ExitStatus::Interrupted
           : notDone     ? ExitStatus::NotDone
                         : ExitStatus::Done;
}

}  // namespace

// The flags are bound to `adopt` by reference and filled in when the app parses, so the request
// must outlive the parse. The range and the wait are kept as text here; RunCommand checks them, so
// that a bad value is refused through the reporter.
CLI::App* DeclareCommand(CLI::App& app, AdoptRequest& adopt) {
    CLI::App* adoptCommand = app.add_subcommand(
        "adopt", "Scan, then give every camera whose address is not usable from the interface it "
                 "answered on (outside its subnet, 0.0.0.0, link-local, the subnet's network or "
                 "broadcast address, the host's own, or held by another camera with a lower MAC) "
                 "a free address of that interface's subnet with the static-address command, "
                 "and scan again to check. Free: no camera, no host address and nothing on the "
                 "link (asked by ARP probe) holds it.");
    AddText(*adoptCommand, "--interface", adopt.interfaceName,
            "Only the cameras on this interface.", "NAME");
    AddText(*adoptCommand, "--range", adopt.range,
            "Give addresses from this range, inside the subnet of one interface (default: the "
            "upper half of each interface's subnet). Without --interface it also picks the "
            "interface.",
            "FIRST-LAST");
    // The 1000 in this help text repeats kScanWait, which RunCommand passes as the default; change
    // both together.
    AddText(*adoptCommand, "--wait", adopt.wait,
            "Listen this long for answers to each scan (default 1000).", "MS");
    adoptCommand->add_flag("--persistent", adopt.persistent,
                           "Also store each new address in its camera as its persistent address "
                           "(under control, read back, as config --persistent does), so that "
                           "the camera keeps it after a restart.");
    adoptCommand->add_flag("--dry-run", adopt.dryRun,
                           "Show the plan only: nothing is sent but the scan and the ARP probes.");
    adoptCommand->add_flag("--no-probe", adopt.noProbe,
                           "Skip the ARP probe for addresses in use on the link (it needs "
                           "CAP_NET_RAW); an address held by a device that is no camera may "
                           "then be given out.");
    adoptCommand->add_flag("--json", adopt.json, "One JSON document on standard output.");
    return adoptCommand;
}

ExitStatus RunCommand(const AdoptRequest& request, const Environment& environment,
                      Reporter& reporter) {
    // Every value, the interface and the range are checked before anything is sent.
    operations::AdoptRequest adopt;
    // The form of the range is checked before PrepareToSend, so a mistyped one is refused without
    // reading the host. Whether it fits an interface's subnet is decided later, by the plan, and
    // comes back as a RefusalText.
    if (request.range) {
        adopt.range = operations::ParseAddressRange(*request.range);
        if (!adopt.range) {
            return reporter.Refuse(ExitStatus::BadInput,
                                   "--range " + Quoted(*request.range) +
                                       " is not FIRST-LAST, two dotted IPv4 addresses");
        }
    }
    const auto prepared = PrepareToSend(environment, request.wait, kScanWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    // The names refer into `prepared`, which must stay alive while they are used. They bind by
    // position, so they have to follow the order of the members of Preparation.
    const auto& [wait, host] = std::get<Preparation>(prepared);
    // This has no effect when an interface was named, as the list of reasons is then empty.
    if (const auto reasons = CannotBroadcast(host); !reasons.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, reasons);
    }
    adopt.host = host;
    adopt.interfaceName = request.interfaceName;
    adopt.persistent = request.persistent;
    adopt.dryRun = request.dryRun;
    adopt.probe = !request.noProbe;

    operations::AdoptSettings settings;
    settings.channel = environment.channel;
    settings.registers = RegistersOf(environment);
    // --wait sets only how long the scans listen; the window for the set commands is fixed. With
    // --wait 500, scans listen for 500 ms and a set command still has 4000 ms.
    settings.scanWait = wait;
    settings.setWait = kSetWait;
    settings.parallelSets = environment.parallelSets;
    settings.openLinkProbes = environment.openLinkProbes;
    settings.openPathByMac = environment.openPathByMac;
    settings.addressesKnownToHost = environment.addressesKnownToHost;
    settings.steering = SteeringOf(environment);
    const operations::AdoptResult result = operations::Adopt(adopt, settings);

    using Refusal = operations::AdoptResult::Refusal;
    // The first scan's warnings are given even if the run is refused further on, as they may
    // explain the refusal. A scan that was not sent is left out, because its reasons are the
    // refusal's own message below.
    if (result.before && result.refusal != Refusal::ScanNotSent) {
        reporter.Warn(Worded(*result.before, host, wait).result.warnings);
    }
    // Each refusal returns here, so the code after the switch handles only a run that went
    // through. Adopt must have filled the field that goes with the refusal, since it is read
    // without a check: `planError` for the first two cases, `before` for a scan not sent.
    switch (result.refusal) {
        case Refusal::OutOfScope:
        case Refusal::NoPlan:
            return reporter.Refuse(ExitStatus::BadInput, RefusalText(*result.planError, host.interfaces));
        case Refusal::NoLinkProbe:
            return reporter.Refuse(ExitStatus::SystemError,
                                   ProbeFailureText(result.probeFailure, host.interfaces));
        case Refusal::ScanNotSent:
            return reporter.Refuse(ExitStatus::SystemError,
                                   Worded(*result.before, host, wait).notSent);
        case Refusal::ScanStopped:
            return reporter.Refuse(ExitStatus::Interrupted, "stopped during the scan; no camera was changed");
        case Refusal::ScanIncomplete:
            return reporter.Refuse(ExitStatus::SystemError,
                                   "the list of cameras is incomplete; no camera was changed");
        case Refusal::ProbeStopped:
            return reporter.Refuse(ExitStatus::Interrupted,
                                   "stopped during the ARP probe; no camera was changed");
        case Refusal::ProbeFailed:
            return reporter.Refuse(ExitStatus::SystemError,
                                   "the ARP probe failed: " + result.probeStatus.Text() +
                                       "; no camera was changed");
        case Refusal::InUseCheckStopped:
            return reporter.Refuse(ExitStatus::Interrupted,
                                   "stopped while asking the cameras whether they are in use; no "
                                   "camera was changed");
        case Refusal::None: break;
    }

    // Only outcomes with a persistent store are looked at, since storing is the step that takes
    // control of a camera.
    for (const operations::AdoptOutcome& outcome : result.outcomes) {
        if (outcome.persistent) {
            WarnIfNotReleased(*outcome.persistent, reporter);
        }
    }
    std::vector<std::string> warnings = CommandWarnings(result.notSent, host.interfaces);
    bool checkFailed = false;
    // `after` is empty when no second scan was made, and `checkFailed` then stays false: a check
    // that was not attempted is not a system error.
    if (result.after) {
        const Discovery after = Worded(*result.after, host, wait);
        for (const std::string& reason : after.notSent) {
            warnings.push_back("no scan checks the new addresses: " + reason);
        }
        warnings.insert(warnings.end(), after.result.warnings.begin(), after.result.warnings.end());
        // Either failure leaves the new addresses unconfirmed: the scan did not go out, or
        // receiving broke off early. Mere warnings, such as an interface passed over, do not
        // change the exit status.
        checkFailed = !after.notSent.empty() || !after.receiveStatus;
    }
    reporter.Warn(warnings);
    // Both forms are built on each run, and the reporter writes the one asked for. The warnings go
    // first, so they stand before the result they qualify.
    reporter.Write(AdoptText(result), AdoptJson(result));
    return ExitStatusOf(result, checkFailed);
}

}  // namespace cli

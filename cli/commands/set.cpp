/*
 * Gives one camera, or each camera of a CSV file, a static address and reports what became of it.
 * Both kinds of input become the same list of planned cameras, so everything after the input
 * checks runs alike for one or many. The new addresses are checked before sending, and any refusal
 * there stops the whole batch with nothing sent. The commands then go out in parallel, and a
 * second check afterwards turns each sending outcome into a final one. Text, JSON and exit status
 * are all drawn from these final outcomes.
 */
#include "cli/commands/set.h"

#include "cli/address_check_words.h"
#include "cli/batch_input.h"
#include "cli/command_options.h"
#include "cli/operation_words.h"
#include "cli/preparation.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/validation.h"
#include "cli/value_text.h"
#include "gvcp/static_address.h"
#include "operations/address_check.h"
#include "operations/addressing.h"
#include "operations/scan.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>

namespace cli {
namespace {

using nlohmann::json;

// Gathered in RunCommand and complete before it is rendered, as the text and the JSON both read
// it.
struct SetResult {
    std::vector<operations::CheckedSet> cameras;  // in the order given
    bool batch = false;
    bool interrupted = false;  // Ctrl+C stopped the batch before some cameras
    bool probed = false;       // the new addresses were asked about by ARP first
    // The wait for each camera's answer, not the one used by the discoveries that check the
    // addresses.
    std::chrono::milliseconds wait{0};
    std::vector<std::string> warnings;
};

using Kind = operations::CheckedSet::Kind;

// "2 done, 1 not seen, 0 refused, ...": the kinds every summary names, then the others where
// there are any.
std::string Summary(const SetResult& result, std::size_t shared) {
    // Indexing the map creates a missing kind with count 0, so kinds that no camera had can be
    // printed without a test.
    std::map<Kind, std::size_t> counts;
    for (const operations::CheckedSet& camera : result.cameras) {
        // Every kind that IsDone accepts is counted as Done here; SetJson keeps the kinds apart.
        ++counts[camera.IsDone() ? Kind::Done : camera.kind];
    }
    // Gives a fragment with its own trailing comma, or nothing for a count of 0, so the sentence
    // stays whole when a fragment is missing.
    const auto some = [&counts](Kind kind, const std::string& words) {
        return counts[kind] > 0 ? std::to_string(counts[kind]) + " " + words + ", " : std::string();
    };
    // For three cameras, two done and one silent, this starts "2 done, 0 refused, 1 without
    // answer, 0 not sent, of ". The number that may share a MAC is a separate remark, because
    // those cameras are already counted under their kinds.
    return (result.interrupted ? "stopped by Ctrl+C: " : "") + std::to_string(counts[Kind::Done]) +
           " done, " + some(Kind::NotSeen, "not seen at the new address") +
           some(Kind::Shares, "sharing the new address") + std::to_string(counts[Kind::Refused]) +
           " refused, " + std::to_string(counts[Kind::NoAnswer]) + " without answer, " +
           std::to_string(counts[Kind::NotSent]) + " not sent, " +
           some(Kind::Unchecked, "not checked") + "of " + Cameras(result.cameras.size()) +
           (shared > 0 ? "; " + std::to_string(shared) + " may share a MAC with another device"
                       : "") +
           "\n";
}

// Writes one line for each camera and counts on the way those that may share a MAC, which Summary
// needs as `shared`.
std::string SetText(const SetResult& result) {
    std::string text;
    std::size_t shared = 0;
    for (const operations::CheckedSet& camera : result.cameras) {
        std::string line =
            camera.sent.line > 0 ? "line " + std::to_string(camera.sent.line) + ": " : "";
        line += MacText(camera.sent.assignment.mac) + ": " + CheckedSetText(camera, result.wait);
        // Names every interface and sender that acknowledged, so the person can find the second
        // device.
        if (camera.sent.MayShareMac()) {
            ++shared;
            std::string sources;
            for (const operations::AckSource& source : camera.sent.acknowledgedBy) {
                sources += (sources.empty() ? "" : ", ") + AckSourceName(source) + " from " +
                           Dotted(source.sender);
            }
            line += "; two devices may share this MAC: acknowledged on " + sources;
        }
        text += line + "\n";
    }
    // Depends on --from being used, not on the number of cameras: a file with one camera gets a
    // summary too.
    if (result.batch) {
        text += Summary(result, shared);
    }
    return text;
}

std::string SetJson(const SetResult& result) {
    json cameras = json::array();
    // Listing the names with 0 keeps every key in the document when no camera had that outcome.
    // They must match what CheckedOutcomeName returns, or the count below would go to a new key
    // beside the zero.
    std::map<std::string, std::size_t> summary{
        {"done", 0},     {"done_no_acknowledge", 0}, {"not_seen", 0}, {"shares_address", 0},
        {"refused", 0},  {"no_answer", 0},           {"not_sent", 0}, {"unchecked", 0}};
    for (const operations::CheckedSet& camera : result.cameras) {
        json entry = AssignmentJson(camera.sent.assignment);
        entry["outcome"] = CheckedOutcomeName(camera.kind);
        ++summary[CheckedOutcomeName(camera.kind)];
        // The "line", "status" and "error" keys are present only where they apply, so a reader of
        // the document must allow for their absence.
        if (camera.sent.line > 0) {
            entry["line"] = camera.sent.line;
        }
        // Taken from the sending, while "outcome" comes from the check afterwards. The two can
        // differ: a camera may have acknowledged and yet not be seen at its new address.
        entry["acknowledged"] = camera.sent.kind == operations::SetOutcome::Kind::Done;
        if (camera.kind == Kind::Refused) {
            entry["status"] = StatusJson(camera.sent.status);
        }
        if (camera.kind == Kind::NotSent) {
            entry["error"] = NotSentText(camera.sent);
        }
        entry["seen_at"] = SeenAtJson(camera);
        entry["shares_with"] = SharesWithJson(camera);
        json acknowledgedBy = json::array();
        for (const operations::AckSource& source : camera.sent.acknowledgedBy) {
            acknowledgedBy.push_back(
                json{{"interface", AckSourceName(source)}, {"sender", Dotted(source.sender)}});
        }
        entry["acknowledged_by"] = acknowledgedBy;
        entry["may_share_mac"] = camera.sent.MayShareMac();
        cameras.push_back(entry);
    }
    return operations::Document(json{{"cameras", cameras},
                         {"summary", summary},
                         {"interrupted", result.interrupted},
                         {"probed", result.probed},
                         {"wait_ms", result.wait.count()},
                         {"warnings", result.warnings}});
}

// Why the discovery before sending, or its probes, leave nothing to be sent: reported, and the
// status returned; none when the cameras may be sent their addresses.
std::optional<ExitStatus> RefuseBeforeSending(const operations::CheckBeforeSending& check,
                                              const operations::Host& host,
                                              std::chrono::milliseconds wait,
                                              const std::string& path, Reporter& reporter) {
    // Tested first, so that a person who pressed Ctrl+C is told of the stop and not of a failure
    // found in the unfinished check.
    if (check.stopped) {
        return reporter.Refuse(ExitStatus::Interrupted,
                               "stopped by Ctrl+C while checking the new addresses; nothing was "
                               "sent");
    }
    // Worded with the wait of the checking discovery; only the reasons for not sending are used
    // from it.
    const Discovery worded = Worded(check.before, host, wait);
    if (!worded.notSent.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, worded.notSent);
    }
    if (!check.before.receiveStatus) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "the discovery that checks the new addresses failed: " +
                                   check.before.receiveStatus.Text() + "; nothing was sent");
    }
    // A probe that failed ends the command, whereas probing that was not done at all only gives a
    // warning in RunCommand.
    if (!check.probeStatus) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "the ARP probe of the new addresses failed: " +
                                   check.probeStatus.Text() + "; nothing was sent");
    }
    // Comes last because refusals count only once the discovery and the probes have succeeded. A
    // single refused address holds back all the cameras, which leaves no batch half sent for this
    // reason.
    if (!check.refusals.empty()) {
        return reporter.Refuse(ExitStatus::NotDone, AddressRefusalMessages(check.refusals, path));
    }
    return std::nullopt;
}

}  // namespace

// No positional is marked as required, since --from takes their place; RunCommand checks which
// combination was given.
CLI::App* DeclareCommand(CLI::App& app, SetRequest& set) {
    CLI::App* setCommand = app.add_subcommand(
        "set", "Give the camera with MAC a static IPv4 address, mask and gateway (broadcast, so "
               "it is reached whatever address it has), or every camera of a CSV file.");
    AddText(*setCommand, "MAC", set.mac,
            "Twelve hexadecimal digits, bare or in pairs between ':' or '-'.", "");
    AddText(*setCommand, "IP", set.ip, "The camera's new address.", "");
    AddText(*setCommand, "MASK", set.mask, "Its subnet mask.", "");
    AddText(*setCommand, "--gateway", set.gateway,
            "Its default gateway, inside its subnet (default 0.0.0.0: none).", "GW");
    AddText(*setCommand, "--from", set.fromFile,
            "One camera a line after a header line naming the columns mac, ip, mask and gateway "
            "(in any order; gateway may be left out). The whole file is checked before anything "
            "is sent; - reads standard input.",
            "FILE.csv");
    AddText(*setCommand, "--interface", set.interfaceName,
            "Broadcast out of this interface only.", "NAME");
    AddText(*setCommand, "--wait", set.wait,
            "Wait this long for each camera's answer (default 4000).", "MS");
    setCommand->add_flag("--json", set.json, "One JSON document on standard output.");
    return setCommand;
}

ExitStatus RunCommand(const SetRequest& request, const Environment& environment,
                      Reporter& reporter) {
    // One positional is enough to clash with --from. The next test needs all three, so a MAC with
    // an IP but no MASK is refused there.
    const bool anyPositional = request.mac || request.ip || request.mask;
    if (request.fromFile && (anyPositional || request.gateway)) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "give MAC IP MASK [--gateway GW] or --from FILE, not both");
    }
    if (!request.fromFile && !(request.mac && request.ip && request.mask)) {
        return reporter.Refuse(ExitStatus::BadInput, "set needs MAC IP MASK, or --from FILE");
    }

    std::vector<operations::PlannedCamera> cameras;
    if (request.fromFile) {
        // Not const, so that the list of cameras can be moved out of it below.
        auto read = ReadBatch(*request.fromFile, environment, reporter);
        if (const auto* refused = std::get_if<ExitStatus>(&read)) {
            return *refused;
        }
        cameras = std::move(std::get<std::vector<operations::PlannedCamera>>(read));
    } else {
        // A view of the request's own string, with no copy made; a gateway not given stays
        // distinct from any text that was given.
        const std::optional<std::string_view> gateway =
            request.gateway ? std::optional<std::string_view>(*request.gateway) : std::nullopt;
        const auto checked = CheckAssignment(*request.mac, *request.ip, *request.mask, gateway);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        // The 0 is the line number, which SetText and SetJson take to mean that no file was read.
        cameras.push_back(operations::PlannedCamera{0, std::get<operations::Assignment>(checked)});
    }
    const auto prepared = PrepareToSend(environment, request.wait, kSetWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    // These refer into `prepared`, which must live until the end of the function.
    const auto& [wait, host] = std::get<Preparation>(prepared);
    if (const auto reasons = CannotBroadcast(host); !reasons.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, reasons);
    }
    // Needs only the plan and the host, so it runs before the checks that use the network.
    if (const auto refused =
            RefuseHostAddresses(cameras, request.fromFile.value_or(""), host, reporter)) {
        return *refused;
    }

    // The same settings serve the check before sending and the one after it. Their scan wait comes
    // from the environment, so --wait does not change how long these discoveries listen.
    operations::AddressCheckSettings checks;
    checks.channel = environment.channel;
    checks.scanWait = environment.checkScanWait;
    checks.openLinkProbes = environment.openLinkProbes;
    checks.stopRequested = environment.stopRequested;
    const operations::CheckBeforeSending before =
        operations::CheckAddressesBeforeSending(cameras, host, checks);
    if (const auto refused =
            RefuseBeforeSending(before, host, checks.scanWait, request.fromFile.value_or(""),
                                reporter)) {
        return *refused;
    }

    SetResult result;
    result.batch = request.fromFile.has_value();
    result.wait = wait;
    result.probed = before.probed;
    // Going on without the ARP probe is allowed, but the person is told, and "probed" in the JSON
    // says the same.
    if (!before.probed) {
        result.warnings.push_back(NotProbedWarning(before.notProbed, host.interfaces));
    }
    // Every acknowledge is awaited: a second one, from another interface or sender, is the only
    // sign that another device answers to the same MAC.
    std::vector<operations::CommandCopyNotSent> notSent;
    // The number of sets run at once is capped by the number of cameras: a limit of 8 with 3
    // cameras gives 3. `notSent` is filled by this call, so it can be turned into warnings only
    // afterwards.
    const std::vector<operations::SetOutcome> sent = operations::AddressAll(
        cameras, SettingsFor(environment, result.wait, host.only),
        std::min(environment.parallelSets, cameras.size()), notSent, host.interfaces,
        gvcp::Collect::All, environment.progress);
    const std::vector<std::string> copies = CommandWarnings(notSent, host.interfaces);
    result.warnings.insert(result.warnings.end(), copies.begin(), copies.end());
    // One discovery for the whole batch says what became of each camera.
    result.cameras = operations::CheckAddressesAfterSending(sent, host, checks).cameras;
    // Asks whether any camera meets a condition; it refers to `result`, so it sees the cameras as
    // they are at the time of the call.
    const auto any = [&result](const auto& holds) {
        return std::any_of(result.cameras.begin(), result.cameras.end(), holds);
    };
    // The callback may be unset, so it is tested before it is called.
    const bool stopAsked = environment.stopRequested && environment.stopRequested();
    // A camera left unchecked counts as an interruption only if a stop was asked for; without one
    // it merely keeps the result from being Done.
    result.interrupted = any([stopAsked](const operations::CheckedSet& camera) {
        return camera.sent.stopped || (stopAsked && camera.kind == Kind::Unchecked);
    });

    reporter.Warn(result.warnings);
    reporter.Write(SetText(result), SetJson(result));
    // The result is already written, so these tests only choose the status. An interruption
    // outranks a camera that could not be sent its command, and that outranks the other outcomes.
    if (result.interrupted) {
        return ExitStatus::Interrupted;
    }
    if (any([](const operations::CheckedSet& camera) { return camera.kind == Kind::NotSent; })) {
        return ExitStatus::SystemError;
    }
    // The test for an empty list is needed because `any` finds nothing in one, which would
    // otherwise read as success. A camera that may share its MAC also prevents Done, even if it is
    // at its new address, since another device may have taken the same command.
    const bool allDone = !result.cameras.empty() &&
                         !any([](const operations::CheckedSet& camera) {
                             return !camera.IsDone() || camera.sent.MayShareMac();
                         });
    return allDone ? ExitStatus::Done : ExitStatus::NotDone;
}

}  // namespace cli

#include "cli/commands/set.h"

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
#include "operations/addressing.h"
#include "operations/scan.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace cli {
namespace {

using nlohmann::json;

struct SetResult {
    std::vector<operations::SetOutcome> cameras;  // in the order given
    bool batch = false;
    bool interrupted = false;  // Ctrl+C stopped the batch before some cameras
    std::chrono::milliseconds wait{0};
    std::vector<std::string> warnings;
};

std::string SetText(const SetResult& result) {
    std::string text;
    std::size_t counts[4] = {};
    std::size_t shared = 0;
    for (const operations::SetOutcome& camera : result.cameras) {
        ++counts[static_cast<int>(camera.kind)];
        std::string line = camera.line > 0 ? "line " + std::to_string(camera.line) + ": " : "";
        line += MacText(camera.assignment.mac) + ": ";
        switch (camera.kind) {
            case operations::SetOutcome::Kind::Done:
                line += "done, now " + AssignmentText(camera.assignment);
                break;
            case operations::SetOutcome::Kind::Refused:
                line += "refused " + AssignmentText(camera.assignment) + ", status " +
                        StatusText(camera.status);
                break;
            case operations::SetOutcome::Kind::NoAnswer:
                line += "no answer within " + std::to_string(result.wait.count()) + " ms";
                break;
            case operations::SetOutcome::Kind::NotSent:
                line += "not sent: " + NotSentText(camera);
                break;
        }
        if (camera.MayShareMac()) {
            ++shared;
            std::string sources;
            for (const operations::AckSource& source : camera.acknowledgedBy) {
                sources += (sources.empty() ? "" : ", ") + AckSourceName(source) + " from " +
                           Dotted(source.sender);
            }
            line += "; two devices may share this MAC: acknowledged on " + sources;
        }
        text += line + "\n";
    }
    if (result.batch) {
        text += (result.interrupted ? "stopped by Ctrl+C: " : "") + std::to_string(counts[0]) +
                " done, " + std::to_string(counts[1]) + " refused, " +
                std::to_string(counts[2]) + " without answer, " + std::to_string(counts[3]) +
                " not sent, of " + Cameras(result.cameras.size()) +
                (shared > 0 ? "; " + std::to_string(shared) + " may share a MAC with another device"
                            : "") +
                "\n";
    }
    return text;
}

std::string SetJson(const SetResult& result) {
    json cameras = json::array();
    std::map<std::string, std::size_t> summary{
        {"done", 0}, {"refused", 0}, {"no_answer", 0}, {"not_sent", 0}};
    for (const operations::SetOutcome& camera : result.cameras) {
        json entry = AssignmentJson(camera.assignment);
        entry["outcome"] = OutcomeName(camera.kind);
        ++summary[OutcomeName(camera.kind)];
        if (camera.line > 0) {
            entry["line"] = camera.line;
        }
        if (camera.kind == operations::SetOutcome::Kind::Refused) {
            entry["status"] = StatusJson(camera.status);
        }
        if (camera.kind == operations::SetOutcome::Kind::NotSent) {
            entry["error"] = NotSentText(camera);
        }
        json acknowledgedBy = json::array();
        for (const operations::AckSource& source : camera.acknowledgedBy) {
            acknowledgedBy.push_back(
                json{{"interface", AckSourceName(source)}, {"sender", Dotted(source.sender)}});
        }
        entry["acknowledged_by"] = acknowledgedBy;
        entry["may_share_mac"] = camera.MayShareMac();
        cameras.push_back(entry);
    }
    return operations::Document(json{{"cameras", cameras},
                         {"summary", summary},
                         {"interrupted", result.interrupted},
                         {"wait_ms", result.wait.count()},
                         {"warnings", result.warnings}});
}

}  // namespace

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
        auto read = ReadBatch(*request.fromFile, environment, reporter);
        if (const auto* refused = std::get_if<ExitStatus>(&read)) {
            return *refused;
        }
        cameras = std::move(std::get<std::vector<operations::PlannedCamera>>(read));
    } else {
        const std::optional<std::string_view> gateway =
            request.gateway ? std::optional<std::string_view>(*request.gateway) : std::nullopt;
        const auto checked = CheckAssignment(*request.mac, *request.ip, *request.mask, gateway);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        cameras.push_back(operations::PlannedCamera{0, std::get<operations::Assignment>(checked)});
    }
    const auto prepared = PrepareToSend(environment, request.wait, kSetWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    const auto& [wait, host] = std::get<Preparation>(prepared);
    if (const auto reasons = CannotBroadcast(host); !reasons.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, reasons);
    }
    if (const auto refused =
            RefuseHostAddresses(cameras, request.fromFile.value_or(""), host, reporter)) {
        return *refused;
    }

    SetResult result;
    result.batch = request.fromFile.has_value();
    result.wait = wait;
    // Every acknowledge is awaited: a second one, from another interface or sender, is the only
    // sign that another device answers to the same MAC.
    std::vector<operations::CommandCopyNotSent> notSent;
    result.cameras = operations::AddressAll(
        cameras, SettingsFor(environment, result.wait, host.only),
        std::min(environment.parallelSets, cameras.size()), notSent, host.interfaces,
        gvcp::Collect::All, environment.progress);
    result.warnings = CommandWarnings(notSent, host.interfaces);
    const auto any = [&result](const auto& holds) {
        return std::any_of(result.cameras.begin(), result.cameras.end(), holds);
    };
    const auto anyKind = [&any](operations::SetOutcome::Kind kind) {
        return any([kind](const operations::SetOutcome& camera) { return camera.kind == kind; });
    };
    result.interrupted = any([](const operations::SetOutcome& camera) { return camera.stopped; });

    reporter.Warn(result.warnings);
    reporter.Write(SetText(result), SetJson(result));
    if (result.interrupted) {
        return ExitStatus::Interrupted;
    }
    if (anyKind(operations::SetOutcome::Kind::NotSent)) {
        return ExitStatus::SystemError;
    }
    const bool shared = any([](const operations::SetOutcome& camera) { return camera.MayShareMac(); });
    return anyKind(operations::SetOutcome::Kind::Done) && !anyKind(operations::SetOutcome::Kind::Refused) &&
                   !anyKind(operations::SetOutcome::Kind::NoAnswer) && !shared
               ? ExitStatus::Done
               : ExitStatus::NotDone;
}

}  // namespace cli

#include "cli/commands/set.h"

#include "cli/batch_input.h"
#include "cli/command_options.h"
#include "cli/operation_words.h"
#include "cli/preparation.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/validation.h"
#include "gvcp/static_address.h"
#include "operations/addressing.h"
#include "operations/scan.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace cli {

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

/*
 * Broadcasts one reset to the camera with a given MAC and ends without waiting for an answer. The
 * MAC, the host and its ability to broadcast are checked in that order, and a failure in any of
 * them ends the command before the channel is made. Success therefore means that the command was
 * sent, not that the camera has restarted.
 */
#include "cli/commands/reset.h"

#include "cli/command_options.h"
#include "cli/operation_words.h"
#include "cli/preparation.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/validation.h"
#include "cli/value_text.h"
#include "operations/addressing.h"
#include "operations/reset.h"
#include "operations/scan.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace cli {
namespace {

using nlohmann::json;

// Made only once the checks have passed, and rendered only after a successful send, which is why
// it holds no outcome.
struct ResetResult {
    gvcp::MacAddress mac;
    std::vector<std::string> warnings;
};

std::string ResetText(const ResetResult& result) {
    return MacText(result.mac) +
           ": reset sent (address 0.0.0.0); the camera restarts its own IP configuration, and no "
           "answer is awaited\n";
}

std::string ResetJson(const ResetResult& result) {
    return operations::Document(json{{"mac", MacText(result.mac)},
                         {"outcome", "sent"},
                         {"answer_awaited", false},
                         {"warnings", result.warnings}});
}

}  // namespace

CLI::App* DeclareCommand(CLI::App& app, ResetRequest& reset) {
    CLI::App* resetCommand = app.add_subcommand(
        "reset", "Send the camera with MAC the static address 0.0.0.0, which makes it restart "
                 "its own IP configuration; no answer is awaited.");
    resetCommand->add_option("MAC", reset.mac, "Twelve hexadecimal digits, bare or in pairs.")
        ->required();
    AddText(*resetCommand, "--interface", reset.interfaceName,
            "Broadcast out of this interface only.", "NAME");
    resetCommand->add_flag("--json", reset.json, "One JSON document on standard output.");
    return resetCommand;
}

ExitStatus RunCommand(const ResetRequest& request, const Environment& environment,
                      Reporter& reporter) {
    const auto mac = CheckMac(request.mac);
    if (const auto* refusal = RefusalOf(mac)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    const auto read = ReadHost(environment, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&read)) {
        return *refused;
    }
    const operations::Host& host = std::get<operations::Host>(read);
    // An empty list of reasons means that the host can broadcast; otherwise all the reasons are
    // reported at once.
    if (const auto reasons = CannotBroadcast(host); !reasons.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, reasons);
    }

    ResetResult result{std::get<gvcp::MacAddress>(mac), {}};
    gvcp::CommandChannel channel(SettingsFor(environment, kSetWait, host.only));
    const operations::ResetSent sent = operations::SendReset(channel, result.mac);
    // A bad status ends the command with no result written. Copies that could not be sent while
    // the status is good only become warnings, and the exit status stays Done.
    if (!sent.status) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "cannot send the reset: " + sent.status.Text());
    }
    // Filled in before the result is rendered, since ResetJson puts the warnings in the document
    // as well.
    result.warnings = CopyWarnings(sent.copiesNotSent, "the reset", host.interfaces);
    reporter.Warn(result.warnings);
    reporter.Write(ResetText(result), ResetJson(result));
    return ExitStatus::Done;
}

}  // namespace cli

#include "cli/commands/scan.h"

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

CLI::App* DeclareCommand(CLI::App& app, ScanRequest& scan) {
    CLI::App* scanCommand = app.add_subcommand(
        "scan", "Broadcast one discovery out of every interface (or one, or to one address) and "
                "list every camera that answers.");
    AddText(*scanCommand, "--interface", scan.interfaceName,
            "Broadcast out of this interface only.", "NAME");
    AddText(*scanCommand, "--unicast", scan.unicast, "Ask only the camera at this address.",
            "ADDRESS");
    AddText(*scanCommand, "--wait", scan.wait,
            "Listen this long for answers (default 1000).", "MS");
    scanCommand->add_flag("--json", scan.json, "One JSON document on standard output.");
    return scanCommand;
}

ExitStatus RunCommand(const ScanRequest& request, const Environment& environment,
                      Reporter& reporter) {
    // Every value is checked before anything is sent, in the order of the usage line.
    if (request.interfaceName && request.unicast) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "--unicast asks one address, --interface broadcasts: give one");
    }
    std::optional<platform::Ipv4Value> target;
    if (request.unicast) {
        const auto checked = CheckUnicastTarget(*request.unicast);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        target = std::get<platform::Ipv4Value>(checked);
    }
    const auto prepared = PrepareToSend(environment, request.wait, kScanWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    const auto& [wait, host] = std::get<Preparation>(prepared);

    const Discovery discovery = Discover(environment, host, wait, target);
    if (!discovery.notSent.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, discovery.notSent);
    }
    ScanResult result = discovery.result;
    if (discovery.stopped) {
        result.warnings.push_back("stopped before the wait of " + std::to_string(wait.count()) +
                                  " ms ended: cameras may be missing");
    }
    reporter.Warn(result.warnings);
    reporter.Write(ScanText(result), ScanJson(result));
    if (discovery.stopped) {
        return ExitStatus::Interrupted;
    }
    if (!discovery.receiveStatus) {
        return ExitStatus::SystemError;
    }
    return result.cameras.empty() ? ExitStatus::NotDone : ExitStatus::Done;
}

}  // namespace cli

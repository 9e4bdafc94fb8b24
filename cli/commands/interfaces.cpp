#include "cli/commands/interfaces.h"

#include "cli/preparation.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace cli {

CLI::App* DeclareCommand(CLI::App& app, InterfacesRequest& interfaces) {
    CLI::App* interfacesCommand =
        app.add_subcommand("interfaces", "List the host's IPv4 interfaces.");
    interfacesCommand->add_flag("--json", interfaces.json, "One JSON document on standard output.");
    return interfacesCommand;
}

ExitStatus RunCommand(const InterfacesRequest&, const Environment& environment,
                      Reporter& reporter) {
    const auto host = ReadHost(environment, std::nullopt, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&host)) {
        return *refused;
    }
    InterfacesResult result{std::get<operations::Host>(host).interfaces};
    std::stable_sort(result.interfaces.begin(), result.interfaces.end(),
                     [](const auto& a, const auto& b) { return a.index < b.index; });
    reporter.Write(InterfacesText(result), InterfacesJson(result));
    return ExitStatus::Done;
}

}  // namespace cli

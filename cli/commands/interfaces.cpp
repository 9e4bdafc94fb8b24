/*
 * Shows the host's IPv4 interfaces, both as a text table and as one JSON document. The host is
 * read once and its interfaces are sorted into a single result, from which both forms are made, so
 * they agree in content and order. Both forms then go to the reporter together. If the host cannot
 * be read, the command ends before any result exists.
 */
#include "cli/commands/interfaces.h"

#include "cli/interface_states.h"
#include "cli/preparation.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/value_text.h"
#include "hostnet/subnet.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace cli {
namespace {

using nlohmann::json;

struct InterfacesResult {
    std::vector<platform::Ipv4Interface> interfaces;
};

std::string InterfacesText(const InterfacesResult& result) {
    Table table({"NAME", "INDEX", "ADDRESS", "MASK", "STATE", "BROADCAST"});
    for (const platform::Ipv4Interface& entry : result.interfaces) {
        table.Add({entry.name, std::to_string(entry.index), Dotted(entry.address),
                   Dotted(entry.mask), InterfaceStateText(entry), entry.broadcast ? "yes" : "no"});
    }
    return table.Text();
}

std::string InterfacesJson(const InterfacesResult& result) {
    json interfaces = json::array();
    for (const platform::Ipv4Interface& entry : result.interfaces) {
        // PrefixLength may give no value; the key is then written as null, so every entry carries
        // the same nine keys.
        const auto prefix = hostnet::PrefixLength(entry.mask);
        interfaces.push_back(json{{"name", entry.name},
                                  {"index", entry.index},
                                  {"address", Dotted(entry.address)},
                                  {"mask", Dotted(entry.mask)},
                                  {"prefix_length", prefix ? json(*prefix) : json(nullptr)},
                                  {"up", entry.up},
                                  {"carrier", entry.carrier},
                                  {"loopback", entry.loopback},
                                  {"broadcast", entry.broadcast}});
    }
    return operations::Document(json{{"interfaces", interfaces}});
}

}  // namespace

CLI::App* DeclareCommand(CLI::App& app, InterfacesRequest& interfaces) {
    CLI::App* interfacesCommand =
        app.add_subcommand("interfaces", "List the host's IPv4 interfaces.");
    interfacesCommand->add_flag("--json", interfaces.json, "One JSON document on standard output.");
    return interfacesCommand;
}

ExitStatus RunCommand(const InterfacesRequest&, const Environment& environment,
                      Reporter& reporter) {
    const auto host = ReadHost(environment, std::nullopt, reporter);
    // ReadHost gives either the host or the status to end with, and that status is passed on
    // unchanged.
    if (const auto* refused = std::get_if<ExitStatus>(&host)) {
        return *refused;
    }
    InterfacesResult result{std::get<operations::Host>(host).interfaces};
    // A stable sort keeps entries with equal indexes in the order the host gave them: indexes 3,
    // 2, 2 become 2, 2, 3 with the two 2s unswapped.
    std::stable_sort(result.interfaces.begin(), result.interfaces.end(),
                     [](const auto& a, const auto& b) { return a.index < b.index; });
    reporter.Write(InterfacesText(result), InterfacesJson(result));
    // An empty list also ends here, so a host without interfaces still counts as Done.
    return ExitStatus::Done;
}

}  // namespace cli

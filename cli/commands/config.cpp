/*
 * Stores how one camera gets its address from its next start on, and reports the outcome as text
 * and as JSON. DeclareCommand binds the options to a ConfigRequest and refuses wrong combinations
 * of TARGET, --persistent and --from while parsing. RunCommand then checks the mode and the
 * values, reaches the camera, stores the configuration and fills one ConfigResult, from which both
 * renderings are made. Bad input is refused before the camera is reached. A request with a file
 * goes to RunConfigBatch, which calls RunCommand again for single cameras with the file name
 * cleared.
 */
#include "cli/commands/config.h"

#include "cli/address_check_words.h"
#include "cli/camera_reach_words.h"
#include "cli/command_options.h"
#include "cli/commands/config_batch.h"
#include "cli/operation_words.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/validation.h"
#include "cli/value_text.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace cli {
namespace {

using nlohmann::json;

// Worded to fit both endings of ConfigText: after "stored" when the work is done, and before
// UnfinishedText when it is not.
std::string ModeText(const gvcp::IpConfigurationRequest& request) {
    switch (request.mode) {
        case gvcp::IpMode::Persistent:
            return "persistent IP " + Dotted(request.ip) + " mask " + Dotted(request.mask) +
                   " gateway " + Dotted(request.gateway);
        case gvcp::IpMode::Dhcp: return "DHCP (link-local as fallback)";
        case gvcp::IpMode::LinkLocalOnly: return "link-local only";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new mode is not handled.
    return {};
}

// Gives one line, or two when an address was set first; each ends in a newline.
std::string ConfigText(const ConfigResult& result) {
    std::string text;
    // Told whatever became of the store after it: the camera already has this new address, even if
    // the persistent configuration was not written.
    if (result.setFirst) {
        const operations::Assignment& assignment = result.setFirst->sent.assignment;
        text += MacText(assignment.mac) + ": set first" +
                (result.setFirst->kind == operations::CheckedSet::Kind::DoneWithoutAck
                     ? " (no acknowledge)"
                     : "") +
                ", now " + AssignmentText(assignment) + "\n";
    }
    text += CameraText(result.camera) + ": ";
    if (result.outcome.Done()) {
        return text + "stored " + ModeText(result.request) +
               ", read back; the camera uses it from its next start\n";
    }
    // Names the register an unfinished store is about. Only the address piece carries its value;
    // the default covers the configuration register and whatever else is not listed.
    const auto piece = [&result](gvcp::RegisterAddress address) {
        using namespace gvcp::bootstrap;
        switch (address) {
            case kPersistentIpAddress: return PieceName{"persistent IP " + Dotted(result.request.ip)};
            case kPersistentSubnetMask: return PieceName{"mask"};
            case kPersistentDefaultGateway: return PieceName{"gateway"};
            default: return PieceName{"the configuration bits", true};
        }
    };
    return text + ModeText(result.request) + " " + UnfinishedText(result.outcome, piece) + "\n";
}

// The mode as a fixed word for the JSON document, kept apart from the prose of ModeText. The
// return after the switch keeps the pointer non-null, which the JSON string built from it needs.
const char* ModeName(gvcp::IpMode mode) {
    switch (mode) {
        case gvcp::IpMode::Persistent: return "persistent";
        case gvcp::IpMode::Dhcp: return "dhcp";
        case gvcp::IpMode::LinkLocalOnly: return "link_local_only";
    }
    return "persistent";
}

}  // namespace

std::string ConfigJson(const ConfigResult& result) {
    json document = SettingJson(result.camera, result.outcome);
    document["mode"] = ModeName(result.request.mode);
    // The "persistent" key is left out for the other modes, whose addresses in the request were
    // never filled in.
    if (result.request.mode == gvcp::IpMode::Persistent) {
        document["persistent"] = json{{"ip", Dotted(result.request.ip)},
                                      {"mask", Dotted(result.request.mask)},
                                      {"gateway", Dotted(result.request.gateway)}};
    }
    // Unlike "persistent", this key is in each document: null when no address was set first,
    // otherwise the assignment with its outcome and where the camera was seen.
    document["set_first"] = nullptr;
    if (result.setFirst) {
        document["set_first"] = AssignmentJson(result.setFirst->sent.assignment);
        document["set_first"]["outcome"] = CheckedOutcomeName(result.setFirst->kind);
        document["set_first"]["seen_at"] = SeenAtJson(*result.setFirst);
    }
    return operations::Document(document);
}

namespace {


// --persistent takes IP MASK, or nothing with --from; TARGET is given unless --from is. A
// --persistent without values leaves one empty value behind, which is dropped here.
std::optional<std::string> ConfigShapeRefusal(ConfigRequest& config, bool targetGiven,
                                              bool persistentGiven) {
    // Must come before the size checks. Left in, the empty value would make the size 1, and
    // --persistent --from FILE.csv would be refused as if an address had been given.
    if (config.persistent == std::vector<std::string>{""}) {
        config.persistent.clear();
    }
    // Decided first and on its own, because with a file the cameras come from its lines and the
    // TARGET check below must not apply.
    if (config.fromFile) {
        if (!persistentGiven || !config.persistent.empty()) {
            return "--from goes with --persistent alone: config --persistent --from FILE.csv";
        }
        if (targetGiven) {
            return "give TARGET or --from FILE.csv, not both";
        }
        return std::nullopt;
    }
    if (persistentGiven && config.persistent.size() != 2) {
        return "--persistent needs IP MASK, or --from FILE.csv";
    }
    if (!targetGiven) {
        return "TARGET is required";
    }
    return std::nullopt;
}

}  // namespace

// The options and the callback keep references to `config`, so it must outlive the parsing of
// `app`.
CLI::App* DeclareCommand(CLI::App& app, ConfigRequest& config) {
    CLI::App* configCommand = app.add_subcommand(
        "config", "Store how the camera gets its address from its next start on: a persistent "
                  "address, DHCP, or link-local only. Takes control of the camera, writes, reads "
                  "back and gives control back.");
    CLI::Option* configTarget =
        AddTarget(*configCommand, config.target, config.interfaceName, config.wait, config.json);
    // The parser cannot tell that TARGET may be missing only with --from; ConfigShapeRefusal asks
    // for it in the other cases.
    configTarget->required(false);
    // Zero values must be allowed for --persistent to stand alone beside --from.
    // ConfigShapeRefusal narrows this to exactly two without a file and none with one.
    CLI::Option* persistentOption =
        configCommand
            ->add_option("--persistent", config.persistent,
                         "Keep this address and mask (DHCP off, link-local as fallback).")
            ->expected(0, 2)
            ->allow_extra_args(false)
            ->option_text("IP MASK");
    AddText(*configCommand, "--from", config.fromFile,
            "With --persistent alone: store each camera's address from a file, one camera a "
            "line after a header line naming the columns mac, ip, mask and gateway (in any "
            "order; gateway may be left out). The whole file is checked before anything is "
            "sent; - reads standard input.",
            "FILE.csv");
    AddText(*configCommand, "--gateway", config.gateway,
            "The persistent default gateway, inside the subnet (default 0.0.0.0: none).", "GW");
    configCommand->add_flag("--dhcp", config.dhcp, "Ask a DHCP server (link-local as fallback).");
    configCommand->add_flag("--link-local-only", config.linkLocalOnly,
                            "Take a link-local address (169.254.0.0/16) only.");
    configCommand->add_flag(
        "--set-first", config.setFirst,
        "When the camera's address is not reachable from any interface, first give it the "
        "persistent address as its static address (by MAC, out of the interface it answers on).");
    // Runs once the subcommand is parsed, when the options can be judged together. It asks the
    // options for their counts, because an empty `persistent` cannot tell --persistent alone from
    // no --persistent at all. The exception makes a refusal a parse error, so RunCommand is not
    // reached.
    configCommand->callback([&config, configTarget, persistentOption] {
        if (const auto refusal = ConfigShapeRefusal(config, configTarget->count() > 0,
                                                    persistentOption->count() > 0)) {
            throw CLI::ValidationError(*refusal);
        }
    });
    return configCommand;
}

ExitStatus RunCommand(const ConfigRequest& request, const Environment& environment,
                      Reporter& reporter) {
    // Must precede the count of modes: with a file `persistent` is empty, the count would be 0 and
    // the request would be refused.
    if (request.fromFile) {
        return RunConfigBatch(request, environment, reporter);
    }
    // Exactly one mode may be chosen. None gives 0, and --persistent with --dhcp gives 2; both are
    // refused.
    const int modes = (request.persistent.empty() ? 0 : 1) + (request.dhcp ? 1 : 0) +
                      (request.linkLocalOnly ? 1 : 0);
    if (modes != 1) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "config needs one of --persistent IP MASK, --dhcp or --link-local-only");
    }
    if (request.gateway && request.persistent.empty()) {
        return reporter.Refuse(ExitStatus::BadInput, "--gateway goes with --persistent");
    }
    if (request.setFirst && request.persistent.empty()) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "--set-first goes with --persistent, whose address the camera "
                               "takes at once; otherwise give it an address with vantrel-cli set");
    }
    ConfigResult result;
    std::optional<operations::Addressing> persistent;
    // With one mode certain, no --persistent and no --dhcp leaves link-local only.
    if (request.persistent.empty()) {
        result.request.mode = request.dhcp ? gvcp::IpMode::Dhcp : gvcp::IpMode::LinkLocalOnly;
    } else {
        const std::optional<std::string_view> gateway =
            request.gateway ? std::optional<std::string_view>(*request.gateway) : std::nullopt;
        const auto checked = CheckAddressing(request.persistent[0], request.persistent[1], gateway);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        // Kept beside the request because ReachCamera takes it too: with --set-first the address
        // given at once is the same one that is stored.
        persistent = std::get<operations::Addressing>(checked);
        result.request = {gvcp::IpMode::Persistent, persistent->ip, persistent->mask,
                          persistent->gateway};
    }

    auto prepared = ReachCamera(request.target, request.interfaceName, request.wait,
                            request.setFirst, persistent, environment, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    operations::Reached& reached = std::get<operations::Reached>(prepared);
    // The result names the camera that was reached, not the TARGET as it was typed.
    result.camera = reached.camera;
    result.setFirst = reached.setFirstChecked;
    result.outcome = operations::StoreIpConfiguration(reached, result.request,
                                                      SteeringOf(environment), Stopping(reporter));
    WarnIfNotReleased(result.outcome, reporter);
    reporter.Write(ConfigText(result), ConfigJson(result));
    return ExitStatusOf(result.outcome);
}

}  // namespace cli

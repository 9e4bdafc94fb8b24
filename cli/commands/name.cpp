/*
 * Stores a user-defined name in one camera and tells how far the write came. The name is checked
 * first, then the camera is reached, and the reached camera is handed to StoreName. The outcome of
 * that call decides the text, the JSON, the warning and the exit status, so all of them describe
 * the same attempt.
 */
#include "cli/commands/name.h"

#include "cli/camera_reach_words.h"
#include "cli/command_options.h"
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

std::string NameText(const NameResult& result) {
    std::string name(1, '"');
    name += result.name;
    name += '"';
    if (result.outcome.Done()) {
        return CameraText(result.camera) + ": name " + name + " stored, read back\n";
    }
    // Gives UnfinishedText the words for one register of the name. The first register stands for
    // the old name as a whole; a later one is told by its byte range, counted from 1. With 4-byte
    // registers, the address 4 past the first gives "bytes 5-8 of the name".
    const auto piece = [](gvcp::RegisterAddress address) {
        const gvcp::RegisterAddress first = gvcp::bootstrap::kUserDefinedName;
        if (address == first) {
            return PieceName{"the old name"};
        }
        return PieceName{"bytes " + std::to_string(address - first + 1) + "-" +
                             std::to_string(address - first + gvcp::kRegisterSize) + " of the name",
                         true};
    };
    return CameraText(result.camera) + ": name " + name + " " +
           UnfinishedText(result.outcome, piece) + "\n";
}

}  // namespace

std::string NameJson(const NameResult& result) {
    // The name added here is the one asked for, whatever the outcome, so read it together with the
    // outcome fields.
    json document = SettingJson(result.camera, result.outcome);
    document["name"] = result.name;
    return operations::Document(document);
}


CLI::App* DeclareCommand(CLI::App& app, NameRequest& name) {
    CLI::App* nameCommand = app.add_subcommand(
        "name", "Store the camera's user-defined name (at most 16 characters of printable ASCII); "
                "a scan shows it.");
    AddTarget(*nameCommand, name.target, name.interfaceName, name.wait, name.json);
    nameCommand->add_option("NAME", name.name, "The name; \"\" clears it.")->required();
    return nameCommand;
}

ExitStatus RunCommand(const NameRequest& request, const Environment& environment,
                      Reporter& reporter) {
    // Checked before ReachCamera, so a name that cannot be stored never leads to a camera being
    // contacted.
    if (const auto refusal = UserDefinedNameRefusal(request.name)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    auto prepared = ReachCamera(request.target, request.interfaceName, request.wait, false,
                            std::nullopt, environment, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    // Refers into `prepared`, which must therefore stay alive and unmoved until StoreName has
    // returned.
    operations::Reached& reached = std::get<operations::Reached>(prepared);
    // Braced initialisers run from left to right, so the camera is copied before StoreName works
    // on `reached`.
    const NameResult result{reached.camera, request.name,
                            operations::StoreName(reached, request.name, SteeringOf(environment),
                                                  Stopping(reporter))};
    WarnIfNotReleased(result.outcome, reporter);
    reporter.Write(NameText(result), NameJson(result));
    return ExitStatusOf(result.outcome);
}

}  // namespace cli

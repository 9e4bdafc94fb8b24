/*
 * Dispatches a parsed request to the RunCommand overload for the type it holds. Each request type
 * must therefore offer `json`, `ShowsProgress()`, `StopsWhenAsked()` and `TakesControl()`, or the
 * visits here do not compile.
 */
#include "cli/commands.h"

#include "cli/progress_line.h"
#include "cli/reporter.h"

#include <optional>
#include <variant>

namespace cli {
namespace {

bool WantsJson(const Request& request) {
    return std::visit([](const auto& command) { return command.json; }, request);
}

}  // namespace

ExitStatus Run(const Request& request, const Environment& given, std::ostream& out,
               std::ostream& err) {
    Reporter reporter(WantsJson(request), out, err);
    // Never within a JSON document's run, nor into a file or a pipe.
    std::optional<ProgressLine> line;
    // The caller's environment is const, so the progress line is set on a copy. The copy and the
    // reporter both point into `line`, which is declared out here so that it outlives the
    // RunCommand call.
    Environment environment = given;
    if (ShowsProgress(request) && !WantsJson(request) && given.errIsTerminal &&
        given.errIsTerminal()) {
        line.emplace(err);
        environment.progress = &*line;
        reporter.ClearsFirst(&*line);
    }
    return std::visit(
        [&](const auto& command) { return RunCommand(command, environment, reporter); }, request);
}

bool ShowsProgress(const Request& request) {
    return std::visit([](const auto& command) { return command.ShowsProgress(); }, request);
}

bool StopsWhenAsked(const Request& request) {
    return std::visit([](const auto& command) { return command.StopsWhenAsked(); }, request);
}

bool TakesControl(const Request& request) {
    return std::visit([](const auto& command) { return command.TakesControl(); }, request);
}

}  // namespace cli

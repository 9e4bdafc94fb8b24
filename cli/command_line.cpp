/*
 * Parses the arguments with CLI11 into a request, a help or version text, or a refusal. Offered
 * unfolds the Request variant into one request object and one subcommand for each alternative.
 * Option values land in those objects during the parse, and Chosen then copies out the one whose
 * subcommand was given, so the objects must stay in place from Declare until Chosen.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#ifndef VANTREL_VERSION
#error "VANTREL_VERSION names the version that --version prints"
#endif

namespace cli {
namespace {

// Newlines turn into spaces first, so a trailing one is trimmed with the other spaces: "a\nb\n"
// becomes "a b".
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Every command of the list declared to the parser in the list's order, each with a request
// of its own for its options to land in.
template <typename List>
struct Offered;

template <typename... Commands>
struct Offered<std::variant<Commands...>> {
    std::tuple<Commands...> requests;
    std::array<CLI::App*, sizeof...(Commands)> commands{};

    void Declare(CLI::App& app) { Declare(app, std::index_sequence_for<Commands...>{}); }
    // The command the person gave, if any.
    std::optional<Request> Chosen() const { return Chosen(std::index_sequence_for<Commands...>{}); }

private:
    // One index picks both the subcommand and its request, which keeps the pairs right. The fold
    // runs from left to right, hence the list's order.
    template <std::size_t... Index>
    void Declare(CLI::App& app, std::index_sequence<Index...>) {
        ((commands[Index] = DeclareCommand(app, std::get<Index>(requests))), ...);
    }
    template <std::size_t... Index>
    std::optional<Request> Chosen(std::index_sequence<Index...>) const {
        std::optional<Request> chosen;
        ((commands[Index]->parsed() ? (void)(chosen = std::get<Index>(requests)) : void()), ...);
        return chosen;
    }
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CLI::App app("Finds GigE Vision cameras on every network interface and gives them IPv4 "
                 "addresses, by GVCP discovery and the static-address command (UDP port 3956); "
                 "stores in a camera how it gets its address across a power cycle.",
                 kProgram);
    app.set_version_flag("--version", std::string(kProgram) + " " + VANTREL_VERSION);
    // No command is allowed and ends in the help below; two are refused, so Chosen has at most one
    // to find.
    app.require_subcommand(0, 1);
    Offered<Request> offered;
    offered.Declare(app);

    CommandLine result;
    // CLI11 takes the arguments of a vector from its back, so they go in reversed.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // Help and version arrive as exceptions derived from ParseError, so their handlers must stand
    // before the general one, or asking for help would be reported as bad input.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.output = app.help();
        return result;
    } catch (const CLI::CallForAllHelp&) {
        result.output = app.help("", CLI::AppFormatMode::All);
        return result;
    } catch (const CLI::CallForVersion& version) {
        result.output = std::string(version.what()) + "\n";
        return result;
    } catch (const CLI::ParseError& refused) {
        result.error = OneLine(refused.what());
        result.status = ExitStatus::BadInput;
        return result;
    }
    result.request = offered.Chosen();
    if (!result.request) {
        result.output = app.help();  // no command: what the commands are
    }
    return result;
}

}  // namespace cli

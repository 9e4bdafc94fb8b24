/*
 * Declares options that write into the caller's variables when CLI11 parses, so those variables
 * must outlive the parse.
 */
#include "cli/command_options.h"

#include <CLI/CLI.hpp>

namespace cli {

CLI::Option* AddText(CLI::App& command, const std::string& name, std::optional<std::string>& value,
                     const std::string& description, const std::string& typeName) {
    // The callback runs only when the option is given, so an empty optional still means "not
    // given" and the default can be chosen later.
    return command
        .add_option_function<std::string>(
            name, [&value](const std::string& given) { value = given; }, description)
        ->type_name(typeName);
}

CLI::Option* AddTarget(CLI::App& command, std::string& target,
                       std::optional<std::string>& interfaceName, std::optional<std::string>& wait,
                       bool& json) {
    // The target and the wait are taken as plain text. A malformed one passes the parser and is
    // refused later, in the commands' own words.
    CLI::Option* targetOption =
        command
            .add_option("TARGET", target,
                        "The camera: its MAC (found by a discovery first) or its current "
                        "address.")
            ->required();
    AddText(command, "--interface", interfaceName,
            "Look for a camera named by its MAC out of this interface only.", "NAME");
    AddText(command, "--wait", wait,
            "Listen this long for the camera named by its MAC (default 1000).", "MS");
    command.add_flag("--json", json, "One JSON document on standard output.");
    return targetOption;
}

}  // namespace cli

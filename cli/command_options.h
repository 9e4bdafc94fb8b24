// What the commands' option declarations share: an option whose value stays absent unless
// given, and the camera that the register commands work on.
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace cli {

// An option whose value stays absent unless the person gave it.
CLI::Option* AddText(CLI::App& command, const std::string& name, std::optional<std::string>& value,
                     const std::string& description, const std::string& typeName);

// What the register commands share: the camera, how a MAC is looked for, and --json.
CLI::Option* AddTarget(CLI::App& command, std::string& target,
                       std::optional<std::string>& interfaceName, std::optional<std::string>& wait,
                       bool& json);

}  // namespace cli

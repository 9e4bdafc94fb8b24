// The command line read into a request, or into the help, the version or a refusal.
#pragma once

#include "cli/exit_status.h"
#include "cli/request.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct CommandLine {
    std::optional<Request> request;      // a command to run
    std::string output;                  // help or version, for standard output
    std::string error;                   // a refusal, one line for standard error
    ExitStatus status = ExitStatus::Done;  // when there is no request
};

inline constexpr const char* kProgram = "vantrel-cli";

// `arguments` without the program's own name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace cli

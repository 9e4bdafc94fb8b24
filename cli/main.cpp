// vantrel-cli: every camera on every NIC, addressing by MAC from the command line or a file,
// text for people and JSON for scripts. Everything but the process's own streams lives in the
// command pieces.
#include "cli/command_line.h"
#include "cli/commands.h"
#include "platform/console/interrupt_requests.h"
#include "platform/console/terminal.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const cli::CommandLine commandLine = cli::ParseCommandLine(arguments);
    if (!commandLine.request) {
        std::cout << commandLine.output;
        if (!commandLine.error.empty()) {
            std::cerr << cli::kProgram << ": " << commandLine.error << "\n";
        }
        return cli::ToInt(commandLine.status);
    }
    // A camera under control is given back before the program ends, also on Ctrl+C, and a scan
    // or an adoption says what it saw and did; any other command just ends.
    std::optional<platform::InterruptRequests> interrupts;
    cli::Environment environment;
    environment.errIsTerminal = platform::StandardErrorIsTerminal;
    if (cli::StopsWhenAsked(*commandLine.request)) {
        interrupts.emplace();
        environment.stopRequested = platform::InterruptRequests::Requested;
        environment.channel.stopWake = interrupts->WakeHandle();
        environment.abandonRequested = platform::InterruptRequests::RequestedAgain;
    }
    return cli::ToInt(cli::Run(*commandLine.request, environment, std::cout, std::cerr));
}

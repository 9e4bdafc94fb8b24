// vantrel-cli: every camera on every NIC, addressing by MAC from the command line or a file,
// text for people and JSON for scripts. Everything but the process's own streams lives in the
// command pieces.
#include "cli/command_line.h"
#include "cli/commands.h"
#include "platform/console/interrupt_requests.h"
#include "platform/console/output_descriptor.h"
#include "platform/console/standard_output.h"
#include "platform/console/terminal.h"

#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A report that could not be written is no success. Nobody is told when nobody reads any more
// (a closed pipe, a terminal gone); a full disk is named on standard error.
int Finished(cli::ExitStatus status, std::ostream& out, const platform::StandardOutput& output) {
    out.flush();
    const auto& failure = output.WriteFailure();
    if (!failure) {
        return cli::ToInt(status);
    }
    if (!failure->readerGone) {
        std::cerr << cli::kProgram << ": cannot write to standard output: " << failure->reason << "\n";
    }
    return cli::ToInt(cli::WithReportLost(status));
}

}  // namespace

int main(int argc, char** argv) {
    // A camera under control is given back even when standard output is a pipe nobody reads.
    platform::IgnoreBrokenPipes();
    platform::StandardOutput output;
    std::ostream out(&output);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const cli::CommandLine commandLine = cli::ParseCommandLine(arguments);
    if (!commandLine.request) {
        out << commandLine.output;
        if (!commandLine.error.empty()) {
            std::cerr << cli::kProgram << ": " << commandLine.error << "\n";
        }
        return Finished(commandLine.status, out, output);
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
    return Finished(cli::Run(*commandLine.request, environment, out, std::cerr), out, output);
}

/*
 * Runs the network check once and reports what it found. RunCommand checks the options, prepares
 * the host and the wait, hands both to operations::RunDoctor and writes the report as text and
 * JSON. The exit status is then chosen from the report in a fixed order: stopped, problem found,
 * discovery not sent, done.
 */
#include "cli/commands/doctor.h"

#include "cli/command_options.h"
#include "cli/doctor_words.h"
#include "cli/preparation.h"
#include "cli/validation.h"
#include "operations/doctor.h"

#include <CLI/CLI.hpp>

namespace cli {

// The options keep references to `doctor`, so it must outlive the parsing. --camera and --wait are
// stored as text and checked only when the command runs.
CLI::App* DeclareCommand(CLI::App& app, DoctorRequest& doctor) {
    CLI::App* doctorCommand = app.add_subcommand(
        "doctor", "Check why a camera may be missing or its stream may break: the interfaces, "
                  "the kernel's filters and limits, where the answers to a discovery go, and "
                  "each camera found (route, answer, control, heartbeat, link speed and the "
                  "largest stream packet that arrives). Prints each check as ok, warning or "
                  "problem, with the fix; changes nothing on the host.");
    AddText(*doctorCommand, "--interface", doctor.interfaceName, "Check this interface only.",
            "NAME");
    AddText(*doctorCommand, "--camera", doctor.camera,
            "Check this camera only: its MAC or its address.", "TARGET");
    AddText(*doctorCommand, "--wait", doctor.wait,
            "Listen this long for answers to the discovery (default 1000).", "MS");
    doctorCommand->add_flag("--no-stream-test", doctor.noStreamTest,
                            "Skip the packet-size test, which takes control of each camera no "
                            "application controls and fires test packets.");
    doctorCommand->add_flag("--json", doctor.json, "One JSON document on standard output.");
    return doctorCommand;
}

ExitStatus RunCommand(const DoctorRequest& request, const Environment& environment,
                      Reporter& reporter) {
    // A different type from the `request` of the same name: this one holds checked values, that
    // one the text as given.
    operations::DoctorRequest doctor;
    doctor.streamTest = !request.noStreamTest;
    // Checked before the host is prepared, so a mistyped camera is refused first. Without --camera
    // the field stays unset.
    if (request.camera) {
        const auto target = CheckTarget(*request.camera);
        if (const auto* refusal = RefusalOf(target)) {
            return reporter.Refuse(ExitStatus::BadInput, "--camera: " + *refusal);
        }
        doctor.camera = std::get<Target>(target);
    }
    const auto prepared =
        PrepareToSend(environment, request.wait, kScanWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    // The names bind to the members of Preparation by position, so their order must follow its
    // declaration. They refer into `prepared`, which lives to the end of the function.
    const auto& [wait, host] = std::get<Preparation>(prepared);
    doctor.interfaces = host.interfaces;
    doctor.only = host.only;

    operations::DoctorSettings settings;
    settings.channel = environment.channel;
    settings.discoveryWait = wait;
    settings.registerTryWindow = environment.registerTryWindow;
    settings.registerTries = environment.registerTries;
    settings.stopRequested = environment.stopRequested;
    const platform::HostFacts facts(environment.hostRoot);
    const operations::DoctorReport report = operations::RunDoctor(doctor, settings, facts);
    // Only a warning, because the report is still written below with the checks that did run.
    if (!report.discoveryStatus) {
        reporter.Warn({"cannot send the discovery: " + report.discoveryStatus.Text() +
                       "; the checks of the cameras did not run"});
    }
    reporter.Write(DoctorText(report), DoctorJson(report));
    // The order decides between causes. A stopped run is Interrupted even if it found problems,
    // and a problem outranks a discovery that could not be sent: with both, the status is NotDone
    // and not SystemError.
    if (report.stopped) {
        return ExitStatus::Interrupted;
    }
    if (operations::AnyProblem(report)) {
        return ExitStatus::NotDone;
    }
    return report.discoveryStatus ? ExitStatus::Done : ExitStatus::SystemError;
}

}  // namespace cli

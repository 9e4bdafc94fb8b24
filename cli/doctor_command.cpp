/*
 * Turns a doctor request into a run of the network checks, writes the report and picks the exit
 * status. The camera argument is checked before PrepareToSend, so a malformed target is refused
 * first. The preparation gives the wait and the interfaces; the environment gives the channel, the
 * register tries and the stop request.
 */
#include "cli/doctor_command.h"

#include "cli/doctor_words.h"
#include "operations/doctor.h"

namespace cli {

ExitStatus RunDoctor(const DoctorRequest& request, const Environment& environment,
                     Reporter& reporter) {
    operations::DoctorRequest doctor;
    doctor.streamTest = !request.noStreamTest;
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
    // A failed discovery does not end the command: the report is still written below, with
    // whatever it holds.
    if (!report.discoveryStatus) {
        reporter.Warn({"cannot send the discovery: " + report.discoveryStatus.Text() +
                       "; the checks of the cameras did not run"});
    }
    reporter.Write(DoctorText(report), DoctorJson(report));
    // The order decides which status wins: a stop hides problems, and a problem hides a failed
    // discovery, so SystemError is left for a run with neither.
    if (report.stopped) {
        return ExitStatus::Interrupted;
    }
    if (operations::AnyProblem(report)) {
        return ExitStatus::NotDone;
    }
    return report.discoveryStatus ? ExitStatus::Done : ExitStatus::SystemError;
}

}  // namespace cli

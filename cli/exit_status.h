// What vantrel-cli's exit status tells a script.
#pragma once

namespace cli {

enum class ExitStatus {
    Done = 0,         // for scan: at least one camera answered
    NotDone = 1,      // no camera answered, or a camera refused or did not answer
    BadInput = 2,     // nothing was sent
    SystemError = 3,  // the system refused something the command needed
    ReportLost = 4,   // the work ended, but its report could not be written to standard output
    Interrupted = 130,  // Ctrl+C, a polite kill or a closed terminal: the work stopped, and a
                        // camera under control was given back
};

constexpr int ToInt(ExitStatus status) { return static_cast<int>(status); }

// The status once the report was lost: a refusal or a stop still says more than the lost report.
constexpr ExitStatus WithReportLost(ExitStatus status) {
    return status == ExitStatus::Done || status == ExitStatus::NotDone ? ExitStatus::ReportLost : status;
}

}  // namespace cli

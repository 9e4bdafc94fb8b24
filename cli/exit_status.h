// What vantrel-cli's exit status tells a script.
#pragma once

namespace cli {

enum class ExitStatus {
    Done = 0,         // for scan: at least one camera answered
    NotDone = 1,      // no camera answered, or a camera refused or did not answer
    BadInput = 2,     // nothing was sent
    SystemError = 3,  // the system refused something the command needed
    Interrupted = 130,  // Ctrl+C: the work stopped, and a camera under control was given back
};

constexpr int ToInt(ExitStatus status) { return static_cast<int>(status); }

}  // namespace cli

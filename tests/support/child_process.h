// Child processes for tests that drive system tools: output read on a pipe, every wait bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Descriptors a child is given in place of the test's own: its standard input, and its standard
// output, in which case the pipe carries its standard error alone. -1: as before.
struct ChildStreams {
    int input = -1;
    int output = -1;
};

// A child process with its standard output (and error, when asked) on a pipe. Ends with
// SIGTERM (SIGKILL after a grace period) when destroyed.
class ChildProcess {
public:
    ChildProcess(std::vector<std::string> argv, bool mergeError = false,
                 std::optional<int> stopSignal = std::nullopt, ChildStreams streams = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Reads output until a line contains `text`; false at the deadline or at the end of output.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout);
    // Reads output until `count` whole lines equal `line`; false at the deadline or at the end
    // of output.
    bool WaitForLines(const std::string& line, std::size_t count, std::chrono::milliseconds timeout);
    // Reads all output until the child closes it and waits for the exit (bounded); the exit
    // status, or -1 when it had to be stopped.
    int Finish(std::chrono::milliseconds timeout);
    const std::string& Output() const { return output_; }
    // Sends the stop signal and waits (bounded) for the exit; the exit status, or -1.
    int Stop();
    // Sends the stop signal and goes on.
    void Signal();

private:
    using Clock = std::chrono::steady_clock;
    bool ReadSome(Clock::time_point deadline);  // false at the end of output or the deadline

    pid_t pid_ = -1;
    int output_fd_ = -1;
    int stopSignal_;
    std::string output_;
};

// Runs a command to its end (bounded) and gives its standard output; exit status in `status`.
std::string RunToEnd(const std::vector<std::string>& argv, int* status = nullptr);

}  // namespace testsupport

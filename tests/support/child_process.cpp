/*
 * Starts a program with its output on a pipe and gathers what it writes in one string. The waiting
 * methods share ReadSome, which adds one chunk at a time until the deadline or the end of output,
 * and test their own condition between chunks. Finish and Stop collect the exit status and then
 * set the process id to -1, so that a child already collected is never signalled again. The
 * destructor runs Stop before it closes the pipe, since Stop still reads from it.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <thread>

// POSIX leaves it to the program to declare this; it is handed on so that the child gets the
// test's environment.
extern char** environ;

namespace testsupport {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kExitGrace = 3s;
constexpr std::chrono::milliseconds kLongestCommand = 60s;

// waitpid has no timeout, so this asks every 10 ms without blocking. With a deadline already past
// it returns false without asking at all.
bool WaitExited(pid_t pid, Clock::time_point deadline, int* status) {
    while (Clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, status, WNOHANG);
        if (done == pid || done < 0) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

}  // namespace

// When the pipe or the start fails, the process id stays or becomes -1, which Started reports.
ChildProcess::ChildProcess(std::vector<std::string> argv, bool mergeError,
                           std::optional<int> stopSignal, ChildStreams streams)
    : stopSignal_(stopSignal.value_or(SIGTERM)) {
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of the child; the copies made by dup2 lose the flag and
    // survive. A stray copy of the write end would hold back the end of output.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (streams.input >= 0) {
        ::posix_spawn_file_actions_adddup2(&actions, streams.input, STDIN_FILENO);
    }
    if (streams.output >= 0) {
        ::posix_spawn_file_actions_adddup2(&actions, streams.output, STDOUT_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    } else {
        ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        if (mergeError) {
            ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        }
    }
    std::vector<char*> arguments;
    for (std::string& argument : argv) {
        // The pointers lead into `argv`, the constructor's own copy, which must stay unchanged
        // until the spawn is done.
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    if (::posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) {
        pid_ = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent's write end is closed by now, so a read reports the end once the last process
    // holding a copy has closed it.
    output_fd_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
    Stop();
    if (output_fd_ >= 0) {
        ::close(output_fd_);
    }
}

bool ChildProcess::ReadSome(Clock::time_point deadline) {
    // Rounded up, so that 0.4 ms left polls for 1 ms and is not taken for a deadline already
    // reached.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || output_fd_ < 0) {
        return false;
    }
    pollfd watched{output_fd_, POLLIN, 0};
    if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
        // Nothing was read, but an interrupted poll may leave time over; true then tells the
        // caller to try again.
        return Clock::now() < deadline;
    }
    char chunk[512];
    const ssize_t length = ::read(output_fd_, chunk, sizeof chunk);
    if (length <= 0) {
        return false;
    }
    output_.append(chunk, static_cast<std::size_t>(length));
    return true;
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Searches everything gathered so far, so text split between two chunks, or read by an earlier
    // call, is found.
    while (output_.find(text) == std::string::npos) {
        if (!ReadSome(deadline)) {
            return false;
        }
    }
    return true;
}

bool ChildProcess::WaitForLines(const std::string& line, std::size_t count,
                                std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const auto equalLines = [&] {
        std::size_t found = 0;
        std::istringstream lines(output_);
        for (std::string text; std::getline(lines, text);) {
            // With "a\nb" gathered only "a" counts; "b" ends at the end of the stream and counts
            // once its newline has come.
            if (text == line && !lines.eof()) {  // a line still being written does not count
                ++found;
            }
        }
        return found;
    };
    while (equalLines() < count) {
        if (!ReadSome(deadline)) {
            return false;
        }
    }
    return true;
}

int ChildProcess::Finish(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Reading comes before waiting: a child blocked on a full pipe would never exit. Both share
    // the one deadline.
    while (ReadSome(deadline)) {
    }
    int status = 0;
    if (pid_ > 0 && WaitExited(pid_, deadline, &status)) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return Stop();
}

void ChildProcess::Signal() {
    if (pid_ > 0) {
        ::kill(pid_, stopSignal_);
    }
}

int ChildProcess::Stop() {
    if (pid_ <= 0) {
        return -1;
    }
    int status = 0;
    ::kill(pid_, stopSignal_);
    // SIGKILL cannot be caught or ignored, so the blocking wait after it is sure to see the end.
    if (!WaitExited(pid_, Clock::now() + kExitGrace, &status)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    // What the child wrote before it ended is still in the pipe.
    for (char chunk[512];;) {
        const ssize_t length = ::read(output_fd_, chunk, sizeof chunk);
        if (length <= 0) {
            break;
        }
        output_.append(chunk, static_cast<std::size_t>(length));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RunToEnd(const std::vector<std::string>& argv, int* status) {
    ChildProcess child(argv);
    const int exitStatus = child.Finish(kLongestCommand);
    if (status != nullptr) {
        *status = exitStatus;
    }
    return child.Output();
}

}  // namespace testsupport

// Reading a file or a pipe piece by piece: what a pipe gives, its end, a file that is not there,
// and a wait on a silent pipe that a stop ends.
#include "platform/console/input_file.h"
#include "platform/console/interrupt_requests.h"
#include "platform/console/stop_wake.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace platform {
namespace {

// Both ends of a pipe, closed with the test.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
    ~Pipe() {
        for (const int end : ends) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    void CloseWriteEnd() {
        ::close(ends[1]);
        ends[1] = -1;
    }
    int ends[2] = {-1, -1};
};

// Standard input as the pipe's read end, for as long as it lives.
struct PipeAsStandardInput {
    explicit PipeAsStandardInput(const Pipe& pipe) : saved(::dup(STDIN_FILENO)) {
        ::dup2(pipe.ends[0], STDIN_FILENO);
    }
    ~PipeAsStandardInput() {
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
    }
    int saved;
};

TEST(InputFile, GivesWhatThePipeHoldsThenItsEnd) {
    Pipe pipe;
    ASSERT_EQ(::write(pipe.ends[1], "mac,ip\n", 7), 7);
    pipe.CloseWriteEnd();
    const PipeAsStandardInput input(pipe);
    const StopWake wake;
    const InputFile file;
    char buffer[64];
    const InputPiece first = file.Read(buffer, sizeof buffer, wake.WaitHandle());
    ASSERT_EQ(first.kind, InputPiece::Kind::Data);
    EXPECT_EQ(std::string(buffer, first.length), "mac,ip\n");
    EXPECT_EQ(file.Read(buffer, sizeof buffer, wake.WaitHandle()).kind, InputPiece::Kind::End);
}

TEST(InputFile, ThatIsNotThereSaysWhy) {
    const InputFile file("/nonexistent/cameras.csv");
    EXPECT_EQ(file.OpenFailure(), "No such file or directory");
}

// A pipe that stays open and silent, as `cat | vantrel-cli set --from -` before anyone types.
TEST(InputFile, AWaitOnASilentPipeEndsAtCtrlC) {
    Pipe pipe;
    const PipeAsStandardInput input(pipe);
    const InterruptRequests interrupts;
    const InputFile file;
    std::thread interrupter([] { ::kill(::getpid(), SIGINT); });
    char buffer[64];
    EXPECT_EQ(file.Read(buffer, sizeof buffer, interrupts.WakeHandle()).kind, InputPiece::Kind::Stopped);
    interrupter.join();
}

}  // namespace
}  // namespace platform

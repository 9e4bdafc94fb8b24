// vantrel-cli when its report cannot be written (a full device, a pipe nobody reads, a terminal
// that hung up) and when its batch file never ends: an error a script sees, a camera under
// control given back first, and Ctrl+C, a polite kill or a closed terminal that stop the reading.
#include "tests/netlab/cli_run.h"
#include "tests/netlab/lab_support.h"
#include "tests/support/case_name.h"
#include "tests/support/patient_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace netlab {
namespace {

using namespace std::chrono_literals;
using testsupport::ChildStreams;

constexpr const char* kNearMac = "02:00:5E:10:00:01";
constexpr int kReportLost = 4;
constexpr const char* kFullDevice = "vantrel-cli: cannot write to standard output: No space left on device\n";

// One end of a pipe or a device, closed with the test.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }
    void Close() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }

private:
    int descriptor_;
};

// The write end of a pipe whose read end is closed already: each write fails with EPIPE.
int PipeNobodyReads() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return -1;
    }
    ::close(ends[0]);
    return ends[1];
}

// A terminal whose window was closed: each write to it fails with EIO.
int TerminalHungUp() {
    const int controller = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (controller < 0 || ::grantpt(controller) != 0 || ::unlockpt(controller) != 0) {
        return -1;
    }
    const int terminal = ::open(::ptsname(controller), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::close(controller);
    return terminal;
}

enum class Sink { FullDevice, PipeNobodyReads, TerminalHungUp };

int Open(Sink sink) {
    switch (sink) {
        case Sink::FullDevice: return ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        case Sink::PipeNobodyReads: return PipeNobodyReads();
        case Sink::TerminalHungUp: return TerminalHungUp();
    }
    return -1;
}

struct LostCase {
    const char* name;
    std::vector<std::string> arguments;
    Sink sink;
    const char* persistentAfter = nullptr;  // what a command that holds the camera stored
    friend void PrintTo(const LostCase& row, std::ostream* out) { *out << row.name; }
};

class OutputInLab : public LabTest {};

class ReportsLost : public LabTest, public testing::WithParamInterface<LostCase> {};

// A full disk is named on standard error; a reader gone gets no message, as nobody reads. The
// camera a command holds is given back all the same.
TEST_P(ReportsLost, AreAnErrorAndTheCameraIsGivenBack) {
    const LostCase& row = GetParam();
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    Descriptor output(Open(row.sink));
    ASSERT_GE(output.Get(), 0);
    std::vector<std::string> arguments = row.arguments;
    arguments.insert(arguments.begin(), VANTREL_CLI);
    ChildProcess cli(arguments, false, std::nullopt, ChildStreams{-1, output.Get()});
    output.Close();
    EXPECT_EQ(cli.Finish(60s), kReportLost) << cli.Output();
    EXPECT_EQ(cli.Output(), row.sink == Sink::FullDevice ? kFullDevice : "");
    if (row.persistentAfter != nullptr) {
        EXPECT_TRUE(near.Process().WaitForOutput("control nobody", testsupport::kPatientWait))
            << near.Process().Output();
        const CliRun info = Cli({"info", "198.51.100.10", "--json"});
        ASSERT_EQ(info.status, 0) << info.output;
        EXPECT_EQ(nlohmann::json::parse(info.output)["persistent"]["ip"], row.persistentAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReportsLost,
    testing::Values(
        LostCase{"ScanIntoAFullDevice", {"scan"}, Sink::FullDevice},
        LostCase{"ScanJsonIntoAFullDevice", {"scan", "--json"}, Sink::FullDevice},
        LostCase{"InterfacesJsonIntoAFullDevice", {"interfaces", "--json"}, Sink::FullDevice},
        LostCase{"InfoIntoAFullDevice", {"info", "198.51.100.10"}, Sink::FullDevice},
        LostCase{"SetJsonIntoAFullDevice",
                 {"set", kNearMac, "198.51.100.30", "255.255.255.0", "--json"}, Sink::FullDevice},
        LostCase{"HelpIntoAFullDevice", {"--help"}, Sink::FullDevice},
        LostCase{"ScanJsonIntoAPipeNobodyReads", {"scan", "--json"}, Sink::PipeNobodyReads},
        LostCase{"InfoIntoAPipeNobodyReads", {"info", "198.51.100.10"}, Sink::PipeNobodyReads},
        LostCase{"InfoIntoATerminalThatHungUp", {"info", "198.51.100.10"}, Sink::TerminalHungUp},
        LostCase{"ConfigIntoAPipeNobodyReads",
                 {"config", kNearMac, "--persistent", "198.51.100.20", "255.255.255.0"},
                 Sink::PipeNobodyReads, "198.51.100.20"}),
    testsupport::CaseName());

// The terminal closes mid-way: the hang-up stops the work, which puts back what it wrote and
// gives control back, and the stop's status stands although its words reach nobody.
TEST_F(OutputInLab, AHangUpWithItsReportLostStillPutsBackAndEndsAsAStop) {
    const std::string release = "/tmp/" + LabPrefix() + "-output-release";
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR",
                   {"--hold-after-write", "0x065C", release});
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    Descriptor output(PipeNobodyReads());
    ASSERT_GE(output.Get(), 0);
    ChildProcess cli({VANTREL_CLI, "config", kNearMac, "--persistent", "198.51.100.114", "255.255.255.0"},
                     false, SIGHUP, ChildStreams{-1, output.Get()});
    output.Close();
    ASSERT_TRUE(near.Process().WaitForOutput("write 0x065C 0xFFFFFF00", 20s)) << near.Process().Output();
    cli.Signal();
    std::ofstream(release).put('\n');
    EXPECT_EQ(cli.Finish(60s), 130) << cli.Output();
    EXPECT_NE(cli.Output().find("stopping: putting back what was written"), std::string::npos)
        << cli.Output();
    EXPECT_TRUE(near.Process().WaitForOutput("control nobody", testsupport::kPatientWait))
        << near.Process().Output();
    std::remove(release.c_str());
    const CliRun info = Cli({"info", "198.51.100.10", "--json"});
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(nlohmann::json::parse(info.output)["persistent"]["ip"], "0.0.0.0");
}

struct EndlessCase {
    const char* name;
    std::vector<std::string> command;  // run by sh, with the program as $0
    const char* input;                 // standard input, or nullptr for the test's own
    const char* said;
    friend void PrintTo(const EndlessCase& row, std::ostream* out) { *out << row.name; }
};

class EndlessInputs : public LabTest, public testing::WithParamInterface<EndlessCase> {};

TEST_P(EndlessInputs, AreRefusedOnceTheyPassALimitAndNothingIsSent) {
    const EndlessCase& row = GetParam();
    std::optional<Descriptor> input;
    if (row.input != nullptr) {
        input.emplace(::open(row.input, O_RDONLY | O_CLOEXEC));
        ASSERT_GE(input->Get(), 0);
    }
    std::vector<std::string> command{"sh", "-c"};
    command.insert(command.end(), row.command.begin(), row.command.end());
    ChildProcess cli(command, true, std::nullopt, ChildStreams{input ? input->Get() : -1, -1});
    EXPECT_EQ(cli.Finish(60s), 2) << cli.Output();
    EXPECT_EQ(cli.Output(), row.said);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EndlessInputs,
    testing::Values(
        EndlessCase{"YesIntoStandardInput",
                    {"yes MAC,IP,MASK | exec \"$0\" set --from -", VANTREL_CLI},
                    nullptr,
                    "vantrel-cli: standard input: the file has more than 100000 lines, the most a "
                    "batch file may hold\n"},
        EndlessCase{"ZerosAsTheFile",
                    {"exec \"$0\" config --persistent --from /dev/zero", VANTREL_CLI},
                    nullptr,
                    "vantrel-cli: /dev/zero: the file is UTF-16 text (or holds NUL bytes); save it "
                    "as UTF-8\n"},
        EndlessCase{"ZerosIntoStandardInput",
                    {"exec \"$0\" set --from -", VANTREL_CLI},
                    "/dev/zero",
                    "vantrel-cli: standard input: the file is UTF-16 text (or holds NUL bytes); "
                    "save it as UTF-8\n"}),
    testsupport::CaseName());

struct StopCase {
    const char* name;
    std::vector<std::string> arguments;
    int signal;
    friend void PrintTo(const StopCase& row, std::ostream* out) { *out << row.name; }
};

class ReadingStops : public LabTest, public testing::WithParamInterface<StopCase> {};

// Standard input that stays open and says nothing more, as a pipe from a program that hangs:
// the stop ends the wait for it at once.
TEST_P(ReadingStops, EndTheWaitForStandardInputWith130) {
    const StopCase& row = GetParam();
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);
    std::vector<std::string> arguments = row.arguments;
    arguments.insert(arguments.begin(), VANTREL_CLI);
    ChildProcess cli(arguments, true, row.signal, ChildStreams{reading.Get(), -1});
    reading.Close();
    const std::string header = "mac,ip,mask\n";
    ASSERT_EQ(::write(writing.Get(), header.data(), header.size()), static_cast<ssize_t>(header.size()));
    // Once the program has taken the header, it waits for the next line.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatientWait;
    int unread = 1;
    while (unread > 0 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(::ioctl(writing.Get(), FIONREAD, &unread), 0);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(unread, 0) << "the header was never read";
    cli.Signal();
    EXPECT_EQ(cli.Finish(60s), 130) << cli.Output();
    EXPECT_EQ(cli.Output(), "vantrel-cli: stopped while reading standard input; no camera was changed\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReadingStops,
    testing::Values(StopCase{"SetFromAtCtrlC", {"set", "--from", "-"}, SIGINT},
                    StopCase{"SetFromAtAPoliteKill", {"set", "--from", "-"}, SIGTERM},
                    StopCase{"ConfigFromAtAHangUp", {"config", "--persistent", "--from", "-"}, SIGHUP}),
    testsupport::CaseName());

}  // namespace
}  // namespace netlab

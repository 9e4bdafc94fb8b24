// Standard output that keeps its first failed write: a full device is named, a reader gone (a
// closed pipe, a terminal hung up) is told apart, and a sound output arrives whole.
#include "platform/console/output_descriptor.h"
#include "platform/console/standard_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

namespace platform {
namespace {

// Writes `text` through a StandardOutput on `descriptor` and flushes it.
std::optional<StandardOutput::Failure> Written(int descriptor, const std::string& text) {
    StandardOutput output(descriptor);
    std::ostream out(&output);
    out << text;
    out.flush();
    EXPECT_EQ(static_cast<bool>(out), !output.WriteFailure());
    return output.WriteFailure();
}

TEST(StandardOutput, AFullDeviceIsAFailureWithItsReason) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const auto failure = Written(full, "02:00:5E:10:00:01 198.51.100.10\n");
    ::close(full);
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->readerGone);
    EXPECT_EQ(failure->reason, "No space left on device");
}

TEST(StandardOutput, APipeNobodyReadsIsAReaderGone) {
    IgnoreBrokenPipes();
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const auto failure = Written(ends[1], "{}\n");
    ::close(ends[1]);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->readerGone);
}

TEST(StandardOutput, ATerminalThatHungUpIsAReaderGone) {
    const int controller = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(controller, 0);
    ASSERT_EQ(::grantpt(controller), 0);
    ASSERT_EQ(::unlockpt(controller), 0);
    const int terminal = ::open(::ptsname(controller), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ::close(controller);
    const auto failure = Written(terminal, "done\n");
    ::close(terminal);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->readerGone);
}

TEST(StandardOutput, ASoundOutputArrivesWholeAndInOrder) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string text;
    for (int line = 0; line < 20'000; ++line) {  // several times the buffer
        text += "camera " + std::to_string(line) + "\n";
    }
    EXPECT_FALSE(Written(::fileno(file), text).has_value());
    std::rewind(file);
    std::string back(text.size() + 1, '\0');
    back.resize(std::fread(back.data(), 1, back.size(), file));
    std::fclose(file);
    EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace platform

// The batch file as the command line reads it from the disk or standard input: a file of zeros,
// or a device that never ends, refused at the first NUL with nothing more held, and a stop asked
// for while reading.
#include "cli/batch_input.h"

#include "cli/reporter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sstream>
#include <string>

namespace cli {
namespace {

// A file of a name of its own, removed with the test.
class TemporaryFile {
public:
    TemporaryFile() : descriptor_(::mkstemp(path_.data())) {}
    ~TemporaryFile() {
        ::close(descriptor_);
        ::unlink(path_.c_str());
    }
    int Descriptor() const { return descriptor_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_ = "/tmp/vantrel-batch-XXXXXX";
    int descriptor_;
};

TEST(ReadFromDisk, HoldsNothingOfAFileOfZerosPastItsFirstNul) {
    TemporaryFile zeros;
    ASSERT_EQ(::ftruncate(zeros.Descriptor(), 400L * 1024 * 1024), 0);  // sparse: no disk used
    for (const std::string& path : {zeros.Path(), std::string("/dev/zero")}) {
        const FileText file = ReadFromDisk(path, Environment{});
        ASSERT_TRUE(file.text.has_value()) << path << ": " << file.failure;
        EXPECT_EQ(*file.text, std::string(1, '\0')) << path;
    }
}

TEST(ReadBatch, NamesTheFileOfZerosAndSendsNothing) {
    std::ostringstream out;
    std::ostringstream err;
    Reporter reporter(false, out, err);
    const auto read = ReadBatch("/dev/zero", Environment{}, reporter);
    ASSERT_TRUE(std::holds_alternative<ExitStatus>(read));
    EXPECT_EQ(std::get<ExitStatus>(read), ExitStatus::BadInput);
    EXPECT_EQ(err.str(),
              "vantrel-cli: /dev/zero: the file is UTF-16 text (or holds NUL bytes); save it as UTF-8\n");
}

TEST(ReadBatch, StopsWhenAStopIsAskedFor) {
    std::ostringstream out;
    std::ostringstream err;
    Reporter reporter(true, out, err);
    Environment environment;
    environment.stopRequested = [] { return true; };
    const auto read = ReadBatch(kStandardInput, environment, reporter);
    ASSERT_TRUE(std::holds_alternative<ExitStatus>(read));
    EXPECT_EQ(std::get<ExitStatus>(read), ExitStatus::Interrupted);
    EXPECT_EQ(err.str(), "vantrel-cli: stopped while reading standard input; no camera was changed\n");
    EXPECT_NE(out.str().find("\"interrupted\""), std::string::npos) << out.str();
}

}  // namespace
}  // namespace cli

// Standard output as a stream buffer that keeps its first failed write, so that a report lost to
// a full disk, a closed pipe or a terminal that went away is not taken for one written. After a
// failure nothing more is written.
#pragma once

#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace platform {

class StandardOutput : public std::streambuf {
public:
    struct Failure {
        // Nobody reads any more (a closed pipe, EPIPE; a terminal gone, EIO): nobody to tell.
        bool readerGone = false;
        std::string reason;  // the system's
    };

    // `descriptor`: the process's own standard output unless a test gives another.
    explicit StandardOutput(int descriptor = 1);
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // The first failed write, once the stream is flushed.
    const std::optional<Failure>& WriteFailure() const { return failure_; }

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    bool Flush();

    int descriptor_;
    bool terminal_;  // a person reads each piece as it comes
    std::vector<char> buffer_;
    std::optional<Failure> failure_;
};

}  // namespace platform

// How a command's outcome reaches the person or the script: messages on standard error, text or
// one JSON document on standard output, and the exit status.
#pragma once

#include "cli/exit_status.h"
#include "cli/progress_line.h"

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

// Writes a command's outcome the way it was asked for, and gives its exit status. Within a
// batch, each message and each line of text starts with the line of the file it is about.
class Reporter {
public:
    Reporter(bool json, std::ostream& out, std::ostream& err, std::string linePrefix = {})
        : json_(json), out_(out), err_(err), linePrefix_(std::move(linePrefix)) {}

    bool Json() const { return json_; }
    ExitStatus Refuse(ExitStatus status, const std::vector<std::string>& messages);
    ExitStatus Refuse(ExitStatus status, const std::string& message) {
        return Refuse(status, std::vector<std::string>{message});
    }
    void Warn(const std::vector<std::string>& warnings);
    void Write(const std::string& text, const std::string& json);
    // Takes an output piece by piece, in order.
    using Sink = std::function<void(std::string_view)>;
    // An output too large to hold whole: `write` hands it over in pieces, text in whole lines
    // or the JSON document, whichever was asked for.
    void WriteStreamed(const std::function<void(const Sink&)>& write);
    // A progress line on the same stream, wiped before each message.
    void ClearsFirst(ProgressLine* line) { progress_ = line; }
    // A reporter for one line of a batch file: its messages and text start with the line, and
    // with --json its document goes to `document`, for the batch to gather.
    Reporter ForLine(std::size_t line, std::ostream& document) const {
        Reporter reporter(json_, json_ ? document : out_, err_, "line " + std::to_string(line) + ": ");
        reporter.progress_ = progress_;
        return reporter;
    }

private:
    void WriteText(std::string_view text);

    bool json_;
    std::ostream& out_;
    std::ostream& err_;
    std::string linePrefix_;
    ProgressLine* progress_ = nullptr;
};

}  // namespace cli

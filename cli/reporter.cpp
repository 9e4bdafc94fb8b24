/*
 * Sends a command's outcome to two streams: messages to the error stream, and the result, as text
 * or JSON, to the output stream. A progress line, if one is set, is cleared before anything is
 * written. Messages and text carry the line prefix, while JSON goes out unchanged, since a prefix
 * would break the document.
 */
#include "cli/reporter.h"

#include "cli/command_line.h"
#include "cli/render_json.h"

#include <algorithm>

namespace cli {
namespace {

std::string ErrorKind(ExitStatus status) {
    if (status == ExitStatus::BadInput) {
        return "bad_input";
    }
    if (status == ExitStatus::Interrupted) {
        return "interrupted";
    }
    return status == ExitStatus::NotDone ? "not_done" : "system_error";
}

}  // namespace

ExitStatus Reporter::Refuse(ExitStatus status, const std::vector<std::string>& messages) {
    if (progress_ != nullptr) {
        progress_->Clear();
    }
    for (const std::string& message : messages) {
        err_ << kProgram << ": " << linePrefix_ << message << "\n";
    }
    if (json_) {
        out_ << ErrorJson(ErrorKind(status), messages);
    }
    return status;
}

void Reporter::Warn(const std::vector<std::string>& warnings) {
    if (progress_ != nullptr && !warnings.empty()) {
        progress_->Clear();
    }
    for (const std::string& warning : warnings) {
        err_ << kProgram << ": warning: " << linePrefix_ << warning << "\n";
    }
}

void Reporter::Write(const std::string& text, const std::string& json) {
    // Standard output may share the terminal's line with the progress.
    if (progress_ != nullptr) {
        progress_->Clear();
    }
    if (json_) {
        out_ << json;
        return;
    }
    WriteText(text);
}

void Reporter::WriteStreamed(const std::function<void(const Sink&)>& write) {
    if (progress_ != nullptr) {
        progress_->Clear();
    }
    if (json_) {
        write([this](std::string_view piece) { out_ << piece; });
    } else {
        write([this](std::string_view piece) { WriteText(piece); });
    }
}

// Each call begins with the prefix, so a streamed piece has to start at the beginning of a line.
void Reporter::WriteText(std::string_view text) {
    if (linePrefix_.empty()) {
        out_ << text;
        return;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        // Without another newline, find gives npos and min falls back to the last character, so an
        // unfinished last line is still written and the loop ends. For "a\nb" the ends are 1 and
        // 2.
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1);
        out_ << linePrefix_ << text.substr(start, end + 1 - start);
        start = end + 1;
    }
}

}  // namespace cli

// A long command's progress on a terminal: one line on standard error, drawn over at each step
// and wiped before anything else is written there or the command ends.
#pragma once

#include "operations/progress.h"

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>

namespace cli {

// "addressing cameras: 3 of 10".
std::string ProgressText(const operations::ProgressEvent& event);

class ProgressLine : public operations::Progress {
public:
    explicit ProgressLine(std::ostream& err) : err_(err) {}
    ~ProgressLine() override { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Advanced(const operations::ProgressEvent& event) override;
    // Wipes the line, if one is drawn, so that the next text starts at its left.
    void Clear();

private:
    std::ostream& err_;
    std::mutex drawing_;
    std::size_t drawn_ = 0;  // characters on the line now
};

}  // namespace cli

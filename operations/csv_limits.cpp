/*
 * Walks a text byte by byte against the limits and keeps the first fault for good. CsvIntake feeds
 * it each piece and stores what passed, so both refuse everything after that fault.
 */
#include "operations/csv_limits.h"

namespace operations {

std::size_t CsvLimitCheck::Take(std::string_view piece) {
    if (fault_) {
        return 0;
    }
    for (std::size_t offset = 0; offset < piece.size(); ++offset) {
        const char character = piece[offset];
        // Remembered across calls, so a CR LF split between two pieces still ends one line.
        const bool lineFeedOfCrLf = character == '\n' && afterCarriageReturn_;
        afterCarriageReturn_ = character == '\r';
        if (character == '\0') {
            fault_ = CsvLineError{0, CsvFault::Utf16};
        } else if (++size_ > limits_.largestFile) {
            fault_ = CsvLineError{0, CsvFault::FileTooLarge};
        } else if (character == '\n' || character == '\r') {
            if (!lineFeedOfCrLf) {
                ++line_;
                lineLength_ = 0;
            }
        } else if (line_ > limits_.mostLines) {
            fault_ = CsvLineError{0, CsvFault::TooManyLines};
        } else if (++lineLength_ > limits_.longestLine) {
            fault_ = CsvLineError{line_, CsvFault::LineTooLong};
        }
        if (fault_) {
            return offset;
        }
    }
    return piece.size();
}

bool CsvIntake::Take(std::string_view piece) {
    if (check_.Fault()) {
        return false;
    }
    const std::size_t sound = check_.Take(piece);
    if (check_.Fault()) {
        text_.append(piece.substr(0, sound + 1));
        return false;
    }
    text_.append(piece);
    return true;
}

}  // namespace operations

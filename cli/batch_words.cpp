/*
 * Puts the fault codes of a batch file into words. BatchErrorText picks the sentence by the fault
 * and fills it from the error's fields; CSV faults and wrong field counts go through the two
 * helpers above it. Nothing here adds the file name or line number of the error itself, which is
 * the caller's part.
 */
#include "cli/batch_words.h"

#include "cli/validation.h"
#include "cli/value_text.h"

namespace cli {
namespace {

// The messages take their figures from this object, so a change to the defaults of CsvLimits
// changes the wording along with it.
constexpr operations::CsvLimits kLimits;

std::string CsvFaultText(operations::CsvFault fault) {
    switch (fault) {
        case operations::CsvFault::UnclosedQuote:
            return "a quoted field is not closed";
        case operations::CsvFault::QuoteInsideField:
            return "a quote inside a field that does not start with one";
        case operations::CsvFault::TextAfterClosingQuote:
            return "text after a closing quote";
        case operations::CsvFault::Utf16:
            return "the file is UTF-16 text (or holds NUL bytes); save it as UTF-8";
        case operations::CsvFault::LineTooLong:
            return "the line is longer than " + std::to_string(kLimits.longestLine) +
                   " bytes, the most a line of a batch file may hold";
        case operations::CsvFault::TooManyLines:
            return "the file has more than " + std::to_string(kLimits.mostLines) +
                   " lines, the most a batch file may hold";
        case operations::CsvFault::FileTooLarge:
            // Shifting right by 20 divides by 1048576, so 5242880 bytes read as 5 MiB. A part of a
            // MiB would be dropped from the message.
            return "the file is larger than " + std::to_string(kLimits.largestFile >> 20) +
                   " MiB, the most a batch file may hold";
    }
    // Reached just for a value outside the cases above. The switch has no default, which lets a
    // compiler warn when a new fault has no words.
    return "the file cannot be read as CSV";
}

// "expected 3 or 4 fields (mac,ip,mask[,gateway])"
std::string ExpectedFields(const operations::BatchLineError& error) {
    const std::size_t width = error.columns.size();
    std::string names;
    for (std::size_t position = 0; position < width; ++position) {
        // The bracket opens at the first column a line may leave out. With four columns and
        // `shortest` at 4 no position matches, so no bracket is opened or closed.
        names += (position == error.shortest ? "[," : position == 0 ? "" : ",") + error.columns[position];
    }
    if (error.shortest < width) {
        names += "]";
    }
    // Names just the two ends, which covers every allowed count as long as they differ by one, as
    // with 3 and 4.
    const std::string count = error.shortest == width
                                  ? std::to_string(width)
                                  : std::to_string(error.shortest) + " or " + std::to_string(width);
    return "expected " + count + " fields (" + names + ")";
}

}  // namespace

// Which fields of the error are read depends on its fault: FieldCount needs `columns`, `shortest`
// and `found`, while MacTwice and IpTwice need the address and `earlierLine`. A new fault needs a
// case here and its fields filled where it is raised.
std::string BatchErrorText(const operations::BatchLineError& error) {
    using Fault = operations::BatchFault;
    switch (error.fault) {
        case Fault::Csv:
            return CsvFaultText(error.csv);
        case Fault::HeaderIsACamera:
            return "the first line must be a header (mac,ip,mask,gateway), not a camera";
        case Fault::UnknownColumn:
            // An unknown name is whatever text the file holds, so it is quoted to set it apart
            // from the sentence.
            return "unknown column " + Quoted(error.column) +
                   " in the header (the columns are mac, ip, mask and gateway)";
        case Fault::ColumnTwice:
            return "the header names column " + error.column + " twice";
        case Fault::NoColumn:
            return "the header has no column " + error.column;
        case Fault::FieldCount:
            return ExpectedFields(error) + ", found " + std::to_string(error.found);
        case Fault::BadValue:
            return RefusalText(error.value);
        case Fault::MacTwice:
            return "MAC " + MacText(error.mac) + " is already on line " + std::to_string(error.earlierLine);
        case Fault::IpTwice:
            return "IP " + Dotted(error.ip) + " is already on line " + std::to_string(error.earlierLine);
        case Fault::Empty:
            return "no header line and no camera";
        case Fault::NoCamera:
            return "no camera after the header line";
    }
    return "this line cannot be read";
}

}  // namespace cli

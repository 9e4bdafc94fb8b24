// A CSV reader for the batch file: comma-separated fields, one record a line (LF or CR LF), a
// field in double quotes may hold commas, line breaks and doubled quotes. Blanks around a field
// are dropped; blank lines are skipped; a leading UTF-8 byte-order mark is ignored. A file whose
// first line holds semicolons and no comma is semicolon-separated, as spreadsheet programs write
// it where the comma is the decimal sign. UTF-16 text is refused whole, and so is a text beyond
// the limits below.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace operations {

struct CsvRecord {
    std::size_t line = 0;  // where the record starts, counted from 1
    std::vector<std::string> fields;
};

enum class CsvFault {
    UnclosedQuote,          // the text ends inside a quoted field
    QuoteInsideField,       // a quote inside a field that does not start with one
    TextAfterClosingQuote,
    Utf16,                  // UTF-16 text, or NUL bytes, refused whole
    LineTooLong,
    TooManyLines,           // refused whole
    FileTooLarge,           // refused whole
};

struct CsvLineError {
    std::size_t line = 0;  // 0: the whole file
    CsvFault fault = CsvFault::UnclosedQuote;
    friend bool operator==(const CsvLineError&, const CsvLineError&) = default;
};

struct CsvDocument {
    std::vector<CsvRecord> records;
    std::vector<CsvLineError> errors;  // a record with an error is left out of `records`
};

// How much of a batch file is read: far more than any plant's file holds, and little enough that
// an endless or garbled input (a stream of zeros, `yes`, the wrong file) is refused after a
// moment instead of filling the memory. A NUL byte ends the reading at once: no text file of
// cameras holds one.
struct CsvLimits {
    std::size_t longestLine = 4096;             // bytes, its line break not counted
    std::size_t mostLines = 100'000;
    std::size_t largestFile = 4 * 1024 * 1024;  // bytes
};

CsvDocument ReadCsv(std::string_view text, const CsvLimits& limits = {});

}  // namespace operations

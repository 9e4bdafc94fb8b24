// A CSV reader for the batch file: comma-separated fields, one record a line (LF or CR LF), a
// field in double quotes may hold commas, line breaks and doubled quotes. Blanks around a field
// are dropped; blank lines are skipped; a leading UTF-8 byte-order mark is ignored. A file whose
// first line holds semicolons and no comma is semicolon-separated, as spreadsheet programs write
// it where the comma is the decimal sign. UTF-16 text is refused whole.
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
};

struct CsvLineError {
    std::size_t line = 0;  // 0: the whole file
    CsvFault fault = CsvFault::UnclosedQuote;
};

struct CsvDocument {
    std::vector<CsvRecord> records;
    std::vector<CsvLineError> errors;  // a record with an error is left out of `records`
};

CsvDocument ReadCsv(std::string_view text);

}  // namespace operations

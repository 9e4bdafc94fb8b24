// The batch file's CSV: fields, quoting, line breaks and the line each record starts on.
#include "operations/csv_table.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace operations {
namespace {

using Fields = std::vector<std::string>;

// One text with the records expected from it; lines runs parallel to records and holds the line,
// counted from 1, on which each record starts.
struct RecordCase {
    const char* name;
    std::string text;
    std::vector<Fields> records;
    std::vector<std::size_t> lines;
    // Makes a failing row print its name instead of the raw bytes of its text.
    friend void PrintTo(const RecordCase& row, std::ostream* out) { *out << row.name; }
};

class CsvRecords : public testing::TestWithParam<RecordCase> {};

// Fields and starting lines are split into two lists so that each can be compared with its column
// in the row as a whole.
TEST_P(CsvRecords, AreReadWithTheirFieldsAndStartingLines) {
    const CsvDocument document = ReadCsv(GetParam().text);
    EXPECT_TRUE(document.errors.empty()) << "line " << document.errors.front().line;
    std::vector<Fields> records;
    std::vector<std::size_t> lines;
    for (const CsvRecord& record : document.records) {
        records.push_back(record.fields);
        lines.push_back(record.line);
    }
    EXPECT_EQ(records, GetParam().records);
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CsvRecords,
    testing::Values(
        RecordCase{"Plain", "a,b,c\nd,e,f\n", {{"a", "b", "c"}, {"d", "e", "f"}}, {1, 2}},
        RecordCase{"CrLfAndNoFinalBreak", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        RecordCase{"LoneCarriageReturns", "a\rb\r", {{"a"}, {"b"}}, {1, 2}},
        RecordCase{"BlanksAroundFieldsDropped", "  a ,\tb\t, c \n", {{"a", "b", "c"}}, {1}},
        RecordCase{"EmptyFieldsKept", "a,,\n,b\n", {{"a", "", ""}, {"", "b"}}, {1, 2}},
        RecordCase{"BlankLinesSkipped", "\na\n\n  \nb\n\n", {{"a"}, {"b"}}, {2, 5}},
        RecordCase{"QuotedCommaAndDoubledQuote", "\"a,b\",\"say \"\"hi\"\"\"\n",
                   {{"a,b", "say \"hi\""}}, {1}},
        RecordCase{"QuotedBlanksKeptAndBlanksAroundQuotesDropped", " \" a \" ,b\n", {{" a ", "b"}}, {1}},
        RecordCase{"QuotedLineBreaksCountAsLines", "\"a\nb\",c\r\nd\n\"e\r\nf\"\ng\n",
                   {{"a\nb", "c"}, {"d"}, {"e\r\nf"}, {"g"}}, {1, 3, 4, 6}},
        RecordCase{"EmptyQuotedFieldIsARecord", "\"\"\n", {{""}}, {1}},
        RecordCase{"ByteOrderMarkIgnored", "\xEF\xBB\xBFmac,ip\n", {{"mac", "ip"}}, {1}},
        RecordCase{"SemicolonSeparated", "\xEF\xBB\xBF\r\nmac;ip\r\n\"a;b\";c,d\r\n",
                   {{"mac", "ip"}, {"a;b", "c,d"}}, {2, 3}},
        RecordCase{"CommaWinsWhenTheFirstLineHasBoth", "a;b,c\n", {{"a;b", "c"}}, {1}}),
    testsupport::CaseName());

struct ErrorCase {
    const char* name;
    std::string text;
    std::size_t line;
    CsvFault fault;
    std::size_t recordsKept;
    friend void PrintTo(const ErrorCase& row, std::ostream* out) { *out << row.name; }
};

class CsvErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CsvErrors, NameTheLineAndLeaveTheRecordOut) {
    const CsvDocument document = ReadCsv(GetParam().text);
    // Stops the test when the count is off, since the lines below index the first error.
    ASSERT_EQ(document.errors.size(), 1u);
    EXPECT_EQ(document.errors[0].line, GetParam().line);
    EXPECT_EQ(document.errors[0].fault, GetParam().fault);
    EXPECT_EQ(document.records.size(), GetParam().recordsKept);
}

// An unclosed quote is reported on the line where it opens and swallows the rest, so only \"a\" is
// kept. The other two quoting faults cost just their own record, and reading goes on with the next
// line. The UTF-16 rows pass an explicit length because their text contains NUL bytes, at which a
// plain C string would end.
INSTANTIATE_TEST_SUITE_P(
    Rows, CsvErrors,
    testing::Values(
        ErrorCase{"UnclosedQuote", "a\n\"b,c\nd\n", 2, CsvFault::UnclosedQuote, 1},
        ErrorCase{"QuoteInsideAField", "a\nb\"c\",d\ne\n", 2,
                  CsvFault::QuoteInsideField, 2},
        ErrorCase{"TextAfterTheClosingQuote", "\"a\"b,c\nd\n", 1, CsvFault::TextAfterClosingQuote, 1},
        ErrorCase{"Utf16LittleEndian", std::string("\xFF\xFEm\0a\0c\0\n\0", 10), 0,
                  CsvFault::Utf16, 0},
        ErrorCase{"Utf16BigEndian", std::string("\xFE\xFF\0m\0a\0c\0\n", 10), 0,
                  CsvFault::Utf16, 0},
        ErrorCase{"Utf16WithoutByteOrderMark", std::string("m\0a\0c\0\n\0", 8), 0,
                  CsvFault::Utf16, 0}),
    testsupport::CaseName());

}  // namespace
}  // namespace operations

// The batch file's limits: a NUL byte, a line too long, too many lines, a file too large, each
// found as the whole text is read and as its pieces come, and never more taken than shows it.
#include "operations/csv_limits.h"
#include "operations/csv_table.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace operations {
namespace {

// Small limits, so that each row shows its edge in a few bytes.
constexpr CsvLimits kSmall{8, 3, 40};

struct LimitCase {
    const char* name;
    std::string text;
    std::optional<CsvLineError> fault;
    CsvLimits limits = kSmall;
    friend void PrintTo(const LimitCase& row, std::ostream* out) { *out << row.name; }
};

std::optional<CsvLineError> FirstError(const CsvDocument& document) {
    if (document.errors.empty()) {
        return std::nullopt;
    }
    return document.errors.front();
}

class CsvLimitRows : public testing::TestWithParam<LimitCase> {};

TEST_P(CsvLimitRows, RefuseTheWholeTextForItsFirstFault) {
    const CsvDocument document = ReadCsv(GetParam().text, GetParam().limits);
    EXPECT_EQ(FirstError(document), GetParam().fault);
    if (GetParam().fault) {
        EXPECT_EQ(document.errors.size(), 1u);
        EXPECT_TRUE(document.records.empty());
    }
}

// Whatever the pieces, the intake stops at the faulty byte, and what it took is refused for the
// same fault.
TEST_P(CsvLimitRows, AreFoundAsThePiecesCome) {
    for (std::size_t width = 1; width <= 5; ++width) {
        CsvIntake intake(GetParam().limits);
        const std::string& text = GetParam().text;
        bool taking = true;
        std::size_t offered = 0;
        for (; taking && offered < text.size(); offered += width) {
            taking = intake.Take(std::string_view(text).substr(offered, width));
        }
        EXPECT_EQ(taking, !GetParam().fault) << "pieces of " << width;
        EXPECT_EQ(FirstError(ReadCsv(intake.Text(), GetParam().limits)), GetParam().fault)
            << "pieces of " << width;
        EXPECT_EQ(intake.Text(), text.substr(0, intake.Text().size())) << "pieces of " << width;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CsvLimitRows,
    testing::Values(
        LimitCase{"EveryLimitReachedButNoneBroken", "12345678\n2\n3\n", std::nullopt},
        LimitCase{"LineBreaksAreNotCounted", "12345678\r\n12345678\r12345678", std::nullopt},
        LimitCase{"BlankLinesAfterTheLastAreNoLine", "1\n2\n3\n\r\n\n", std::nullopt},
        LimitCase{"LineOneByteTooLong", "mac\n123456789\n", CsvLineError{2, CsvFault::LineTooLong}},
        LimitCase{"QuotedLineBreaksEndLinesToo", "\"1234567\n12345678\n123456789\"\n",
                  CsvLineError{3, CsvFault::LineTooLong}},
        LimitCase{"OneLineTooMany", "1\r\n2\r\n3\r\n4\r\n", CsvLineError{0, CsvFault::TooManyLines}},
        LimitCase{"OneByteTooMany", std::string(40, '\n') + "1", CsvLineError{0, CsvFault::FileTooLarge},
                  CsvLimits{8, 100, 40}},
        LimitCase{"NulOnItsOwn", std::string("mac\n\0\n", 6), CsvLineError{0, CsvFault::Utf16}},
        LimitCase{"NulBeforeALineTooLong", std::string("1\0" "23456789", 10),
                  CsvLineError{0, CsvFault::Utf16}},
        LimitCase{"ALineTooLongBeforeANul", std::string("123456789\0", 10),
                  CsvLineError{1, CsvFault::LineTooLong}}),
    testsupport::CaseName());

TEST(CsvIntake, TakesNothingAfterTheFirstNul) {
    CsvIntake intake;
    const std::string zeros(64 * 1024, '\0');
    EXPECT_FALSE(intake.Take(zeros));
    EXPECT_FALSE(intake.Take("mac,ip,mask\n"));
    EXPECT_EQ(intake.Text(), std::string(1, '\0'));
}

// `yes 'MAC,IP,MASK'`: refused once the line limit is passed, holding no more than the limits.
TEST(CsvIntake, RefusesAnEndlessInputWithinItsLimits) {
    constexpr CsvLimits kLimits;
    CsvIntake intake;
    std::string piece;
    for (int line = 0; line < 1000; ++line) {
        piece += "MAC,IP,MASK\n";
    }
    std::size_t offered = 0;
    while (intake.Take(piece)) {
        offered += piece.size();
        ASSERT_LE(offered, kLimits.largestFile) << "still taking";
    }
    EXPECT_LE(intake.Text().size(), kLimits.largestFile);
    EXPECT_EQ(FirstError(ReadCsv(intake.Text())), (CsvLineError{0, CsvFault::TooManyLines}));
}

}  // namespace
}  // namespace operations

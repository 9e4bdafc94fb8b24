// The batch file's refusals as the command line words them, each with its line number.
#include "cli/batch_words.h"

#include "cli/value_text.h"
#include "operations/batch_plan.h"
#include "operations/csv_table.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace cli {
namespace {

using operations::BatchPlan;
using operations::PlanBatch;
using operations::ReadCsv;

// The plan's errors are worded by BatchErrorText here, so these tests cover the wording as well as
// what PlanBatch finds. A line number of 0 marks a refusal of the file as a whole.
std::vector<std::string> Errors(const BatchPlan& plan) {
    std::vector<std::string> errors;
    for (const operations::BatchLineError& error : plan.errors) {
        errors.push_back(std::to_string(error.line) + ": " + BatchErrorText(error));
    }
    return errors;
}

TEST(BatchPlan, NamesEveryBadLineAndKeepsNoneOfTheFileApart) {
    const BatchPlan plan = PlanBatch(ReadCsv(
        "mac,ip,mask\n"
        "02005E100001,198.51.100.11,255.255.255.0\n"
        "02005E100002,198.51.100.0,255.255.255.0\n"
        "02005E100003,198.51.100.13\n"
        "02005E100001,198.51.100.14,255.255.255.0\n"
        "02005E100005,198.51.100.11,255.255.255.0\n"
        "02005E100006,198.51.100.16,255.255.255.0,10.0.0.1\n"
        "\"02005E100007,198.51.100.17,255.255.255.0\n"));
    EXPECT_EQ(Errors(plan), (std::vector<std::string>{
                                "3: IP 198.51.100.0 is the network address of 198.51.100.0/24",
                                "4: expected 3 fields (mac,ip,mask), found 2",
                                "5: MAC 02:00:5E:10:00:01 is already on line 2",
                                "6: IP 198.51.100.11 is already on line 2",
                                "7: expected 3 fields (mac,ip,mask), found 4",
                                "8: a quoted field is not closed"}));
}

// Covers faults in the text itself, before any address matters. The limits are each passed by
// exactly one, so a limit that is off by one the strict way is not noticed here, but a looser one
// is.
TEST(BatchPlan, WordsEachFaultOfTheReader) {
    EXPECT_EQ(Errors(PlanBatch(ReadCsv("mac,ip,mask\na\"b,c\n\"d\"e\n"))),
              (std::vector<std::string>{"2: a quote inside a field that does not start with one",
                                        "3: text after a closing quote"}));
    // The length of 8 is needed because the text holds NULs: built from the bare literal, the
    // string would end after "m". The bytes are "mac" and a newline as little-endian UTF-16.
    EXPECT_EQ(Errors(PlanBatch(ReadCsv(std::string("m\0a\0c\0\n\0", 8)))),
              std::vector<std::string>{
                  "0: the file is UTF-16 text (or holds NUL bytes); save it as UTF-8"});
    // 4097 bytes before the newline, one more than a line may hold. The missing fields of this
    // line are not reported as well.
    EXPECT_EQ(Errors(PlanBatch(ReadCsv("mac,ip,mask\n" + std::string(4097, 'a') + "\n"))),
              std::vector<std::string>{
                  "2: the line is longer than 4096 bytes, the most a line of a batch file may hold"});
    std::string lines;
    // Counting from 0 through 100,000 writes 100,001 lines, one over the limit. The first line is
    // no valid header either, but the refusal of the whole file stands alone.
    for (int line = 0; line <= 100'000; ++line) {
        lines += "a\n";
    }
    EXPECT_EQ(Errors(PlanBatch(ReadCsv(lines))),
              std::vector<std::string>{
                  "0: the file has more than 100000 lines, the most a batch file may hold"});
    // 4,194,305 newlines are one byte over 4 MiB and also far over the line limit, so this fixes
    // that the size is the fault reported.
    EXPECT_EQ(Errors(PlanBatch(ReadCsv(std::string(4 * 1024 * 1024 + 1, '\n')))),
              std::vector<std::string>{"0: the file is larger than 4 MiB, the most a batch file may hold"});
}

// A header variant with the result its one data row must give, written as text so that a camera
// and a refusal compare alike.
struct HeaderCase {
    const char* name;
    std::string text;
    // The camera of the file's one row as "MAC IP MASK GATEWAY", or the refusals.
    std::vector<std::string> expected;
    // Keeps failure output to the row's name, since GoogleTest looks this function up through the
    // type of its argument.
    friend void PrintTo(const HeaderCase& row, std::ostream* out) { *out << row.name; }
};

class BatchHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(BatchHeader, NamesTheColumnsInAnyOrderAndCase) {
    const BatchPlan plan = PlanBatch(ReadCsv(GetParam().text));
    // Starting from the refusals keeps an unexpected one in the comparison, even when the camera
    // itself was read correctly.
    std::vector<std::string> found = Errors(plan);
    for (const operations::PlannedCamera& camera : plan.cameras) {
        const operations::Assignment& a = camera.assignment;
        // Written in one fixed order, so the same camera gives the same text under any column
        // order.
        found.push_back(MacText(a.mac) + " " + Dotted(a.ip) + " " + Dotted(a.mask) + " " + Dotted(a.gateway));
    }
    EXPECT_EQ(found, GetParam().expected);
}

// UnknownColumn yields two errors from one header: "address" is not a column, and ip is then
// absent. ColumnTwice shows that "IP" and "ip" count as the same name. A trailing separator in the
// header makes an empty column name, which is refused, although an empty last field in a data row
// can stand for no gateway.
INSTANTIATE_TEST_SUITE_P(
    Rows, BatchHeader,
    testing::Values(
        HeaderCase{"GatewayBeforeMask", "mac,ip,gateway,mask\n02005E100001,198.51.100.11,198.51.100.254,255.255.255.0\n",
                   {"02:00:5E:10:00:01 198.51.100.11 255.255.255.0 198.51.100.254"}},
        HeaderCase{"AnyOrderAnyCase", "Mask;GATEWAY;Ip;MAC\n255.255.0.0;10.1.0.1;10.1.2.3;02-00-5E-10-00-01\n",
                   {"02:00:5E:10:00:01 10.1.2.3 255.255.0.0 10.1.0.1"}},
        HeaderCase{"WithoutGateway", "ip,mac,mask\n198.51.100.11,02005E100001,255.255.255.0\n",
                   {"02:00:5E:10:00:01 198.51.100.11 255.255.255.0 0.0.0.0"}},
        HeaderCase{"TrailingGatewayLeftOut", "mac,ip,mask,gateway\n02005E100001,198.51.100.11,255.255.255.0\n",
                   {"02:00:5E:10:00:01 198.51.100.11 255.255.255.0 0.0.0.0"}},
        HeaderCase{"LeadingGatewayCannotBeLeftOut", "gateway,mac,ip,mask\n02005E100001,198.51.100.11,255.255.255.0\n",
                   {"2: expected 4 fields (gateway,mac,ip,mask), found 3"}},
        HeaderCase{"UnknownColumn", "mac,address,mask\n02005E100001,198.51.100.11,255.255.255.0\n",
                   {"1: unknown column \"address\" in the header (the columns are mac, ip, mask and gateway)",
                    "1: the header has no column ip"}},
        HeaderCase{"MissingMask", "mac,ip\n02005E100001,198.51.100.11\n", {"1: the header has no column mask"}},
        HeaderCase{"ColumnTwice", "mac,ip,mask,IP\n02005E100001,198.51.100.11,255.255.255.0,198.51.100.12\n",
                   {"1: the header names column ip twice"}},
        HeaderCase{"TrailingSeparatorNamesNoColumn", "mac,ip,mask,\n02005E100001,198.51.100.11,255.255.255.0,\n",
                   {"1: unknown column \"\" in the header (the columns are mac, ip, mask and gateway)"}},
        HeaderCase{"ARefusedHeaderComesBeforeALaterLinesError", "mac,ip,mask,extra\n\"02005E100001,198.51.100.11\n",
                   {"1: unknown column \"extra\" in the header (the columns are mac, ip, mask and gateway)",
                    "2: a quoted field is not closed"}}),
    testsupport::CaseName());

// Three ways to have no camera, each with its own words: a camera where the header belongs, a
// header followed by a blank line, and no text at all.
TEST(BatchPlan, RefusesAFileWithoutHeaderOrWithoutCamera) {
    EXPECT_EQ(Errors(PlanBatch(ReadCsv("02005E100001,198.51.100.11,255.255.255.0\n"))),
              std::vector<std::string>{
                  "1: the first line must be a header (mac,ip,mask,gateway), not a camera"});
    EXPECT_EQ(Errors(PlanBatch(ReadCsv("mac,ip,mask\n\n"))),
              std::vector<std::string>{"1: no camera after the header line"});
    EXPECT_EQ(Errors(PlanBatch(ReadCsv(""))),
              std::vector<std::string>{"1: no header line and no camera"});
}

}  // namespace
}  // namespace cli

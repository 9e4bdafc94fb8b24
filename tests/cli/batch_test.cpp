// The batch file checked whole before anything is sent: each bad line named with its number.
#include "cli/batch.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace cli {
namespace {

// Flattens the refusals to "line: message" in the plan's own order, so one comparison checks the
// line numbers, the wording and the order together.
std::vector<std::string> Errors(const BatchPlan& plan) {
    std::vector<std::string> errors;
    for (const CsvLineError& error : plan.errors) {
        errors.push_back(std::to_string(error.line) + ": " + error.message);
    }
    return errors;
}

// The rows differ in how they write the same kind of data: plain, quoted with dashes and padded
// with spaces, and bare hex digits with an empty last field. One row also ends in CRLF among LF
// lines.
TEST(BatchPlan, TakesEveryCameraAfterTheHeaderInFileOrder) {
    const BatchPlan plan = PlanBatch(ReadCsv(
        "mac,ip,mask,gateway\n"
        "02:00:5E:10:00:01,198.51.100.11,255.255.255.0\n"
        "\n"
        "\"02-00-5E-10-00-02\", 198.51.100.12 ,255.255.255.0,198.51.100.254\r\n"
        "02005E100003,203.0.113.13,255.255.255.0,\n"));
    // The streamed text is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(plan.errors.empty()) << Errors(plan).front();
    // An assertion that ends the test, because the lines below index the three cameras.
    ASSERT_EQ(plan.cameras.size(), 3u);
    EXPECT_EQ(plan.cameras[0].line, 2u);
    EXPECT_EQ(plan.cameras[1].line, 4u);
    EXPECT_EQ(plan.cameras[2].line, 5u);
    EXPECT_EQ(MacText(plan.cameras[1].assignment.mac), "02:00:5E:10:00:02");
    EXPECT_EQ(Dotted(plan.cameras[1].assignment.ip), "198.51.100.12");
    EXPECT_EQ(Dotted(plan.cameras[1].assignment.gateway), "198.51.100.254");
    // The gateway field is there but empty after the trailing comma, and reads as 0.0.0.0.
    EXPECT_EQ(Dotted(plan.cameras[2].assignment.gateway), "0.0.0.0");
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

// One small file and what the plan must make of it. Cameras and refusals share one list of
// strings, so a single comparison covers both outcomes.
struct HeaderCase {
    const char* name;
    std::string text;
    // The camera of the file's one row as "MAC IP MASK GATEWAY", or the refusals.
    std::vector<std::string> expected;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name; otherwise it
    // would print the bytes of the struct.
    friend void PrintTo(const HeaderCase& row, std::ostream* out) { *out << row.name; }
};

class BatchHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(BatchHeader, NamesTheColumnsInAnyOrderAndCase) {
    const BatchPlan plan = PlanBatch(ReadCsv(GetParam().text));
    // Refusals come first and cameras are added after them, so a row that expects a camera also
    // fails if anything was refused.
    std::vector<std::string> found = Errors(plan);
    for (const operations::PlannedCamera& camera : plan.cameras) {
        const operations::Assignment& a = camera.assignment;
        // The order here is fixed, whatever order the header has, so a value read from the wrong
        // column shows up in the wrong place.
        found.push_back(MacText(a.mac) + " " + Dotted(a.ip) + " " + Dotted(a.mask) + " " + Dotted(a.gateway));
    }
    EXPECT_EQ(found, GetParam().expected);
}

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

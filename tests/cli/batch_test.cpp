// The batch file checked whole before anything is sent: each bad line named with its number.
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cli {
namespace {

std::vector<std::string> Errors(const BatchPlan& plan) {
    std::vector<std::string> errors;
    for (const CsvLineError& error : plan.errors) {
        errors.push_back(std::to_string(error.line) + ": " + error.message);
    }
    return errors;
}

TEST(BatchPlan, TakesEveryCameraAfterTheHeaderInFileOrder) {
    const BatchPlan plan = PlanBatch(ReadCsv(
        "mac,ip,mask,gateway\n"
        "02:00:5E:10:00:01,198.51.100.11,255.255.255.0\n"
        "\n"
        "\"02-00-5E-10-00-02\", 198.51.100.12 ,255.255.255.0,198.51.100.254\r\n"
        "02005E100003,203.0.113.13,255.255.255.0,\n"));
    EXPECT_TRUE(plan.errors.empty()) << Errors(plan).front();
    ASSERT_EQ(plan.cameras.size(), 3u);
    EXPECT_EQ(plan.cameras[0].line, 2u);
    EXPECT_EQ(plan.cameras[1].line, 4u);
    EXPECT_EQ(plan.cameras[2].line, 5u);
    EXPECT_EQ(MacText(plan.cameras[1].assignment.mac), "02:00:5E:10:00:02");
    EXPECT_EQ(Dotted(plan.cameras[1].assignment.ip), "198.51.100.12");
    EXPECT_EQ(Dotted(plan.cameras[1].assignment.gateway), "198.51.100.254");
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
        "02005E100006,198.51.100.16,255.255.255.0,10.0.0.1,extra\n"
        "\"02005E100007,198.51.100.17,255.255.255.0\n"));
    EXPECT_EQ(Errors(plan), (std::vector<std::string>{
                                "3: IP 198.51.100.0 is the network address of 198.51.100.0/24",
                                "4: expected 3 or 4 fields (mac,ip,mask[,gateway]), found 2",
                                "5: MAC 02:00:5E:10:00:01 is already on line 2",
                                "6: IP 198.51.100.11 is already on line 2",
                                "7: expected 3 or 4 fields (mac,ip,mask[,gateway]), found 5",
                                "8: a quoted field is not closed"}));
}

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

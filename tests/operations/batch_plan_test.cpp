// The batch file checked whole before anything is sent: each bad line named with its number and
// what is wrong with it.
#include "operations/batch_plan.h"

#include "gvcp/addresses.h"
#include "platform/net/ipv4.h"

#include <gtest/gtest.h>

#include <string>

namespace operations {
namespace {

std::string Dotted(platform::Ipv4Value address) { return platform::FormatDottedIpv4(address); }

TEST(BatchPlan, TakesEveryCameraAfterTheHeaderInFileOrder) {
    const BatchPlan plan = PlanBatch(ReadCsv(
        "mac,ip,mask,gateway\n"
        "02:00:5E:10:00:01,198.51.100.11,255.255.255.0\n"
        "\n"
        "\"02-00-5E-10-00-02\", 198.51.100.12 ,255.255.255.0,198.51.100.254\r\n"
        "02005E100003,203.0.113.13,255.255.255.0,\n"));
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(plan.errors.empty()) << "line " << plan.errors.front().line;
    ASSERT_EQ(plan.cameras.size(), 3u);
    EXPECT_EQ(plan.cameras[0].line, 2u);
    EXPECT_EQ(plan.cameras[1].line, 4u);
    EXPECT_EQ(plan.cameras[2].line, 5u);
    // Quotes and dashes in the file make no difference to the MAC that is read.
    EXPECT_EQ(gvcp::FormatMacAddress(plan.cameras[1].assignment.mac, ":"), "02:00:5E:10:00:02");
    EXPECT_EQ(Dotted(plan.cameras[1].assignment.ip), "198.51.100.12");
    EXPECT_EQ(Dotted(plan.cameras[1].assignment.gateway), "198.51.100.254");
    // An empty gateway field means no gateway and reads as 0.0.0.0.
    EXPECT_EQ(Dotted(plan.cameras[2].assignment.gateway), "0.0.0.0");
}

TEST(BatchPlan, SaysOfEachBadLineWhatIsWrongWithIt) {
    const BatchPlan plan = PlanBatch(ReadCsv(
        "mac,ip,mask,gateway\n"
        "02005E100001,198.51.100.11,255.255.255.0\n"
        "02005E100002,198.51.100.0,255.255.255.0\n"
        "02005E100003,198.51.100.13\n"
        "02005E100001,198.51.100.14,255.255.255.0\n"
        "02005E100005,198.51.100.11,255.255.255.0\n"
        "\"02005E100007,198.51.100.17,255.255.255.0\n"));
    // The size is tested first, so cameras[0] is read only when it exists.
    EXPECT_TRUE(plan.cameras.size() == 1 && plan.cameras[0].line == 2);
    ASSERT_EQ(plan.errors.size(), 5u);

    EXPECT_EQ(plan.errors[0].line, 3u);
    EXPECT_EQ(plan.errors[0].fault, BatchFault::BadValue);
    EXPECT_EQ(plan.errors[0].value.fault, ValueFault::NetworkAddress);
    EXPECT_EQ(plan.errors[0].value.field, ValueField::Ip);

    EXPECT_EQ(plan.errors[1].fault, BatchFault::FieldCount);
    EXPECT_EQ(plan.errors[1].found, 2u);
    // Three fields are enough because the gateway may be left out.
    EXPECT_EQ(plan.errors[1].shortest, 3u);
    EXPECT_EQ(plan.errors[1].columns, (std::vector<std::string>{"mac", "ip", "mask", "gateway"}));

    EXPECT_EQ(plan.errors[2].fault, BatchFault::MacTwice);
    EXPECT_EQ(plan.errors[2].earlierLine, 2u);
    EXPECT_EQ(plan.errors[3].fault, BatchFault::IpTwice);
    EXPECT_EQ(Dotted(plan.errors[3].ip), "198.51.100.11");
    EXPECT_EQ(plan.errors[3].earlierLine, 2u);

    EXPECT_EQ(plan.errors[4].line, 7u);
    EXPECT_EQ(plan.errors[4].fault, BatchFault::Csv);
    EXPECT_EQ(plan.errors[4].csv, CsvFault::UnclosedQuote);
}

}  // namespace
}  // namespace operations

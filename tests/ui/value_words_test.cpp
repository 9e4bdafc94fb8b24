// The window's words for refused values: short, beside the field, and with the line number for a
// batch file.
#include "ui/value_words.h"

#include "operations/batch_plan.h"
#include "operations/csv_table.h"
#include "operations/value_checks.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ui {
namespace {

// One row: the three texts go to CheckAddressing as an operator would type them, with an empty
// gateway where the row has none, and the words are compared whole, final full stop included.
struct WordsCase {
    const char* name;
    const char* ip;
    const char* mask;
    const char* gateway;
    const char* words;
    // googletest finds this by argument-dependent lookup; without it a failing row would be
    // printed as the raw bytes of its pointers.
    friend void PrintTo(const WordsCase& row, std::ostream* out) { *out << row.name; }
};

class RefusalWordsRows : public testing::TestWithParam<WordsCase> {};

TEST_P(RefusalWordsRows, SayWhatIsWrongWithoutNamingTheField) {
    const auto checked = operations::CheckAddressing(GetParam().ip, GetParam().mask, GetParam().gateway);
    const operations::ValueRefusal* refusal = operations::RefusalOf(checked);
    // The assertion ends the test here when a row's values are accepted, so the next line does not
    // dereference null.
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(RefusalWords(*refusal), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusalWordsRows,
    testing::Values(
        WordsCase{"NotAnAddress", "192.168.0", "255.255.255.0", "", "Not an IPv4 address."},
        WordsCase{"MaskWithHoles", "192.168.0.10", "255.0.255.0", "", "Not a subnet mask: ones, then zeros."},
        WordsCase{"SlashThirtyTwo", "192.168.0.10", "255.255.255.255", "",
                  "/32 leaves no subnet to share with this computer: use /1 to /30."},
        WordsCase{"SlashZero", "192.168.0.10", "0.0.0.0", "",
                  "/0 leaves no subnet to share with this computer: use /1 to /30."},
        WordsCase{"Unspecified", "0.0.0.0", "255.255.255.0", "", "0.0.0.0 is no address a camera can take."},
        WordsCase{"NetworkAddress", "192.168.0.0", "255.255.255.0", "", "The network address of 192.168.0.0/24."},
        WordsCase{"BroadcastAddress", "192.168.0.255", "255.255.255.0", "", "The broadcast address of 192.168.0.0/24."},
        WordsCase{"Loopback", "127.0.0.5", "255.0.0.0", "", "A loopback address."},
        WordsCase{"GatewayOutside", "192.168.0.10", "255.255.255.0", "192.168.1.1",
                  "Outside the subnet 192.168.0.0/24."}),
    testsupport::CaseName());

TEST(RefusalWords, NameTheHostsInterfaceAndTheNamesLength) {
    const std::vector<platform::Ipv4Interface> host{{"eth0", 2, 0xC0000201, 0xFFFFFF00, true, false, true}};
    // Each input in this test must be one that is refused, as the result is dereferenced without a
    // check.
    EXPECT_EQ(RefusalWords(*operations::HostAddressRefusal(0xC0000201, 0xFFFFFF00, host)),
              "This computer's own address (eth0).");
    EXPECT_EQ(RefusalWords(*operations::HostAddressRefusal(0xC0000229, 0xFFFFFFFC, host)),
              "Puts the camera in 192.0.2.40/30, which leaves out this computer's 192.0.2.1 "
              "(eth0): the camera could not answer it.");
    // The text is 17 bytes long, one over the limit.
    EXPECT_EQ(RefusalWords(*operations::UserDefinedNameRefusal("seventeen bytes!!")),
              "17 characters: a camera keeps at most 16.");
}

TEST(BatchLineWords, NumberEachLineAndNameTheField) {
    const operations::BatchPlan plan = operations::PlanBatch(operations::ReadCsv(
        "mac,ip,mask\n"
        "02005E100001,198.51.100.0,255.255.255.0\n"
        "02005E100002,198.51.100.12\n"
        "02005E100002,198.51.100.13,255.255.255.0\n"
        "02005E100002,198.51.100.14,255.255.255.0\n"));
    std::vector<std::string> words;
    for (const operations::BatchLineError& error : plan.errors) {
        words.push_back(BatchLineWords(error));
    }
    EXPECT_EQ(words, (std::vector<std::string>{
                         "Line 2: IP address \"198.51.100.0\": The network address of 198.51.100.0/24.",
                         "Line 3: 3 fields (mac, ip, mask) expected, 2 found.",
                         "Line 5: MAC 02:00:5E:10:00:02 is already on line 4."}));
}

}  // namespace
}  // namespace ui

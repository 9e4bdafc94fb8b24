// The list comparison the fleet tests judge by: silent only for each camera exactly once.
#include "tests/netlab/fleet_support.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace netlab {
namespace {

// MACs ascend from kA to kC, the order in which ListDifference prints them.
const FleetCamera kA{"02005E200000", "198.18.1.1"};
const FleetCamera kB{"02005E200001", "198.18.1.2"};
const FleetCamera kC{"02005E200002", "198.18.1.3"};

struct DifferenceCase {
    const char* name;
    std::vector<FleetCamera> listed;
    std::string difference;
    // Without this, googletest would print a failing row as raw bytes.
    friend void PrintTo(const DifferenceCase& row, std::ostream* out) { *out << row.name; }
};

class ListDifferenceRows : public testing::TestWithParam<DifferenceCase> {};

TEST_P(ListDifferenceRows, NamesWhatIsMissingRepeatedOrUnexpected) {
    EXPECT_EQ(ListDifference({kA, kB, kC}, GetParam().listed), GetParam().difference);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ListDifferenceRows,
    testing::Values(
        DifferenceCase{"SameInAnotherOrder", {kC, kA, kB}, ""},
        DifferenceCase{"OneMissing", {kA, kC}, "1 missing: 02005E200001 198.18.1.2; "},
        DifferenceCase{"OneTwice", {kA, kB, kC, kB}, "1 more than once: 02005E200001 198.18.1.2; "},
        DifferenceCase{"OneAtAnotherAddress",
                       {kA, kB, {kC.mac, "198.18.1.9"}},
                       "1 missing: 02005E200002 198.18.1.3; 1 unexpected: 02005E200002 198.18.1.9; "},
        DifferenceCase{"Nothing", {}, "3 missing: 02005E200000 198.18.1.1; 02005E200001 198.18.1.2; "
                                      "02005E200002 198.18.1.3; "}),
    testsupport::CaseName{});

}  // namespace
}  // namespace netlab

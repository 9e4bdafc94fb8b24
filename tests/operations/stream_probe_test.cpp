// The packet-size search against paths of known size.
#include "operations/stream_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace operations {
namespace {

// The answer can be no larger than path and no larger than most, whichever is smaller.
struct SearchCase {
    const char* name;
    std::uint32_t path;  // the largest packet the path carries; 0: none
    std::uint32_t most;
    std::optional<std::uint32_t> expected;
    int mostProbes;  // what a binary search needs at worst
};

class Search : public testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsTheLargestPacketThePathCarries) {
    const SearchCase& row = GetParam();
    int probes = 0;
    // The probe plays the network: sizes up to path arrive and larger ones do not, the single
    // turning point that halving relies on.
    const auto largest = SearchLargest(
        kLeastPacket, row.most,
        [&](std::uint32_t size) {
            ++probes;
            return size <= row.path;
        },
        {});
    EXPECT_EQ(largest, row.expected);
    EXPECT_LE(probes, row.mostProbes);
}

// Sixteen probes leave two for the ends, 576 and 9000, and fourteen to halve the 8423 sizes
// between; up to 1500, ten and two make 12. A failed 576 must end the search after one probe, and
// a limit of 500 allows none.
INSTANTIATE_TEST_SUITE_P(
    Rows, Search,
    testing::Values(SearchCase{"CleanJumboPath", 9000, 9000, 9000u, 2},
                    SearchCase{"BridgeAt1500", 1500, 9000, 1500u, 16},
                    SearchCase{"OddSize", 1473, 9000, 1473u, 16},
                    SearchCase{"OneAboveTheLeast", 577, 9000, 577u, 16},
                    SearchCase{"OnlyTheLeast", 576, 1500, 576u, 12},
                    SearchCase{"Nothing", 0, 9000, std::nullopt, 1},
                    SearchCase{"NicSmallerThanTheLeast", 9000, 500, std::nullopt, 0}),
    [](const testing::TestParamInfo<SearchCase>& row) { return std::string(row.param.name); });

TEST(Search, AStopRequestEndsItWithTheLargestSizeThatArrivedSoFar) {
    int probes = 0;
    const auto largest = SearchLargest(
        kLeastPacket, 9000, [&](std::uint32_t size) { return ++probes, size <= 1500; },
        [&] { return probes >= 3; });
    // The stop turns true once the third probe is counted, so a fourth would mean it was not asked
    // between probes.
    EXPECT_EQ(probes, 3);
    ASSERT_TRUE(largest.has_value());
    EXPECT_LE(*largest, 1500u);
    EXPECT_GE(*largest, kLeastPacket);
}

}  // namespace
}  // namespace operations

// The desktop app's command line: --all-cameras, and anything else left alone.
#include "app/launch_options.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LaunchCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    bool allCameras;
};

class LaunchOptionsTest : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchOptionsTest, AllCamerasOnlyWhenAsked) {
    std::vector<const char*> argv{"vantrel"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    EXPECT_EQ(ReadLaunchOptions(static_cast<int>(argv.size()), argv.data()).allCameras,
              GetParam().allCameras);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LaunchOptionsTest,
    testing::Values(LaunchCase{"Nothing", {}, false},
                    LaunchCase{"AllCameras", {"--all-cameras"}, true},
                    LaunchCase{"AmongOthers", {"-platform", "xcb", "--all-cameras", "file.txt"}, true},
                    LaunchCase{"OthersOnly", {"--help", "--version"}, false},
                    LaunchCase{"ValueGivenIsNoFlag", {"--all-cameras=maybe"}, false}),
    testsupport::CaseName{});

}  // namespace

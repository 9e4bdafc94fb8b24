// The desktop app's command line: --all-cameras, --help, and anything else left alone.
#include "app/launch_options.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One command line and the state both flags must have after it is read.
struct LaunchCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    bool allCameras;
    bool help;
};

class LaunchOptionsTest : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchOptionsTest, EachOptionOnlyWhenAsked) {
    // The program's name takes argv[0], as in a real main, so a row without arguments still passes
    // an argc of 1.
    std::vector<const char*> argv{"vantrel"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const LaunchOptions options = ReadLaunchOptions(static_cast<int>(argv.size()), argv.data());
    // Both flags are compared for each row, so an option that also set the other one would fail
    // here.
    EXPECT_EQ(options.allCameras, GetParam().allCameras);
    EXPECT_EQ(options.help, GetParam().help);
}

// AmongOthers puts the option after an unknown one and its value, so reading must not stop at
// either. ValueGivenIsNoFlag needs the whole argument to match, not its beginning.
INSTANTIATE_TEST_SUITE_P(
    Lines, LaunchOptionsTest,
    testing::Values(LaunchCase{"Nothing", {}, false, false},
                    LaunchCase{"AllCameras", {"--all-cameras"}, true, false},
                    LaunchCase{"AmongOthers", {"-platform", "xcb", "--all-cameras", "file.txt"},
                               true, false},
                    LaunchCase{"OthersOnly", {"--version", "-platform", "xcb"}, false, false},
                    LaunchCase{"Help", {"--help"}, false, true},
                    LaunchCase{"ShortHelp", {"-h"}, false, true},
                    LaunchCase{"HelpBesideAllCameras", {"--all-cameras", "--help"}, true, true},
                    LaunchCase{"ValueGivenIsNoFlag", {"--all-cameras=maybe"}, false, false}),
    testsupport::CaseName{});

}  // namespace

// The firewall's settings as this system gives them: either read, with the profiles in force,
// or not, with the system's reason; either way the check ends calmly. Wine has the policy object
// but not its settings, so there the reading fails.
#include "operations/firewall_checks.h"

#include <gtest/gtest.h>

namespace operations {
namespace {

TEST(FirewallPolicy, IsReadOrSaysWhyNot) {
    const platform::FirewallReading reading = platform::ReadFirewallPolicy();
    EXPECT_NE(reading.program.find(".exe"), std::string::npos) << reading.program;
    const std::vector<Finding> findings = CheckFirewall(reading);
    ASSERT_FALSE(findings.empty());
    if (reading.status) {
        EXPECT_FALSE(reading.profiles.empty());
        EXPECT_EQ(findings.size(), reading.profiles.size());
        return;
    }
    EXPECT_FALSE(reading.status.Text().empty());
    EXPECT_TRUE(reading.profiles.empty());
    EXPECT_TRUE(reading.rules.empty());
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].verdict, Verdict::Skipped);
    EXPECT_EQ(findings[0].cause, Cause::FirewallUnreadable);
    EXPECT_EQ(findings[0].firewall->failure, reading.status);
}

}  // namespace
}  // namespace operations

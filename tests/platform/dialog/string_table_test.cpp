/*
 * Checks that string lookups follow the table installed last and still in scope.
 */
#include "platform/dialog/string_table.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadString, GivesTheInstalledTextAndEmptyForAMissingId)
{
    EXPECT_EQ(LoadString(101), "");  // no table installed
    const ScopedStringTable strings({{101, "&About..."}, {103, "failed."}});
    EXPECT_EQ(LoadString(101), "&About...");
    EXPECT_EQ(LoadString(103), "failed.");
    // 102 lies between two installed ids, so a lookup that took the nearest entry would be caught.
    EXPECT_EQ(LoadString(102), "");
}

TEST(LoadString, InnerTableGivesWayToTheOuterOneWhenItEnds)
{
    const ScopedStringTable outer({{101, "outer"}});
    {
        const ScopedStringTable inner({{101, ""}});
        EXPECT_EQ(LoadString(101), "");
    }
    EXPECT_EQ(LoadString(101), "outer");
}

}  // namespace

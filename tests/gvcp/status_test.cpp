// Acknowledge statuses under the protocol's names.
#include "gvcp/status.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace gvcp {
namespace {

TEST(StatusName, NamesEveryDefinedStatusAndNoOther) {
    EXPECT_EQ(StatusName(Status::Success), "GEV_STATUS_SUCCESS");
    EXPECT_EQ(StatusName(Status::AccessDenied), "GEV_STATUS_ACCESS_DENIED");
    EXPECT_EQ(StatusName(static_cast<Status>(0x8003)), "GEV_STATUS_INVALID_ADDRESS");
    EXPECT_EQ(StatusName(static_cast<Status>(0x800B)), "GEV_STATUS_NO_MSG");
    EXPECT_EQ(StatusName(static_cast<Status>(0x8FFF)), "GEV_STATUS_ERROR");
    EXPECT_EQ(StatusName(static_cast<Status>(0x8018)), std::nullopt);
    EXPECT_EQ(StatusName(static_cast<Status>(0x0001)), std::nullopt);

    // Every code from 0x8001 to 0x8017 is defined, and named apart from the others.
    std::set<std::string_view> names;
    for (unsigned code = 0x8001; code <= 0x8017; ++code) {
        const auto name = StatusName(static_cast<Status>(code));
        ASSERT_TRUE(name.has_value()) << std::hex << code;
        EXPECT_TRUE(name->starts_with("GEV_STATUS_")) << *name;
        names.insert(*name);
    }
    EXPECT_EQ(names.size(), 0x17u);
}

}  // namespace
}  // namespace gvcp

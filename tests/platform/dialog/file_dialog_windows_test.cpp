// The Windows build's filter for the system's open and save dialogs.
#include "platform/dialog/file_filter_windows.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsFilterString, EndsEachFieldAndTheWholeWithANul)
{
    using namespace std::string_literals;
    EXPECT_EQ(WindowsFilterString({{"CSV files (*.csv)", {"*.csv"}}, {"Tables \xE9", {"*.csv", "*.txt"}}}),
              L"CSV files (*.csv)\0*.csv\0Tables \u00E9\0*.csv;*.txt\0\0"s);
    EXPECT_EQ(WindowsFilterString({}), L"");
}

}  // namespace

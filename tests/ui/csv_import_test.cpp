// The file of Import CSV as the window reads it: a file of zeros held only to its first NUL and
// refused for it, and a line too long refused with its number.
#include "ui/csv_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace ui {
namespace {

using Refusals = std::vector<std::string>;

TEST(CsvImportFile, OfZerosIsHeldOnlyToItsFirstNulAndRefused) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vantrel-zeros-" + std::to_string(std::random_device()()) + ".csv");
    {
        std::ofstream file(path, std::ios::binary);
        file << std::string(4 * 1024 * 1024, '\0');
    }
    const FileText read = ReadFileFromDisk(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(read.text.has_value()) << read.failure;
    EXPECT_EQ(*read.text, std::string(1, '\0'));
    const auto planned = PlanImport(*read.text, {});
    ASSERT_TRUE(std::holds_alternative<Refusals>(planned));
    EXPECT_EQ(std::get<Refusals>(planned), Refusals{"File: the file is UTF-16 text; save it as UTF-8."});
}

TEST(CsvImportFile, WithALineTooLongIsRefusedWithItsNumber) {
    const auto planned = PlanImport("mac,ip,mask\n" + std::string(4097, 'a') + "\n", {});
    ASSERT_TRUE(std::holds_alternative<Refusals>(planned));
    EXPECT_EQ(std::get<Refusals>(planned),
              Refusals{"Line 2: the line is longer than 4096 bytes, the most a line of a CSV file may hold."});
}

}  // namespace
}  // namespace ui

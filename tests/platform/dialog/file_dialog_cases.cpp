// The file dialogs as every system's build runs them: the filter as written, and CFileDialog
// answered through the presenter, which tests install instead of the system's dialog.
#include "platform/dialog/file_dialog.h"

#include "list_dialog.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

// One row pairs a filter as written, with bars between its fields, with the descriptions and
// pattern lists it must give.
struct FilterCase {
    const char* name;
    const char* filter;
    std::vector<FileFilter> parsed;
    friend void PrintTo(const FilterCase& row, std::ostream* out) { *out << row.name; }
};

class FileFilterText : public testing::TestWithParam<FilterCase> {};

TEST_P(FileFilterText, GivesEachDescriptionWithItsPatterns)
{
    EXPECT_EQ(ParseFileFilter(GetParam().filter), GetParam().parsed);
}

// Fields alternate between description and patterns, and a semicolon separates the patterns of one
// pair. In "Nothing||CSV files|*.csv||" the double bar is an empty pattern field and not the end:
// that pair is dropped and reading goes on to the next. The closing bars may be missing, but a
// description with no patterns after it gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileFilterText,
    testing::Values(
        FilterCase{"Empty", "", {}},
        FilterCase{"OnePair", "CSV files (*.csv)|*.csv||", {{"CSV files (*.csv)", {"*.csv"}}}},
        FilterCase{"TwoPairsInTheirOrder", "CSV files (*.csv)|*.csv|All files (*.*)|*.*||",
                   {{"CSV files (*.csv)", {"*.csv"}}, {"All files (*.*)", {"*.*"}}}},
        FilterCase{"SeveralPatterns", "Tables|*.csv;*.txt||", {{"Tables", {"*.csv", "*.txt"}}}},
        FilterCase{"WithoutTheClosingBars", "CSV files|*.csv", {{"CSV files", {"*.csv"}}}},
        FilterCase{"APairWithoutPatternsIsLeftOut", "Nothing||CSV files|*.csv||",
                   {{"CSV files", {"*.csv"}}}},
        FilterCase{"ADescriptionAloneIsLeftOut", "CSV files", {}}),
    testsupport::CaseName());

TEST(CFileDialog, AsksThePresenterWithWhatItWasGivenAndKeepsThePathChosen)
{
    ListDialog owner;
    std::vector<FileDialogRequest> asked;
    // The presenter stands in for the system's dialog while this object lives. It records the
    // request and answers with a path unlike the suggested name, so GetPathName can match only by
    // taking the answer.
    const ScopedFileDialogPresenter presenter([&](const FileDialogRequest& request) {
        asked.push_back(request);
        return std::optional<std::filesystem::path>("exports/cameras.csv");
    });
    // The first argument chooses between open (true) and save (false); the others must arrive in
    // the request, with the filter text already parsed.
    CFileDialog dialog(false, "csv", "cameras.csv", "CSV files (*.csv)|*.csv||", &owner);

    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), std::filesystem::path("exports/cameras.csv"));
    // An ASSERT, because the checks below index the first request.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_EQ(asked[0].defaultExtension, "csv");
    EXPECT_EQ(asked[0].fileName, "cameras.csv");
    EXPECT_EQ(asked[0].filters, (std::vector<FileFilter>{{"CSV files (*.csv)", {"*.csv"}}}));
    EXPECT_EQ(asked[0].owner, &owner);
}

TEST(CFileDialog, CancelledGivesCancelAndNoPath)
{
    // An empty optional is how a presenter reports that the person cancelled; DoModal turns it
    // into IDCANCEL.
    const ScopedFileDialogPresenter presenter(
        [](const FileDialogRequest&) { return std::optional<std::filesystem::path>(); });
    CFileDialog dialog(true);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().empty());
}

TEST(CFileDialog, InnerPresenterGivesWayToTheOuterOneWhenItEnds)
{
    const ScopedFileDialogPresenter outer(
        [](const FileDialogRequest&) { return std::optional<std::filesystem::path>("outer.csv"); });
    {
        // Presenters nest by scope: this one answers until the block closes, and its end must
        // bring back the outer one rather than the system's dialog. The two answers differ, cancel
        // against a path, so each DoModal shows which presenter it reached.
        const ScopedFileDialogPresenter inner(
            [](const FileDialogRequest&) { return std::optional<std::filesystem::path>(); });
        EXPECT_EQ(CFileDialog(true).DoModal(), IDCANCEL);
    }
    CFileDialog dialog(true);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), std::filesystem::path("outer.csv"));
}

}  // namespace

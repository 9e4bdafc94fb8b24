// The list view, the progress bar, the timer and posted messages through the framework's own
// interface: the same cases for every system's build.
#include "list_ctrl_cases.h"
#include "tests/support/run_until.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct SortCase {
    const char* name;
    int column;
    bool ascending;
    std::vector<DWORD_PTR> order;  // the rows' data, top to bottom
};

class ListSort : public ListViewTest, public testing::WithParamInterface<SortCase> {};

TEST_P(ListSort, SortsByTheColumnsTextsAsNumbersWhereTheyAre)
{
    dialog.list.SortByColumn(GetParam().column, GetParam().ascending);
    EXPECT_EQ(dialog.RowData(), GetParam().order);
    EXPECT_EQ(dialog.list.GetSortColumn(), GetParam().column);
    EXPECT_EQ(dialog.list.IsSortAscending(), GetParam().ascending);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListSort,
    testing::Values(SortCase{"NameIgnoringCase", 0, true, {1, 0, 2}},
                    SortCase{"NameDescending", 0, false, {2, 0, 1}},
                    SortCase{"AddressByOctets", 1, true, {2, 1, 0}},
                    SortCase{"SerialByValue", 2, true, {2, 0, 1}},
                    SortCase{"InterfaceAlikeKeepTheirOrder", 3, true, {1, 2, 0}},
                    SortCase{"InterfaceDescendingAlikeKeepTheirOrder", 3, false, {0, 1, 2}}),
    [](const testing::TestParamInfo<SortCase>& row) { return std::string(row.param.name); });

// Tooltip and mark are set on data 0, which the address sort moves from row 0 to row 2, so they
// have to be found there and no longer at row 0. The selected rows 0 and 2 change places with each
// other.
TEST_F(ListViewTest, TooltipMarkAndSelectionTravelWithTheirRow)
{
    dialog.list.SetItemToolTip(0, "duplicate address: give one camera another");
    dialog.list.SetItemMarked(0, true);
    dialog.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dialog.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    dialog.list.SortByColumn(1, true);  // data 0 moves to the bottom, data 2 to the top
    EXPECT_EQ(dialog.list.GetItemToolTip(2), "duplicate address: give one camera another");
    EXPECT_EQ(dialog.list.GetItemToolTip(0), "");
    EXPECT_TRUE(dialog.list.IsItemMarked(2));
    EXPECT_FALSE(dialog.list.IsItemMarked(1));
    EXPECT_EQ(dialog.list.GetItemText(2, 0), "cam-b");
    EXPECT_EQ(dialog.list.GetSelectedCount(), 2);
    // The search starts after the given row, so -1 begins at the top, and passing each hit back in
    // walks the selection until -1 ends it.
    EXPECT_EQ(dialog.list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(dialog.list.GetNextItem(0, LVNI_SELECTED), 2);
    EXPECT_EQ(dialog.list.GetNextItem(2, LVNI_SELECTED), -1);
}

TEST_F(ListViewTest, SelectionChangesReachTheMessageMap)
{
    dialog.events.clear();
    dialog.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_FALSE(dialog.events.empty());
    EXPECT_EQ(dialog.events.back(), "selection 1");
    // Adds to the selection rather than replacing it, so the handler counts two rows.
    dialog.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(dialog.events.back(), "selection 2");
    dialog.list.SetItemState(1, 0, LVIS_SELECTED);
    EXPECT_EQ(dialog.events.back(), "selection 1");
    const std::size_t before = dialog.events.size();
    dialog.list.SetItemText(0, 1, "192.0.2.1");  // not a change of the selection
    dialog.list.SetItemMarked(0, true);
    EXPECT_EQ(dialog.events.size(), before);
}

TEST_F(ListViewTest, RowsAreRemovedChangedAndInsertedWhereAsked)
{
    EXPECT_TRUE(dialog.list.DeleteItem(1));
    EXPECT_FALSE(dialog.list.DeleteItem(5));
    EXPECT_EQ(dialog.RowData(), (std::vector<DWORD_PTR>{0, 2}));
    // Row 1 is now the former row 2. Columns run from 0 to 3, so 4 is refused when writing and
    // reads as empty text.
    EXPECT_TRUE(dialog.list.SetItemText(1, 1, "192.0.2.7"));
    EXPECT_FALSE(dialog.list.SetItemText(1, 4, "no such column"));
    EXPECT_EQ(dialog.list.GetItemText(1, 1), "192.0.2.7");
    EXPECT_EQ(dialog.list.GetItemText(1, 4), "");
    EXPECT_EQ(dialog.list.InsertItem(1, "cam-new"), 1);
    // A position past the end is taken as the end: with three rows in the list, 99 gives row 3.
    EXPECT_EQ(dialog.list.InsertItem(99, "cam-last"), 3);
    EXPECT_EQ(dialog.list.GetItemText(1, 0), "cam-new");
    EXPECT_EQ(dialog.list.GetItemText(1, 1), "");
    EXPECT_EQ(dialog.list.InsertColumn(2, "Too late"), -1);  // columns come before rows
    EXPECT_TRUE(dialog.list.DeleteAllItems());
    EXPECT_EQ(dialog.list.GetItemCount(), 0);
    EXPECT_EQ(dialog.list.GetNextItem(-1, LVNI_ALL), -1);
}

TEST_F(ListViewTest, LongTextsAndLatin1ComeBackWhole)
{
    // Both texts must come back uncut and byte for byte. The three high bytes below do not form
    // valid UTF-8, so a conversion that took the text for UTF-8 would not return them unchanged.
    const std::string longText(700, 'x');
    const std::string latin1 = "Kamera \xE9\xDF\xFC";
    ASSERT_TRUE(dialog.list.SetItemText(0, 3, longText));
    ASSERT_TRUE(dialog.list.SetItemText(1, 3, latin1));
    EXPECT_EQ(dialog.list.GetItemText(0, 3), longText);
    EXPECT_EQ(dialog.list.GetItemText(1, 3), latin1);
}

// A wrapper never bound by DDX_Control has no control to ask and answers with failure values: -1
// for an insertion, 0 for a count, empty text.
TEST(ListViewUnbound, DoesNothingWithoutAControl)
{
    CListCtrl list;
    EXPECT_EQ(list.InsertColumn(0, "Name"), -1);
    EXPECT_EQ(list.InsertItem(0, "cam"), -1);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetItemText(0, 0), "");
}

// The wrappers are members of the dialog and outlive its window. After DestroyWindow they answer
// as if never bound, so the three filled rows count as 0.
TEST_F(ListViewTest, WrapperLetsGoWhenTheWindowIsGone)
{
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.list.GetItemCount(), 0);
    EXPECT_EQ(dialog.list.InsertItem(0, "late"), -1);
    EXPECT_EQ(dialog.progress.SetPos(5), 0);
}

struct ProgressCase {
    const char* name;
    int lower;
    int upper;
    int pos;
    int shown;  // the position the bar holds afterwards
};

class Progress : public ListViewTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, HoldsThePositionWithinTheRange)
{
    const ProgressCase& c = GetParam();
    dialog.progress.SetRange32(c.lower, c.upper);
    // SetPos returns the position before the call, so this first call gives the next one a known
    // value to return.
    dialog.progress.SetPos(c.lower);
    EXPECT_EQ(dialog.progress.SetPos(c.pos), c.lower);
    EXPECT_EQ(dialog.progress.GetPos(), c.shown);
    int lower = 0;
    int upper = 0;
    dialog.progress.GetRange(lower, upper);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
    EXPECT_EQ(ShownProgress(dialog), c.shown);
}

// A position outside the range is held at the nearer end: 11 in 0 to 10 becomes 10, and 1 in 5 to
// 10 becomes 5. The large range goes beyond 65535, the most that 16 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, Progress,
    testing::Values(ProgressCase{"Within", 0, 1000, 250, 250}, ProgressCase{"AtTheEnd", 0, 3, 3, 3},
                    ProgressCase{"PastTheEnd", 0, 10, 11, 10}, ProgressCase{"BelowAStart", 5, 10, 1, 5},
                    ProgressCase{"LargeRange", 0, 100000, 99999, 99999}),
    [](const testing::TestParamInfo<ProgressCase>& row) { return std::string(row.param.name); });

TEST(ProgressNew, StartsEmptyOverAHundred)
{
    ListDialog dialog;
    ASSERT_TRUE(dialog.Create());
    int lower = -1;
    int upper = -1;
    dialog.progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(dialog.progress.GetPos(), 0);
}

TEST(Modeless, OpensAgainAfterItClosed)
{
    ListDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // ListDialog has no entry for IDCANCEL in its message map, so the closing comes from CDialog.
    // The object itself stays and can create a second window.
    dialog.SendMessage(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST(EditChange, EachChangeOfTheTextReachesTheMessageMap)
{
    ListDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetDlgItemText(IDC_FILTER, "cam");
    dialog.SetDlgItemText(IDC_FILTER, "");
    // The handler reads the field when the event arrives, so each entry holds the new text;
    // clearing the field counts as a change and leaves nothing after "filter ".
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"filter cam", "filter "}));
}

TEST(LabelText, ReadsBackWhatTheProgramSet)
{
    ListDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetDlgItemText(IDC_LINE), "");
    dialog.SetDlgItemText(IDC_LINE, "3 cameras, 1 shown & 2 marked");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_LINE), "3 cameras, 1 shown & 2 marked");
}

TEST(ControlState, ADisabledControlReadsDisabledUntilEnabledAgain)
{
    ListDialog dialog;
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_APPLY_LIST));  // no window yet
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_APPLY_LIST));
    dialog.EnableDlgItem(IDC_APPLY_LIST, false);
    EXPECT_FALSE(dialog.IsDlgItemEnabled(IDC_APPLY_LIST));
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_LIST));
    dialog.EnableDlgItem(IDC_APPLY_LIST, true);
    EXPECT_TRUE(dialog.IsDlgItemEnabled(IDC_APPLY_LIST));
}

TEST(Timer, FiresThroughTheMessageMapUntilKilled)
{
    ListDialog dialog;
    EXPECT_EQ(dialog.SetTimer(7, 1), 0u);  // no window yet
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.SetTimer(7, 1), 7u);
    // Two events show that the timer repeats; one could come from a timer that fires once.
    RunUntil([&] { return dialog.events.size() >= 2; });
    EXPECT_TRUE(dialog.KillTimer(7));
    EXPECT_FALSE(dialog.KillTimer(7));
    EXPECT_EQ(dialog.events[0], "timer 7");
    EXPECT_EQ(dialog.events[1], "timer 7");
    // Killed: a message posted now is the next thing the window sees.
    const std::size_t before = dialog.events.size();
    dialog.PostMessage(WM_APP_RESULT, 1);
    RunUntil([&] { return dialog.events.size() > before; });
    EXPECT_EQ(dialog.events.back(), "result 1");
}

TEST(Post, FromAnotherThreadArrivesInOrderOnTheWindowsThread)
{
    ListDialog dialog;
    ASSERT_TRUE(dialog.Create());
    constexpr int kResults = 200;
    std::thread worker([&] {
        for (int index = 0; index < kResults; ++index) {
            dialog.PostMessage(WM_APP_RESULT, static_cast<WPARAM>(index));
        }
    });
    // The exact count works because only results are logged here. The worker calls nothing but
    // PostMessage and leaves events to the window's thread, so the log needs no lock.
    RunUntil([&] { return dialog.events.size() == static_cast<std::size_t>(kResults); });
    worker.join();
    for (int index = 0; index < kResults; ++index) {
        EXPECT_EQ(dialog.events[static_cast<std::size_t>(index)], "result " + std::to_string(index));
    }
    for (const std::thread::id thread : dialog.resultThreads) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

// A worker started by OnInitDialog may post before the window first shows.
class PostingFromInit : public ListDialog {
public:
    bool posted = false;

protected:
    bool OnInitDialog() override
    {
        ListDialog::OnInitDialog();
        // The result is kept in a field for the test body, since GoogleTest's ASSERT macros work
        // only in functions that return void.
        posted = PostMessage(WM_APP_RESULT, 9);
        return true;
    }
};

TEST(Post, FromOnInitDialogArrives)
{
    PostingFromInit dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(dialog.posted);
    RunUntil([&] { return !dialog.events.empty(); });
    EXPECT_EQ(dialog.events, std::vector<std::string>{"result 9"});
}

TEST(Post, WithoutAWindowIsRefusedAndLaterResultsAreDropped)
{
    ListDialog dialog;
    EXPECT_FALSE(dialog.PostMessage(WM_APP_RESULT, 1));
    ASSERT_TRUE(dialog.Create());
    // RunUntil is not called before the window goes, so result 2 is still waiting then. It must
    // not reach the second window, where it would appear in the log before 4.
    EXPECT_TRUE(dialog.PostMessage(WM_APP_RESULT, 2));
    dialog.DestroyWindow();
    EXPECT_FALSE(dialog.PostMessage(WM_APP_RESULT, 3));
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.PostMessage(WM_APP_RESULT, 4));
    RunUntil([&] { return !dialog.events.empty(); });
    EXPECT_EQ(dialog.events, std::vector<std::string>{"result 4"});
}

}  // namespace

// The list view and the progress bar of a modeless window: sorting by the program and by a
// click on a heading, selection, removal, and the tooltip and mark that travel with a row.
#include "list_dialog.h"
#include "platform/dialog/list_view.h"
#include "platform/dialog/qt_handles.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QProgressBar>
#include <QTest>

namespace {

// Name, address, serial, interface.
const std::vector<std::vector<std::string>> kCameras{
    {"cam-b", "10.0.0.10", "900", "eth10"},
    {"Cam-a", "10.0.0.9", "1000", "eth2"},
    {"cam-c", "9.1.1.1", "95", "eth2"},
};

class ListViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create());
        dialog.Fill(kCameras);
    }

    ListView& View() { return *dynamic_cast<ListView*>(QtDlgItem(dialog, IDC_LIST)); }

    ListDialog dialog;
};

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

TEST_F(ListViewTest, AClickOnAHeadingSortsAndASecondClickReverses)
{
    QHeaderView* header = View().header();
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    click(2);
    const std::vector<DWORD_PTR> ascending = dialog.RowData();
    click(2);
    const std::vector<DWORD_PTR> descending = dialog.RowData();
    click(1);
    EXPECT_EQ(ascending, (std::vector<DWORD_PTR>{2, 0, 1}));
    EXPECT_EQ(descending, (std::vector<DWORD_PTR>{1, 0, 2}));
    EXPECT_EQ(dialog.RowData(), (std::vector<DWORD_PTR>{2, 1, 0}));
    EXPECT_TRUE(dialog.list.IsSortAscending());
}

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
    EXPECT_TRUE(View().topLevelItem(2)->font(3).bold());  // every cell of the row stands out
    EXPECT_FALSE(View().topLevelItem(1)->font(3).bold());
    EXPECT_EQ(View().topLevelItem(2)->toolTip(3), "duplicate address: give one camera another");
    EXPECT_EQ(dialog.list.GetSelectedCount(), 2);
    EXPECT_EQ(dialog.list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(dialog.list.GetNextItem(0, LVNI_SELECTED), 2);
    EXPECT_EQ(dialog.list.GetNextItem(2, LVNI_SELECTED), -1);
}

TEST_F(ListViewTest, ExtendedSelectionByTheOperator)
{
    QWidget* viewport = View().viewport();
    const auto centre = [&](int row) { return View().visualItemRect(View().topLevelItem(row)).center(); };
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre(0));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, centre(2));
    EXPECT_EQ(dialog.list.GetSelectedCount(), 2);
    EXPECT_EQ(dialog.list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(dialog.list.GetNextItem(0, LVNI_SELECTED), 2);
    dialog.list.SetItemState(0, 0, LVIS_SELECTED);
    EXPECT_EQ(dialog.list.GetSelectedCount(), 1);
}

TEST_F(ListViewTest, RowsAreRemovedChangedAndInsertedWhereAsked)
{
    EXPECT_TRUE(dialog.list.DeleteItem(1));
    EXPECT_FALSE(dialog.list.DeleteItem(5));
    EXPECT_EQ(dialog.RowData(), (std::vector<DWORD_PTR>{0, 2}));
    EXPECT_TRUE(dialog.list.SetItemText(1, 1, "192.0.2.7"));
    EXPECT_FALSE(dialog.list.SetItemText(1, 4, "no such column"));
    EXPECT_EQ(dialog.list.GetItemText(1, 1), "192.0.2.7");
    EXPECT_EQ(dialog.list.GetItemText(1, 4), "");
    EXPECT_EQ(dialog.list.InsertItem(1, "cam-new"), 1);
    EXPECT_EQ(dialog.list.InsertItem(99, "cam-last"), 3);
    EXPECT_EQ(dialog.list.GetItemText(1, 0), "cam-new");
    EXPECT_EQ(dialog.list.GetItemText(1, 1), "");
    EXPECT_EQ(dialog.list.InsertColumn(2, "Too late"), -1);  // columns come before rows
    EXPECT_TRUE(dialog.list.DeleteAllItems());
    EXPECT_EQ(dialog.list.GetItemCount(), 0);
    EXPECT_EQ(dialog.list.GetNextItem(-1, LVNI_ALL), -1);
}

TEST(ListViewUnbound, DoesNothingWithoutAControl)
{
    CListCtrl list;
    EXPECT_EQ(list.InsertColumn(0, "Name"), -1);
    EXPECT_EQ(list.InsertItem(0, "cam"), -1);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetItemText(0, 0), "");
}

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
    dialog.progress.SetPos(c.lower);
    EXPECT_EQ(dialog.progress.SetPos(c.pos), c.lower);
    EXPECT_EQ(dialog.progress.GetPos(), c.shown);
    int lower = 0;
    int upper = 0;
    dialog.progress.GetRange(lower, upper);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
    EXPECT_EQ(dynamic_cast<QProgressBar*>(QtDlgItem(dialog, IDC_PROGRESS))->value(), c.shown);
}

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

}  // namespace

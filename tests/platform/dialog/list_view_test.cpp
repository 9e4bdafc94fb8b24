// What the operator sees and does in the Qt build's list view: a click on a heading sorts, the
// mark and the tooltip show on every cell of the row, rows are picked with the mouse.
#include "list_ctrl_cases.h"
#include "platform/dialog/list_view.h"
#include "platform/dialog/qt_handles.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QProgressBar>
#include <QTest>

// Defined outside the unnamed namespace so that other files can link to it. The control must
// really be a QProgressBar, since the cast result is used at once.
int ShownProgress(ListDialog& dialog)
{
    return dynamic_cast<QProgressBar*>(QtDlgItem(dialog, IDC_PROGRESS))->value();
}

namespace {

ListView& View(ListDialog& dialog) { return *dynamic_cast<ListView*>(QtDlgItem(dialog, IDC_LIST)); }

TEST_F(ListViewTest, AClickOnAHeadingSortsAndASecondClickReverses)
{
    QHeaderView* header = View(dialog).header();
    const auto click = [&](int column) {
        // The header's viewport receives the mouse, and the section's position is already in
        // viewport coordinates. Five pixels in stays off the section's left border, where a press
        // could start a resize.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    click(2);
    // The row order is copied after each click because the next click rearranges the same list.
    const std::vector<DWORD_PTR> ascending = dialog.RowData();
    click(2);
    const std::vector<DWORD_PTR> descending = dialog.RowData();
    // The previous sort was descending, so this also shows that a different column starts
    // ascending again.
    click(1);
    EXPECT_EQ(ascending, (std::vector<DWORD_PTR>{2, 0, 1}));
    EXPECT_EQ(descending, (std::vector<DWORD_PTR>{1, 0, 2}));
    EXPECT_EQ(dialog.RowData(), (std::vector<DWORD_PTR>{2, 1, 0}));
    EXPECT_TRUE(dialog.list.IsSortAscending());
}

TEST_F(ListViewTest, MarkAndTooltipShowOnEveryCellOfTheirRow)
{
    dialog.list.SetItemToolTip(0, "duplicate address: give one camera another");
    dialog.list.SetItemMarked(0, true);
    // Mark and tooltip were set while data 0 was in row 0; finding them in row 2 shows that they
    // travel with the item, not the position.
    dialog.list.SortByColumn(1, true);  // data 0 moves to the bottom
    EXPECT_TRUE(View(dialog).topLevelItem(2)->font(3).bold());
    EXPECT_FALSE(View(dialog).topLevelItem(1)->font(3).bold());
    EXPECT_EQ(View(dialog).topLevelItem(2)->toolTip(3), "duplicate address: give one camera another");
}

TEST_F(ListViewTest, ExtendedSelectionByTheOperator)
{
    ListView& view = View(dialog);
    QWidget* viewport = view.viewport();
    const auto centre = [&](int row) { return view.visualItemRect(view.topLevelItem(row)).center(); };
    // Drops whatever filling the list recorded, so what is left comes from the clicks.
    dialog.events.clear();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre(0));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, centre(2));
    EXPECT_EQ(dialog.list.GetSelectedCount(), 2);
    // The search begins after the given row: -1 includes row 0, and starting from 0 skips it and
    // finds row 2.
    EXPECT_EQ(dialog.list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(dialog.list.GetNextItem(0, LVNI_SELECTED), 2);
    ASSERT_FALSE(dialog.events.empty());
    EXPECT_EQ(dialog.events.back(), "selection 2");
    // State 0 under the mask LVIS_SELECTED clears that bit alone, deselecting row 0 and leaving
    // row 2 selected.
    dialog.list.SetItemState(0, 0, LVIS_SELECTED);
    EXPECT_EQ(dialog.list.GetSelectedCount(), 1);
}

}  // namespace

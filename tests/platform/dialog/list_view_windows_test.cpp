// What the Win32 build's list view shows and does of itself: a click on a heading sorts, a
// marked row is drawn in the marks' colour, the tooltip the control asks for is the row's; and
// a modeless window comes to the front restored, and one whose owner goes first lets go of its
// window.
#include "list_ctrl_cases.h"
#include "tests/support/run_until.h"
#include "win32_list_windows.h"

#include <gtest/gtest.h>

int ShownProgress(ListDialog& dialog) { return win32list::ProgressPos(dialog.GetDlgItem(IDC_PROGRESS)); }

namespace {

TEST_F(ListViewTest, AClickOnAHeadingSortsAndASecondClickReverses)
{
    const WindowHandle list = dialog.GetDlgItem(IDC_LIST);
    win32list::ClickHeading(list, 2);
    const std::vector<DWORD_PTR> ascending = dialog.RowData();
    win32list::ClickHeading(list, 2);
    const std::vector<DWORD_PTR> descending = dialog.RowData();
    win32list::ClickHeading(list, 1);
    EXPECT_EQ(ascending, (std::vector<DWORD_PTR>{2, 0, 1}));
    EXPECT_EQ(descending, (std::vector<DWORD_PTR>{1, 0, 2}));
    EXPECT_EQ(dialog.RowData(), (std::vector<DWORD_PTR>{2, 1, 0}));
    EXPECT_TRUE(dialog.list.IsSortAscending());
}

TEST_F(ListViewTest, MarkIsDrawnAndTooltipGivenForTheirRow)
{
    dialog.list.SetItemToolTip(0, "duplicate address: give one camera another");
    dialog.list.SetItemMarked(0, true);
    dialog.list.SortByColumn(1, true);  // data 0 moves to the bottom
    const WindowHandle list = dialog.GetDlgItem(IDC_LIST);
    EXPECT_TRUE(win32list::RowShowsMarkColour(list, 2));
    EXPECT_FALSE(win32list::RowShowsMarkColour(list, 1));
    EXPECT_EQ(win32list::InfoTip(dialog.GetSafeHwnd(), list, IDC_LIST, 2),
              L"duplicate address: give one camera another");
    EXPECT_EQ(win32list::InfoTip(dialog.GetSafeHwnd(), list, IDC_LIST, 1), L"");
}

TEST(Modeless, OpensFromAModalRunTakesInputAndClosesBeforeIt)
{
    ListDialog main;
    ListDialog beside(&main);
    bool created = false;
    bool visible = false;
    bool mainStillRunning = false;
    const ScopedModalHook hook([&](CDialog&) {
        created = beside.Create();
        visible = beside.IsWindowVisible();
        beside.SendMessage(WM_COMMAND, CommandWParam(IDC_APPLY_LIST, BN_CLICKED));
        beside.SendMessage(WM_SYSCOMMAND, SC_CLOSE);  // the close box
        mainStillRunning = main.IsWindowVisible();
        main.EndDialog(IDOK);
    });
    EXPECT_EQ(main.DoModal(), IDOK);
    EXPECT_TRUE(created);
    EXPECT_TRUE(visible);
    EXPECT_EQ(beside.events, std::vector<std::string>{"apply"});
    EXPECT_EQ(beside.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(mainStillRunning);
}

TEST(Modeless, ComesToTheFrontRestoredWhenMinimised)
{
    ListDialog beside;
    EXPECT_FALSE(beside.SetForegroundWindow()) << "no window yet";
    ASSERT_TRUE(beside.Create());
    win32list::Minimise(beside.GetSafeHwnd());
    ASSERT_TRUE(beside.IsIconic());
    EXPECT_TRUE(beside.SetForegroundWindow());
    EXPECT_FALSE(beside.IsIconic());
    EXPECT_TRUE(beside.IsWindowVisible());
}

TEST(Modeless, LetsGoOfItsWindowWhenTheOwnerGoesFirst)
{
    ListDialog owner;
    ASSERT_TRUE(owner.Create());
    ListDialog beside(&owner);
    ASSERT_TRUE(beside.Create());
    beside.Fill(kCameras);
    owner.DestroyWindow();  // the system destroys the owned window with it
    EXPECT_EQ(beside.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(beside.IsWindowVisible());
    EXPECT_FALSE(beside.PostMessage(WM_APP_RESULT, 1));
    EXPECT_EQ(beside.list.GetItemCount(), 0);
    ASSERT_TRUE(beside.Create());  // opens again, now without an owner
    EXPECT_TRUE(beside.PostMessage(WM_APP_RESULT, 2));
    RunUntil([&] { return !beside.events.empty(); });
    EXPECT_EQ(beside.events, std::vector<std::string>{"result 2"});
}

}  // namespace

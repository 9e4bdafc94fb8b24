// The modeless window beside a running modal dialog, its timers, and messages posted to it from
// other threads.
#include "list_dialog.h"
#include "test_dialog.h"
#include "platform/dialog/qt_handles.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <thread>

namespace {

TEST(Modeless, OpensFromAModalRunTakesInputAndClosesOnItsOwn)
{
    TestDialog main;
    ListDialog beside(&main);
    bool created = false;
    bool visible = false;
    bool mainStillRunning = false;
    QPointer<QDialog> window;
    const int result = RunModal(main, [&](CDialog&) {
        created = beside.Create();
        window = QtWindow(beside);
        visible = beside.IsWindowVisible();
        QTest::mouseClick(QtDlgItem(beside, IDC_APPLY_LIST), Qt::LeftButton);
        window->close();  // the close box
        RunUntil([&] { return window.isNull(); });
        mainStillRunning = main.IsWindowVisible();
        main.EndDialog(IDOK);
    });
    EXPECT_TRUE(created);
    EXPECT_TRUE(visible);
    EXPECT_EQ(beside.events, std::vector<std::string>{"apply"});
    EXPECT_EQ(beside.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(mainStillRunning);
    EXPECT_EQ(result, IDOK);
}

TEST(Modeless, OutlivesTheModalRunAndGoesWithItsDialog)
{
    TestDialog main;
    QPointer<QDialog> window;
    {
        ListDialog beside(&main);
        RunModal(main, [&](CDialog&) {
            beside.Create();
            window = QtWindow(beside);
            main.EndDialog(IDOK);
        });
        EXPECT_FALSE(window.isNull());
        EXPECT_TRUE(beside.IsWindowVisible());
        EXPECT_FALSE(beside.Create());  // one window at a time
    }
    EXPECT_TRUE(window.isNull());
}

TEST(Modeless, OpensAgainAfterItClosed)
{
    ListDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SendMessage(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST(Timer, FiresThroughTheMessageMapUntilKilled)
{
    ListDialog dialog;
    EXPECT_EQ(dialog.SetTimer(7, 1), 0u);  // no window yet
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.SetTimer(7, 1), 7u);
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
    RunUntil([&] { return dialog.events.size() == static_cast<std::size_t>(kResults); });
    worker.join();
    for (int index = 0; index < kResults; ++index) {
        EXPECT_EQ(dialog.events[static_cast<std::size_t>(index)], "result " + std::to_string(index));
    }
    for (const std::thread::id thread : dialog.resultThreads) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

TEST(Post, WithoutAWindowIsRefusedAndLaterResultsAreDropped)
{
    ListDialog dialog;
    EXPECT_FALSE(dialog.PostMessage(WM_APP_RESULT, 1));
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.PostMessage(WM_APP_RESULT, 2));
    dialog.DestroyWindow();
    EXPECT_FALSE(dialog.PostMessage(WM_APP_RESULT, 3));
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.PostMessage(WM_APP_RESULT, 4));
    RunUntil([&] { return !dialog.events.empty(); });
    EXPECT_EQ(dialog.events, std::vector<std::string>{"result 4"});
}

}  // namespace

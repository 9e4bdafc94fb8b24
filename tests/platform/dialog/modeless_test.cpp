// The modeless window beside a running modal dialog in the Qt build.
#include "list_dialog.h"
#include "test_dialog.h"
#include "platform/dialog/qt_handles.h"
#include "tests/support/run_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <memory>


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

TEST(Modeless, ComesToTheFrontRestoredWhenMinimised)
{
    ListDialog beside;
    EXPECT_FALSE(beside.SetForegroundWindow()) << "no window yet";
    ASSERT_TRUE(beside.Create());
    QtWindow(beside)->showMinimized();
    ASSERT_TRUE(beside.IsIconic());
    EXPECT_TRUE(beside.SetForegroundWindow());
    EXPECT_FALSE(beside.IsIconic());
    EXPECT_TRUE(beside.IsWindowVisible());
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

TEST(Modeless, WhatWasQueuedForItsWindowReachesNothingOnceTheDialogIsGone)
{
    // Closed inside one of its own events, the window outlives the dialog a moment, with its
    // first showing and a result still queued for it; the sanitizer build catches any use of
    // the dialog gone.
    auto dialog = std::make_unique<ListDialog>();
    ASSERT_TRUE(dialog->Create());
    const QPointer<QDialog> window = QtWindow(*dialog);
    EXPECT_TRUE(dialog->PostMessage(WM_APP_RESULT, 1));
    dialog->SendMessage(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED));
    EXPECT_EQ(dialog->GetSafeHwnd(), nullptr);
    dialog.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

}  // namespace

// The modeless window beside a running modal dialog in the Qt build.
#include "list_dialog.h"
#include "test_dialog.h"
#include "platform/dialog/qt_handles.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>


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

}  // namespace

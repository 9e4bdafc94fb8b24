// The dialog's own system menu: its entries, the ways it opens, and what choosing an entry sends.
#include "test_dialog.h"
#include "platform/dialog/qt_handles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <string>
#include <vector>

namespace {

// The low four bits are clear because Windows uses those bits of a WM_SYSCOMMAND id itself. The
// dialog records ids in hexadecimal, so choosing this entry appears as "syscommand 10".
constexpr unsigned kExtraCommand = 0x0010;

// A test dialog whose initialisation appends a separator and one entry, as a program would.
class SystemMenuTest : public testing::Test {
protected:
    SystemMenuTest()
    {
        // The hook runs during initialisation, when the window already exists; without a window
        // GetSystemMenu gives null.
        dialog_.onInit = [](TestDialog& d) {
            CMenu* menu = d.GetSystemMenu(false);
            ASSERT_NE(menu, nullptr);
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, kExtraCommand, "&Extra entry");
        };
    }

    // Key presses go to the focused widget, so the window has to be active first. A failed wait is
    // recorded as fatal but leaves only this function.
    static void Activate(CDialog& shown)
    {
        QtWindow(shown)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWindow(shown)));
    }

    // The open popup's entries as text, "-" for a separator.
    static std::vector<std::string> OpenMenuEntries()
    {
        std::vector<std::string> entries;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            }
        }
        return entries;
    }

    // An open popup would take the next mouse click, so a test that opens the menu twice closes it
    // in between. Does nothing if none is open.
    static void CloseOpenMenu()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }

    TestDialog dialog_;
};

const std::vector<std::string> kShownEntries{"&Close", "-", "&Extra entry"};

TEST_F(SystemMenuTest, HoldsTheCloseEntryThenWhatTheProgramAppended)
{
    std::vector<MenuEntry> entries;
    // The entries are copied while the dialog runs, because its menu goes away with the window.
    RunModal(dialog_, [&](CDialog& shown) { entries = shown.GetSystemMenu(false)->Entries(); });
    EXPECT_EQ(entries, (std::vector<MenuEntry>{
                           {false, SC_CLOSE, "&Close"}, {true, 0, ""}, {false, kExtraCommand, "&Extra entry"}}));
    EXPECT_EQ(dialog_.GetSystemMenu(false), nullptr) << "no menu once the window is gone";
}

TEST_F(SystemMenuTest, AltSpaceOpensItAndTheMnemonicSendsTheEntrysCommand)
{
    std::vector<std::string> shownEntries;
    RunModal(dialog_, [&](CDialog& shown) {
        Activate(shown);
        // The key goes to the focused control, not the dialog, so the shortcut must also work from
        // within a child widget.
        QTest::keyClick(QtWindow(shown)->focusWidget(), Qt::Key_Space, Qt::AltModifier);
        shownEntries = OpenMenuEntries();
        // E is the mnemonic in "&Extra entry"; pressing it chooses the entry without a mouse.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
    });
    EXPECT_EQ(shownEntries, kShownEntries);
    EXPECT_EQ(dialog_.events, std::vector<std::string>{"syscommand 10"});
}

TEST_F(SystemMenuTest, CloseEntryIsTheCloseCommandAndEndsWithCancel)
{
    const int result = RunModal(dialog_, [&](CDialog& shown) {
        Activate(shown);
        QTest::keyClick(QtWindow(shown)->focusWidget(), Qt::Key_Space, Qt::AltModifier);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
    });
    // The close command has already ended the dialog when RunModal looks at it, so the result is
    // IDCANCEL and not kLeftRunning.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog_.events, std::vector<std::string>{"syscommand F060"});
}

TEST_F(SystemMenuTest, RightClickOpensItOnTheBackgroundButNotOnAControl)
{
    std::vector<std::string> onBackground;
    std::vector<std::string> onButton;
    RunModal(dialog_, [&](CDialog& shown) {
        Activate(shown);
        // Through the window, as the platform delivers a click, so that it becomes a context menu.
        QWindow* window = QtWindow(shown)->windowHandle();
        // This point is in the empty margin: no control of the template starts less than 7 dialog
        // units from the left or top edge.
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
        onBackground = OpenMenuEntries();
        CloseOpenMenu();
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QtDlgItem(shown, IDC_APPLY)->geometry().center());
        onButton = OpenMenuEntries();
        CloseOpenMenu();
    });
    EXPECT_EQ(onBackground, kShownEntries);
    EXPECT_TRUE(onButton.empty());
    // Opening the menu and closing it again without a choice sends no command.
    EXPECT_TRUE(dialog_.events.empty());
}

TEST(SystemMenu, WindowWithoutSysMenuStyleHasNone)
{
    // A copy, so that clearing the style bit leaves the template shared by the other tests as it
    // was.
    DialogTemplate noMenu = TestTemplate();
    noMenu.style &= ~WS_SYSMENU;
    TestDialog dialog(noMenu);
    // Starts as true so that the expectation fails if the drive never runs.
    bool hasMenu = true;
    QWidget* popup = nullptr;
    RunModal(dialog, [&](CDialog& shown) {
        hasMenu = shown.GetSystemMenu(false) != nullptr;
        QtWindow(shown)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWindow(shown)));
        QTest::keyClick(QtWindow(shown)->focusWidget(), Qt::Key_Space, Qt::AltModifier);
        // Kept only to compare with null after the run; the widget itself may be gone by then.
        popup = QApplication::activePopupWidget();
    });
    EXPECT_FALSE(hasMenu);
    EXPECT_EQ(popup, nullptr);
}

TEST(SystemMenu, RevertPutsBackThePlatformEntries)
{
    TestDialog dialog;
    std::vector<MenuEntry> afterRevert;
    CMenu* revertResult = nullptr;
    RunModal(dialog, [&](CDialog& shown) {
        shown.GetSystemMenu(false)->AppendMenu(MF_STRING, kExtraCommand, "Extra");
        // Reverting discards the appended entry and returns null, so the menu has to be fetched
        // again with false before its entries can be read.
        revertResult = shown.GetSystemMenu(true);
        afterRevert = shown.GetSystemMenu(false)->Entries();
    });
    EXPECT_EQ(revertResult, nullptr);
    EXPECT_EQ(afterRevert, (std::vector<MenuEntry>{{false, SC_CLOSE, "&Close"}}));
}

}  // namespace

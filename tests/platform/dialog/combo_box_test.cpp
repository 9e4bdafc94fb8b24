/*
 * Runs a CComboBox inside a modal test dialog and checks it against the Qt combo box that backs
 * it. In the dialog tests, onInit fills the list, the function given to RunModal then acts as the
 * operator, and what it reads is kept in locals that are checked once the run is over. Selection
 * changes reported to the dialog collect in its events. Choices made in code or by typing must
 * leave no event there, while a mouse or arrow-key pick must leave exactly one.
 */
#include "platform/dialog/combo_box.h"
#include "platform/dialog/qt_handles.h"

#include "test_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace {

// Gives null if the control is not backed by a QComboBox, as dynamic_cast does.
QComboBox* ChoicesWidget(const CDialog& dialog) { return dynamic_cast<QComboBox*>(QtDlgItem(dialog, IDC_CHOICES)); }

// Fills the list as the adapter list is filled: each item after the ones already there.
void InsertUnsorted(TestDialog& dialog)
{
    for (const char* item : {"192.168.0.10", "10.1.2.3", "172.16.0.1"}) {
        dialog.choices.InsertString(dialog.choices.GetCount(), item);
    }
}

TEST(ComboBox, KeepsInsertionOrderDespiteTheSortStyle)
{
    TestDialog dialog;
    std::vector<std::string> items;
    int currentAfterInsert = 0;
    QString editAfterInsert = "unset";
    int atFront = 0;
    int pastEnd = 0;
    dialog.onInit = [&](TestDialog& d) {
        InsertUnsorted(d);
        // Qt by itself makes the first item put into an empty combo box current. Here nothing may
        // be chosen until SetCurSel or the operator does it, hence the -1 expected below.
        currentAfterInsert = d.choices.GetCurSel();
        editAfterInsert = ChoicesWidget(d)->currentText();
        atFront = d.choices.InsertString(0, "9.9.9.9");
        // The list holds four items by now, so index 4 would still append; 5 leaves a gap and must
        // be refused without inserting. The -1 on the next line means the end.
        pastEnd = d.choices.InsertString(d.choices.GetCount() + 1, "never");
        d.choices.InsertString(-1, "appended");
    };
    RunModal(dialog, [&](CDialog&) {
        for (int index = 0; index < dialog.choices.GetCount(); ++index) {
            items.push_back(dialog.choices.GetLBText(index));
        }
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(items, (std::vector<std::string>{"9.9.9.9", "192.168.0.10", "10.1.2.3", "172.16.0.1", "appended"}));
    EXPECT_EQ(currentAfterInsert, -1);
    EXPECT_EQ(editAfterInsert, "");
    EXPECT_EQ(atFront, 0);
    EXPECT_EQ(pastEnd, CB_ERR);
}

TEST(ComboBox, CurrentItemIsSetAndReadBackWithoutASelectionChange)
{
    TestDialog dialog;
    dialog.onInit = [](TestDialog& d) { InsertUnsorted(d); };
    int setLast = 0;
    int current = 0;
    QString edit;
    int cleared = 0;
    int afterClear = 0;
    std::string outOfRange = "unset";
    RunModal(dialog, [&](CDialog&) {
        setLast = dialog.choices.SetCurSel(dialog.choices.GetCount() - 1);
        current = dialog.choices.GetCurSel();
        edit = ChoicesWidget(dialog)->currentText();
        // Clearing the selection returns CB_ERR even though it works, as in Win32, so that result
        // is no sign of failure.
        cleared = dialog.choices.SetCurSel(-1);
        afterClear = dialog.choices.GetCurSel();
        // With three items the last index is 2, so 3 is the first one out of range.
        outOfRange = dialog.choices.GetLBText(3);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(setLast, 2);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(edit, "172.16.0.1");
    EXPECT_EQ(cleared, CB_ERR);
    EXPECT_EQ(afterClear, -1);
    EXPECT_EQ(outOfRange, "");
    EXPECT_TRUE(dialog.events.empty());
}

TEST(ComboBox, OperatorsPickFromTheListIsASelectionChange)
{
    TestDialog dialog;
    dialog.onInit = [](TestDialog& d) {
        InsertUnsorted(d);
        // Starts on another item than the one clicked, so that the click is a real change.
        d.choices.SetCurSel(2);
    };
    bool popupShown = false;
    RunModal(dialog, [&](CDialog&) {
        QComboBox* combo = ChoicesWidget(dialog);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        popupShown = list->isVisible();
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the view.
        const QRect item = list->visualRect(combo->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        dialog.EndDialog(IDOK);
    });
    EXPECT_TRUE(popupShown);
    // A single event also shows that SetCurSel in onInit reported nothing.
    EXPECT_EQ(dialog.events, std::vector<std::string>{"choice 1"});
}

TEST(ComboBox, ArrowKeyOnTheClosedListIsAPickToo)
{
    TestDialog dialog;
    dialog.onInit = [](TestDialog& d) {
        InsertUnsorted(d);
        d.choices.SetCurSel(0);
    };
    RunModal(dialog, [&](CDialog&) {
        QtDlgItem(dialog, IDC_CHOICES)->setFocus();
        PressKey(dialog, Qt::Key_Down);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.events, std::vector<std::string>{"choice 1"});
}

TEST(ComboBox, TypingAnItemsTextAndEnterChoosesNothingAndInsertsNothing)
{
    TestDialog dialog;
    dialog.onInit = [](TestDialog& d) {
        InsertUnsorted(d);
        d.choices.SetCurSel(0);
    };
    // GetCurSel never gives -2 here, so a step that did not run cannot pass for a result.
    int currentBeforeEnter = -2;
    const int result = RunModal(dialog, [&](CDialog&) {
        QtDlgItem(dialog, IDC_CHOICES)->setFocus();
        ChoicesWidget(dialog)->lineEdit()->selectAll();
        TypeText(dialog, "10.1.2.3");
        currentBeforeEnter = dialog.choices.GetCurSel();
        // Enter closes the dialog with IDOK by itself, so no EndDialog follows.
        PressKey(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(currentBeforeEnter, 0);
    EXPECT_TRUE(dialog.events.empty());
    // An editable Qt combo box adds typed text to its list on Enter by default; the count must
    // stay at three.
    EXPECT_EQ(dialog.choiceCountAtEnd, 3);
}

TEST(ComboBox, LeavingTheTextFieldAfterTypingAnItemsTextChoosesNothing)
{
    TestDialog dialog;
    dialog.onInit = [](TestDialog& d) {
        InsertUnsorted(d);
        d.choices.SetCurSel(0);
    };
    int currentAfterLeaving = -2;
    RunModal(dialog, [&](CDialog&) {
        QtWindow(dialog)->activateWindow();
        // Qt moves keyboard focus only within an active window, and the test depends on the text
        // field really losing it at Tab.
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWindow(dialog)));
        QtDlgItem(dialog, IDC_CHOICES)->setFocus();
        ChoicesWidget(dialog)->lineEdit()->selectAll();
        TypeText(dialog, "10.1.2.3");
        PressKey(dialog, Qt::Key_Tab);
        currentAfterLeaving = dialog.choices.GetCurSel();
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(currentAfterLeaving, 0);
    EXPECT_TRUE(dialog.events.empty());
}

TEST(ComboBox, WrapperOutsideTheRunDoesNothing)
{
    // Never attached to a dialog, so there is no widget behind it and each call has to answer
    // without one.
    CComboBox unbound;
    EXPECT_EQ(unbound.InsertString(0, "x"), CB_ERR);
    EXPECT_EQ(unbound.GetCount(), 0);
    EXPECT_EQ(unbound.GetCurSel(), CB_ERR);
    EXPECT_EQ(unbound.GetLBText(0), "");
}

}  // namespace

// The modal run: the window built from the template, initialisation before it shows, the
// message map and default processing, and the ways the window ends.
#include "test_dialog.h"
#include "platform/dialog/qt_handles.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The window exists only while the dialog runs, so its properties are copied out inside the
// callback and compared afterwards.
TEST(DialogRun, WindowIsBuiltFromTheTemplate)
{
    TestDialog dialog;
    QString title;
    QSize minimum, maximum;
    Qt::WindowFlags flags;
    QString family;
    int points = 0;
    QRect okPlace, notesPlace;
    // Both flags start as the opposite of what is expected, so neither check can pass on its
    // starting value.
    bool okIsDefault = false;
    bool applyIsDefault = true;
    QString labelText;
    RunModal(dialog, [&](CDialog&) {
        QDialog* window = QtWindow(dialog);
        title = window->windowTitle();
        minimum = window->minimumSize();
        maximum = window->maximumSize();
        flags = window->windowFlags();
        family = QtDlgItem(dialog, IDC_NAME)->font().family();
        points = QtDlgItem(dialog, IDC_NAME)->font().pointSize();
        okPlace = QtDlgItem(dialog, IDOK)->geometry();
        notesPlace = QtDlgItem(dialog, IDC_NOTES)->geometry();
        okIsDefault = dynamic_cast<QPushButton*>(QtDlgItem(dialog, IDOK))->isDefault();
        applyIsDefault = dynamic_cast<QPushButton*>(QtDlgItem(dialog, IDC_APPLY))->isDefault();
        // Only direct children count, so a label inside a composite control is not picked up. With
        // no label the text stays empty and the comparison fails instead of first() reading an
        // empty list.
        const auto labels = window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        labelText = labels.isEmpty() ? QString() : labels.first()->text();
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(title, "Layer Test");
    // Equal minimum and maximum sizes are what make the window fixed. At 6/4 pixels a unit across
    // and 13/8 down, 300 by 195 pixels are 200 by 120 dialog units.
    EXPECT_EQ(minimum, QSize(300, 195));
    EXPECT_EQ(maximum, QSize(300, 195));
    EXPECT_TRUE(flags.testFlag(Qt::Window));  // own taskbar entry
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(family, "DejaVu Sans Condensed");
    EXPECT_EQ(points, 8);
    // QRect built from two points includes the second one, so an edge at 290 is written 289 and an
    // edge at 34 is written 33.
    EXPECT_EQ(okPlace, QRect(QPoint(215, 11), QPoint(289, 33)));  // edges 215, 11, 290, 34
    EXPECT_EQ(notesPlace, QRect(QPoint(11, 124), QPoint(289, 183)));  // edges 11, 124, 290, 184
    EXPECT_TRUE(okIsDefault);
    EXPECT_FALSE(applyIsDefault);
    EXPECT_EQ(labelText, "Name");
}

TEST(DialogRun, InitialisesHiddenThenShowsWithFocusOnTheFirstTabStop)
{
    TestDialog dialog;
    bool visibleInInit = true;
    bool boundInInit = false;
    bool visibleInRun = false;
    int focused = 0;
    dialog.onInit = [&](TestDialog& d) {
        visibleInInit = d.IsWindowVisible();
        // An index of 0 shows that the wrapper already reaches its combo box during
        // initialisation, before the window is visible.
        boundInInit = d.choices.InsertString(0, "bound") == 0;
    };
    const int result = RunModal(dialog, [&](CDialog&) {
        visibleInRun = dialog.IsWindowVisible();
        focused = FocusedControlId(dialog);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(visibleInInit);
    EXPECT_TRUE(boundInInit);
    EXPECT_TRUE(visibleInRun);
    EXPECT_EQ(focused, IDOK);
    EXPECT_EQ(QtWindow(dialog), nullptr);  // the window is gone after the run
    // Control lookup has to give null as well once the window is gone, not a pointer to a
    // destroyed widget.
    EXPECT_EQ(QtDlgItem(dialog, IDOK), nullptr);
}

TEST(DialogRun, EndDialogDuringInitialisationNeverShowsTheWindow)
{
    TestDialog dialog;
    // Ending here comes before the window is shown, so RunModal must return this code without
    // calling the callback, the one place that sets `shown`.
    dialog.onInit = [](TestDialog& d) { d.EndDialog(IDCANCEL); };
    bool shown = false;
    const int result = RunModal(dialog, [&](CDialog&) { shown = true; });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(shown);
}

TEST(DialogRun, CloseBoxIsTheCloseSystemCommandAndEndsWithCancel)
{
    TestDialog dialog;
    // The callback does not call EndDialog itself: closing the window must go through
    // WM_SYSCOMMAND, whose default processing ends the run.
    const int result = RunModal(dialog, [&](CDialog&) { QtWindow(dialog)->close(); });
    EXPECT_EQ(result, IDCANCEL);
    // F060 is SC_CLOSE in hex, the form in which the dialog logs system commands.
    EXPECT_EQ(dialog.events, std::vector<std::string>{"syscommand F060"});
}

TEST(DialogRun, ClicksRunTheirMessageMapEntryAndOthersGetDefaultProcessing)
{
    TestDialog dialog;
    unsigned checked = 0;
    unsigned clearAtStart = 1;
    RunModal(dialog, [&](CDialog&) {
        clearAtStart = dialog.IsDlgButtonChecked(IDC_OPTION);
        QTest::mouseClick(QtDlgItem(dialog, IDC_APPLY), Qt::LeftButton);
        // The check box has no map entry, so default processing must toggle it, from 0 to 1, and
        // nothing is logged between the two "apply" events.
        QTest::mouseClick(QtDlgItem(dialog, IDC_OPTION), Qt::LeftButton);  // not in the map
        checked = dialog.IsDlgButtonChecked(IDC_OPTION);
        QTest::mouseClick(QtDlgItem(dialog, IDC_APPLY), Qt::LeftButton);
        // The click on OK is what ends this run; no EndDialog follows it.
        QTest::mouseClick(QtDlgItem(dialog, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(clearAtStart, 0u);
    EXPECT_EQ(checked, 1u);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"apply", "apply"}));
    EXPECT_EQ(dialog.notesAtEnd, "");
}

TEST(DialogRun, SendMessageDispatchesThroughTheMap)
{
    TestDialog dialog;
    int result = 0;
    result = RunModal(dialog, [&](CDialog&) {
        dialog.SendMessage(WM_COMMAND, CommandWParam(IDC_APPLY, BN_CLICKED));
        // Same control, different notification code: a map entry matches on both, so the log holds
        // a single "apply" from the line before.
        dialog.SendMessage(WM_COMMAND, CommandWParam(IDC_APPLY, CBN_SELCHANGE));  // no entry
        // The command still reaches the dialog's own member, which logs it as "syscommand 10" in
        // hex.
        dialog.SendMessage(WM_SYSCOMMAND, 0x0010);  // not a command the default knows
        // A click notification for IDCANCEL ends the run just as a real click does, without the
        // button being touched.
        dialog.SendMessage(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"apply", "syscommand 10"}));
}

TEST(DialogRun, WindowMessagesReachTheirMembersWithTheirResults)
{
    TestDialog dialog;
    // The dialog is not running here: messages are dispatched through the map even when there is
    // no window. A member without a result gives 0, and one that returns a handle gives its value
    // as the LRESULT.
    const LRESULT paintResult = dialog.SendMessage(WM_PAINT);
    const LRESULT icon = dialog.SendMessage(WM_QUERYDRAGICON);
    EXPECT_EQ(paintResult, 0);
    EXPECT_EQ(icon, reinterpret_cast<LRESULT>(&dialog.dragIcon));
    EXPECT_EQ(dialog.paints, 1);
}

TEST(DialogRun, RunsAgainWithAFreshWindow)
{
    TestDialog dialog;
    std::vector<int> results;
    std::vector<std::uint32_t> addresses;
    // The same dialog object runs twice, so anything it kept from the first window would show in
    // the second pass.
    for (int run = 0; run < 2; ++run) {
        results.push_back(RunModal(dialog, [&](CDialog&) {
            // The read has to come before the write. In the second pass it would give 0x01020304
            // if the field's content outlived the first window; a fresh control is blank and reads
            // 0.
            addresses.push_back(dialog.address.GetAddress());
            dialog.address.SetAddress(0x01020304u);
            PressKey(dialog, Qt::Key_Escape);
        }));
    }
    EXPECT_EQ(results, (std::vector<int>{IDCANCEL, IDCANCEL}));
    EXPECT_EQ(addresses, (std::vector<std::uint32_t>{0u, 0u}));
}

}  // namespace

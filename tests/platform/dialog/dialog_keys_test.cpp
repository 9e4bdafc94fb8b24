// The keyboard ends the run as a dialog's does: Enter presses the default button unless the
// focus is on another push button, Esc is Cancel.
#include "test_dialog.h"
#include "platform/dialog/qt_handles.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include <ostream>

namespace {

// One row gives the focus and the key going in, and the end code and logged events that must come
// out. An empty event list means that no other button's handler ran on the way to OK or Cancel.
struct KeyCase {
    const char* name;
    int focusedControl;
    int key;
    int endCode;
    std::vector<std::string> events;
    // googletest finds this friend by argument lookup and prints the row's name in a failure
    // instead of its raw bytes.
    friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class EndingKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(EndingKeys, EndTheRunWithTheExpectedCode)
{
    const KeyCase& c = GetParam();
    TestDialog dialog;
    dialog.onInit = [](TestDialog& d) {
        d.choices.InsertString(0, "first");
        // The text already holds a break, so both an added line and a changed CR LF show in the
        // comparison after the run.
        d.SetDlgItemText(IDC_NOTES, "line one\r\nline two");
    };
    const int result = RunModal(dialog, [&](CDialog&) {
        QtDlgItem(dialog, c.focusedControl)->setFocus();
        PressKey(dialog, c.key);
        // Enter on IDC_APPLY logs "apply" and leaves the dialog open, so that row ends through
        // this Esc and expects IDCANCEL together with the event. Without it nothing would end the
        // run.
        if (dialog.IsWindowVisible()) {
            PressKey(dialog, Qt::Key_Escape);  // a key that left the run going: end it as Cancel
        }
    });
    EXPECT_EQ(result, c.endCode);
    EXPECT_EQ(dialog.events, c.events);
    EXPECT_EQ(dialog.notesAtEnd, "line one\r\nline two");  // Enter adds no line break
    // Just the item from onInit may be there: an editable QComboBox by default adds its text to
    // the list on Enter.
    EXPECT_EQ(dialog.choiceCountAtEnd, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndingKeys,
    testing::Values(KeyCase{"enterInSingleLineEdit", IDC_NAME, Qt::Key_Return, IDOK, {}},
                    KeyCase{"keypadEnterInSingleLineEdit", IDC_NAME, Qt::Key_Enter, IDOK, {}},
                    KeyCase{"enterInMultiLineEdit", IDC_NOTES, Qt::Key_Return, IDOK, {}},
                    KeyCase{"enterInComboBoxText", IDC_CHOICES, Qt::Key_Return, IDOK, {}},
                    KeyCase{"enterInAddressField", IDC_ADDRESS, Qt::Key_Return, IDOK, {}},
                    KeyCase{"enterOnCheckBox", IDC_OPTION, Qt::Key_Return, IDOK, {}},
                    KeyCase{"enterOnOk", IDOK, Qt::Key_Return, IDOK, {}},
                    KeyCase{"enterOnCancelPressesCancel", IDCANCEL, Qt::Key_Return, IDCANCEL, {}},
                    KeyCase{"enterOnAnotherButtonPressesIt", IDC_APPLY, Qt::Key_Return, IDCANCEL, {"apply"}},
                    KeyCase{"spaceOnOk", IDOK, Qt::Key_Space, IDOK, {}},
                    KeyCase{"escInSingleLineEdit", IDC_NAME, Qt::Key_Escape, IDCANCEL, {}},
                    KeyCase{"escInMultiLineEdit", IDC_NOTES, Qt::Key_Escape, IDCANCEL, {}},
                    KeyCase{"escInComboBoxText", IDC_CHOICES, Qt::Key_Escape, IDCANCEL, {}},
                    KeyCase{"escOnOk", IDOK, Qt::Key_Escape, IDCANCEL, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DialogKeys, TabFollowsTemplateOrderAndBacktabGoesBack)
{
    TestDialog dialog;
    std::vector<int> forward;
    std::vector<int> backward;
    RunModal(dialog, [&](CDialog&) {
        // The focus is recorded before each Tab, so the first entry is where the run starts. With
        // eight tab stops the eighth Tab wraps round to IDOK, where the second loop has to begin.
        for (int step = 0; step < 8; ++step) {
            forward.push_back(FocusedControlId(dialog));
            PressKey(dialog, Qt::Key_Tab);
        }
        for (int step = 0; step < 8; ++step) {
            // Here the key comes before the recording: the first Backtab goes from IDOK round to
            // IDC_NOTES and the eighth lands on IDOK, which gives the forward order reversed.
            PressKey(dialog, Qt::Key_Backtab);
            backward.push_back(FocusedControlId(dialog));
        }
        dialog.EndDialog(IDOK);
    });
    const std::vector<int> order{IDOK, IDCANCEL, IDC_NAME, IDC_CHOICES, IDC_ADDRESS, IDC_OPTION, IDC_APPLY, IDC_NOTES};
    EXPECT_EQ(forward, order);
    EXPECT_EQ(backward, std::vector<int>(order.rbegin(), order.rend()));
}

TEST(DialogKeys, BacktabFromALaterAddressFieldLeavesTheControl)
{
    TestDialog dialog;
    int focused = 0;
    RunModal(dialog, [&](CDialog&) {
        QtDlgItem(dialog, IDC_ADDRESS)->setFocus();
        // Each dot moves on one field, so the cursor stands in the third, with two fields before
        // it in the same control.
        TypeText(dialog, "1.2.");
        PressKey(dialog, Qt::Key_Backtab);
        focused = FocusedControlId(dialog);
        dialog.EndDialog(IDOK);
    });
    // This is the stop before IDC_ADDRESS in the tab order: the address fields together count as
    // one stop.
    EXPECT_EQ(focused, IDC_CHOICES);
}

}  // namespace

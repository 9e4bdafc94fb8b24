/*
 * Drives the address control from outside: through the dialog's wrapper for whole 32-bit values,
 * and through keys, clipboard and context menu for what an operator does. The key rows put an
 * address in, tab into the first field, play a short key script, then read back the address and
 * the field with the cursor. Helpers turn the script into key events and report focus and
 * selection by field number. Everything is read during the modal run, because the window is gone
 * afterwards, and checked once it has ended. Tests that paste set the clipboard first, since it is
 * shared.
 */
#include "platform/dialog/ip_address_edit.h"
#include "platform/dialog/qt_handles.h"

#include "test_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

TEST(IpAddressControl, BlankReadsAsZeroAndSetAddressReadsBack)
{
    TestDialog dialog;
    std::uint32_t blank = 1;
    std::vector<std::uint32_t> readBack;
    QStringList shown;
    const std::uint32_t values[] = {0xC0A8000Au, 0xFFFFFFFFu, 0x0A010203u, 0u};
    RunModal(dialog, [&](CDialog&) {
        blank = dialog.address.GetAddress();
        for (const std::uint32_t value : values) {
            dialog.address.SetAddress(value);
            readBack.push_back(dialog.address.GetAddress());
        }
        // Set again because the loop ended on 0; the fields are now read one by one as text.
        dialog.address.SetAddress(0xC0A8000Au);
        const auto* control = dynamic_cast<IpAddressEdit*>(QtDlgItem(dialog, IDC_ADDRESS));
        for (int field = 0; field < IpAddressEdit::kFieldCount; ++field) {
            shown.push_back(control->Field(field)->text());
        }
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(blank, 0u);
    EXPECT_EQ(readBack, std::vector<std::uint32_t>(std::begin(values), std::end(values)));
    EXPECT_EQ(shown, (QStringList{"192", "168", "0", "10"}));
}

TEST(IpAddressControl, WrapperOutsideTheRunDoesNothing)
{
    CIPAddressCtrl unbound;
    // This wrapper belongs to no running dialog, so the address is dropped and reads as 0 instead
    // of reaching for a control.
    unbound.SetAddress(0x01020304u);
    EXPECT_EQ(unbound.GetAddress(), 0u);
}

// Sends `keys` to the focused widget as typed characters, with <^A>, <^C>, <^V>, <BS>, <Del>,
// <Left> and <Right> for the keys that have no character.
void PressKeys(const CDialog& dialog, std::string_view keys)
{
    // Names are looked up without their angle brackets. at() throws for a name that is not listed,
    // so a misspelt script stops the test instead of typing something else.
    static const std::map<std::string_view, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"^A", {Qt::Key_A, Qt::ControlModifier}},   {"^C", {Qt::Key_C, Qt::ControlModifier}},
        {"^V", {Qt::Key_V, Qt::ControlModifier}},   {"BS", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Del", {Qt::Key_Delete, Qt::NoModifier}},  {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}}, {"Tab", {Qt::Key_Tab, Qt::NoModifier}}};
    while (!keys.empty()) {
        if (keys.front() == '<') {
            // A '<' opens a key name, so a script cannot type that character, and each one needs
            // its '>'. For "<BS>" the '>' is at 3, the name is the 2 characters from 1, and 4
            // characters are removed.
            const std::size_t close = keys.find('>');
            const auto& [key, modifiers] = named.at(keys.substr(1, close - 1));
            PressKey(dialog, key, modifiers);
            keys.remove_prefix(close + 1);
        } else {
            TypeText(dialog, std::string(1, keys.front()));
            keys.remove_prefix(1);
        }
    }
}

// Tab from the control before, which selects the first field, in the active window as the
// operator's keys reach it.
void TabInto(CDialog& dialog)
{
    QtWindow(dialog)->activateWindow();
    // The keys must not start before the window is active. The ASSERT is possible here because the
    // helper returns void.
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWindow(dialog)));
    // The combo box is the tab stop just before the address control, so a single Tab enters its
    // first field.
    QtDlgItem(dialog, IDC_CHOICES)->setFocus();
    PressKey(dialog, Qt::Key_Tab);
}

int FocusedField(const CDialog& dialog)
{
    const auto* control = dynamic_cast<IpAddressEdit*>(QtDlgItem(dialog, IDC_ADDRESS));
    for (int field = 0; field < IpAddressEdit::kFieldCount; ++field) {
        if (control->Field(field) == QtWindow(dialog)->focusWidget()) {
            return field;
        }
    }
    // The focus is outside the address control.
    return -1;
}

QStringList SelectedTexts(const CDialog& dialog)
{
    const auto* control = dynamic_cast<IpAddressEdit*>(QtDlgItem(dialog, IDC_ADDRESS));
    QStringList selected;
    for (int field = 0; field < IpAddressEdit::kFieldCount; ++field) {
        // One entry for each field, empty where nothing is selected, so positions in the list
        // match field numbers.
        selected.push_back(control->Field(field)->selectedText());
    }
    return selected;
}

constexpr std::uint32_t kShown = 0xC000024Du;  // 192.0.2.77, as a suggestion puts it in

struct KeysCase {
    const char* name;
    // With no value SetAddress is not called, and the fields stay as the new window has them.
    std::optional<std::uint32_t> shown;  // the address in the fields before; none: blank
    const char* keys;
    // Fields left empty count as 0: "7..9" puts 7 and 9 in the first two and gives 0x07090000.
    std::uint32_t address;
    // Counted from 0. It tells staying from moving on: "300" becomes 255 and the cursor remains in
    // field 0.
    int focusedField;          // where the cursor ends up
    const char* clipboard = "";  // what <^V> pastes
    friend void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }
};

class IpAddressKeys : public testing::TestWithParam<KeysCase> {};

TEST_P(IpAddressKeys, TypedKeysGiveTheAddress)
{
    const KeysCase& c = GetParam();
    TestDialog dialog;
    std::uint32_t address = 0;
    int focusedField = -1;
    RunModal(dialog, [&](CDialog&) {
        if (c.shown) {
            dialog.address.SetAddress(*c.shown);
        }
        // Set for every row, also with the empty default, so no row depends on what an earlier
        // test left there.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        TabInto(dialog);
        PressKeys(dialog, c.keys);
        address = dialog.address.GetAddress();
        focusedField = FocusedField(dialog);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(address, c.address);
    EXPECT_EQ(focusedField, c.focusedField);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IpAddressKeys,
    testing::Values(
        KeysCase{"TypedOverTheTabbedInAddress", kShown, "192.168.1.10", 0xC0A8010Au, 3},
        KeysCase{"TypedAfterSelectAll", kShown, "<^A>192.168.1.10", 0xC0A8010Au, 3},
        KeysCase{"ShortOctetsTypedAfterSelectAll", kShown, "<^A>192.0.2.12", 0xC000020Cu, 3},
        KeysCase{"SelectAllInALaterFieldStartsFromTheFirst", kShown, "1.2.3<^A>9.8.7.6", 0x09080706u, 3},
        KeysCase{"TypingReplacesOnlyTheTabbedInField", kShown, "10", 0x0A00024Du, 0},
        KeysCase{"Dots", std::nullopt, "10.1.2.3", 0x0A010203u, 3},
        KeysCase{"ThirdDigits", std::nullopt, "192168001010", 0xC0A8010Au, 3},
        KeysCase{"ThirdDigitsAndDots", std::nullopt, "192.168.0.100", 0xC0A80064u, 3},
        KeysCase{"DotInAnEmptyFieldIsSwallowed", std::nullopt, "7..9", 0x07090000u, 1},
        KeysCase{"DotInTheLastFieldStays", std::nullopt, "1.2.3.4.", 0x01020304u, 3},
        KeysCase{"OverLargeOctetIs255AndStays", std::nullopt, "300", 0xFF000000u, 0},
        KeysCase{"OverLargeOctetsAmongOthers", std::nullopt, "256.1.2.999", 0xFF0102FFu, 3},
        KeysCase{"LettersAreRefused", std::nullopt, "1a2.b3", 0x0C030000u, 1},
        KeysCase{"BackspaceInAnEmptyFieldGoesBack", std::nullopt, "12.<BS><BS>5", 0x0F000000u, 0},
        KeysCase{"BackspaceGoesBackAcrossEveryField", std::nullopt, "1.2.3.4<BS><BS><BS><BS><BS><BS><BS>9",
                 0x09000000u, 0},
        KeysCase{"BackspaceAfterSelectAllClearsTheAddress", kShown, "<^A><BS>", 0u, 0},
        KeysCase{"DeleteAfterSelectAllClearsTheAddress", kShown, "<^A><Del>1", 0x01000000u, 0},
        KeysCase{"ArrowsCrossFields", std::nullopt, "1.2<Left><Left><Left>5<Right><Right>7", 0x33480000u, 1},
        KeysCase{"PasteOfAnAddress", std::nullopt, "<^V>", 0xC000020Cu, 3, " 192.0.2.12 \n"},
        KeysCase{"PasteOfAnAddressInALaterField", kShown, "1.2.<^V>", 0xC000020Cu, 3, "192.0.2.12"},
        KeysCase{"PasteOfAnOverLargeOctet", std::nullopt, "<^V>", 0xFF010203u, 3, "300.1.2.3"},
        KeysCase{"PasteOfDigitsFillsOneField", std::nullopt, "1.<^V>.3.4", 0x01A80304u, 3, "168"},
        KeysCase{"PasteOfNoAddressChangesNothing", kShown, "<^V>", kShown, 0, "192.0.2"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(IpAddressControl, SelectAllShowsEveryFieldSelectedAndCopiesTheAddress)
{
    TestDialog dialog;
    QStringList afterSelectAll;
    QStringList afterLeft;
    QStringList afterTab;
    QString copied;
    RunModal(dialog, [&](CDialog&) {
        dialog.address.SetAddress(kShown);
        TabInto(dialog);
        // Select all reaches across the fields, so the copy must give the whole address with its
        // dots and not just the focused field.
        PressKeys(dialog, "<^A><^C>");
        afterSelectAll = SelectedTexts(dialog);
        copied = QGuiApplication::clipboard()->text();
        PressKeys(dialog, "<Left>");
        afterLeft = SelectedTexts(dialog);
        // Left has cleared the selection, so it is made again before Tab is tried; leaving the
        // control must clear it in every field too.
        PressKeys(dialog, "<^A><Tab>");
        afterTab = SelectedTexts(dialog);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(afterSelectAll, (QStringList{"192", "0", "2", "77"}));
    EXPECT_EQ(copied, "192.0.2.77");
    EXPECT_EQ(afterLeft, (QStringList{"", "", "", ""}));
    EXPECT_EQ(afterTab, (QStringList{"", "", "", ""}));
}

// Opens the field's context menu as the menu key does, and picks the action of those words.
bool PickFromContextMenu(const CDialog& dialog, int field, const QString& words)
{
    QLineEdit* edit = dynamic_cast<IpAddressEdit*>(QtDlgItem(dialog, IDC_ADDRESS))->Field(field);
    bool picked = false;
    // Set up before the event is sent, because `picked` is returned straight after it: the choice
    // has to be made while the menu is open and sendEvent has not come back. The captures by
    // reference depend on that as well.
    QTimer::singleShot(0, edit, [&picked, &words] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* action : menu->actions()) {
            // A menu text may carry its shortcut after a tab character; only the part before it is
            // compared, including the '&' of the mnemonic.
            if (action->text().section(QLatin1Char('\t'), 0, 0) == words) {
                action->trigger();
                picked = true;
            }
        }
        // Closes the menu also when no action matched, so the call can end and return false.
        menu->close();
    });
    const QPoint inside(1, 1);
    // The event needs the same point twice, in the field's own coordinates and in those of the
    // screen.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, edit->mapToGlobal(inside));
    QApplication::sendEvent(edit, &event);
    return picked;
}

TEST(IpAddressControl, ContextMenuPasteAndSelectAllTakeTheWholeAddress)
{
    TestDialog dialog;
    bool pasted = false;
    bool selectedAll = false;
    std::uint32_t address = 0;
    QStringList selected;
    RunModal(dialog, [&](CDialog&) {
        dialog.address.SetAddress(kShown);
        TabInto(dialog);
        QGuiApplication::clipboard()->setText(QStringLiteral("192.0.2.12"));
        // The words come from QLineEdit's own translations, so they match the standard menu in
        // whatever language is loaded. Pasting in the third field must still fill all four.
        pasted = PickFromContextMenu(dialog, 2, QLineEdit::tr("&Paste"));
        address = dialog.address.GetAddress();
        selectedAll = PickFromContextMenu(dialog, 1, QLineEdit::tr("Select All"));
        selected = SelectedTexts(dialog);
        dialog.EndDialog(IDOK);
    });
    ASSERT_TRUE(pasted);
    ASSERT_TRUE(selectedAll);
    EXPECT_EQ(address, 0xC000020Cu);
    // The last octet is 12 and not 77, so the selection covers the pasted address, although it was
    // made from the second field.
    EXPECT_EQ(selected, (QStringList{"192", "0", "2", "12"}));
}

}  // namespace

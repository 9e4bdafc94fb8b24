// Texts in and out of the edit fields: whole text, 8-bit Latin-1, CR LF as a line break.
#include "test_dialog.h"
#include "platform/dialog/qt_handles.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <ostream>

namespace {

// Gives the 224 bytes from 0x20 to 0xFF in order. CR and LF lie below that range, so a single-line
// field can hold the result.
std::string AllPrintableLatin1()
{
    std::string text;
    // The counter is an int because an 8-bit one could not go past 0xFF to end the loop.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

struct TextCase {
    const char* name;
    int control;
    std::string text;
    QString shown;  // what the widget holds
    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class DialogItemText : public testing::TestWithParam<TextCase> {};

// Each row checks both directions: what the widget holds after the set, and what the dialog reads
// back from it. The two differ for line breaks, which are CR LF outside and a single LF in
// `shown`.
TEST_P(DialogItemText, SetTextIsShownAndReadsBackUnchanged)
{
    const TextCase& c = GetParam();
    TestDialog dialog;
    QString shown;
    std::string readBack;
    RunModal(dialog, [&](CDialog&) {
        dialog.SetDlgItemText(c.control, c.text);
        QWidget* control = QtDlgItem(dialog, c.control);
        // The widget type decides how the text is fetched. For any other type `shown` would stay
        // empty and fail the rows that expect text.
        if (auto* line = dynamic_cast<QLineEdit*>(control)) {
            shown = line->text();
        } else if (auto* lines = dynamic_cast<QPlainTextEdit*>(control)) {
            // The raw text: the plain-text form shows U+00A0 as a space.
            shown = lines->document()->toRawText().replace(QChar::ParagraphSeparator, QChar::LineFeed);
        }
        readBack = dialog.GetDlgItemText(c.control);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(readBack, c.text);
}

// The row of 40000 characters goes past QLineEdit's default maximum length of 32767, so it fails
// if that default is left in place. The last row mixes line breaks with 0xA0 and 0xFF to show that
// neither is altered on the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogItemText,
    testing::Values(
        TextCase{"singleLine", IDC_NAME, "00A1B2C3D4E5", "00A1B2C3D4E5"},
        TextCase{"singleLineKeepsSpaces", IDC_NAME, " 00a1b2c3d4e5 ", " 00a1b2c3d4e5 "},
        TextCase{"singleLineHasNoLengthLimit", IDC_NAME, std::string(40000, 'F'), QString(40000, 'F')},
        TextCase{"singleLineLatin1", IDC_NAME, AllPrintableLatin1(), QString::fromLatin1(AllPrintableLatin1())},
        TextCase{"emptied", IDC_NOTES, "", ""},
        TextCase{"reportLines", IDC_NOTES, "Manufacturer: Acme\r\nModel: X\r\n", "Manufacturer: Acme\nModel: X\n"},
        TextCase{"multiLineLatin1", IDC_NOTES, "caf\xE9\r\n\xA0\xFF\r\n\xB5", QString::fromLatin1("caf\xE9\n\xA0\xFF\n\xB5")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DialogItemText, OperatorsLineBreakAndForeignCharactersReadBackAsCrLfAndQuestionMark)
{
    TestDialog dialog;
    std::string readBack;
    RunModal(dialog, [&](CDialog&) {
        auto* notes = dynamic_cast<QPlainTextEdit*>(QtDlgItem(dialog, IDC_NOTES));
        // Set on the widget directly, past the dialog's own conversion, as typed text would be.
        // The lone LF must come back as CR LF, and U+20AC, which Latin-1 does not have, as a
        // question mark.
        notes->setPlainText(QString::fromUtf8("one\ntwo \u20AC"));
        readBack = dialog.GetDlgItemText(IDC_NOTES);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(readBack, "one\r\ntwo ?");
}

TEST(DialogItemText, TextOfAnUnknownControlIsEmpty)
{
    TestDialog dialog;
    // A starting text that is not empty, so the empty result has to come from the read.
    std::string readBack = "unset";
    RunModal(dialog, [&](CDialog&) {
        // No control has this id: the set must do nothing, and the read after it must not give
        // "lost" back.
        dialog.SetDlgItemText(999, "lost");
        readBack = dialog.GetDlgItemText(999);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(readBack, "");
}

}  // namespace

#include "platform/dialog/ip_address_edit.h"
#include "platform/dialog/qt_handles.h"

#include "test_dialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include <cstdint>
#include <ostream>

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
    unbound.SetAddress(0x01020304u);
    EXPECT_EQ(unbound.GetAddress(), 0u);
}

struct TypingCase {
    const char* name;
    const char* keys;
    std::uint32_t address;
    int focusedField;  // where the cursor ends up
    friend void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }
};

class IpAddressTyping : public testing::TestWithParam<TypingCase> {};

TEST_P(IpAddressTyping, DotAndThirdDigitMoveToTheNextField)
{
    TestDialog dialog;
    std::uint32_t address = 0;
    int focusedField = -1;
    RunModal(dialog, [&](CDialog&) {
        QtDlgItem(dialog, IDC_ADDRESS)->setFocus();
        TypeText(dialog, GetParam().keys);
        address = dialog.address.GetAddress();
        const auto* control = dynamic_cast<IpAddressEdit*>(QtDlgItem(dialog, IDC_ADDRESS));
        for (int field = 0; field < IpAddressEdit::kFieldCount; ++field) {
            if (control->Field(field) == QtWindow(dialog)->focusWidget()) {
                focusedField = field;
            }
        }
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(address, GetParam().address);
    EXPECT_EQ(focusedField, GetParam().focusedField);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IpAddressTyping,
    testing::Values(TypingCase{"dots", "10.1.2.3", 0x0A010203u, 3},
                    TypingCase{"thirdDigits", "192168001010", 0xC0A8010Au, 3},
                    TypingCase{"mixed", "192.168.0.100", 0xC0A80064u, 3},
                    TypingCase{"dotInAnEmptyFieldIsIgnored", "7..9", 0x07090000u, 1},
                    TypingCase{"overLargeOctetIs255", "300", 0xFF000000u, 1},
                    TypingCase{"lettersAreRefused", "1a2.b3", 0x0C030000u, 1},
                    TypingCase{"dotInTheLastFieldStays", "1.2.3.4.", 0x01020304u, 3}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(IpAddressControl, BackspaceInAnEmptyFieldGoesBackToThePreviousOne)
{
    TestDialog dialog;
    std::uint32_t address = 0;
    RunModal(dialog, [&](CDialog&) {
        QtDlgItem(dialog, IDC_ADDRESS)->setFocus();
        TypeText(dialog, "12.");
        PressKey(dialog, Qt::Key_Backspace);
        PressKey(dialog, Qt::Key_Backspace);
        TypeText(dialog, "5");
        address = dialog.address.GetAddress();
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(address, 0x0F000000u);
}

}  // namespace

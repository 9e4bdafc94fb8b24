// The main dialog's template, control by control, and the window built from it.
#include "platform/dialog/dialog_units.h"
#include "tests/support/case_name.h"
#include "ui/main_dialog_template.h"
#include "ui/resource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

// Compares the main dialog's template with a table of expected controls, one test case for each
// row, and then checks the window's own properties. A row names its control by position in the
// template's list, and its rectangle is in pixels, so the template's dialog units are converted
// before the comparison. Moving, adding or removing a control in the template therefore means
// changing the rows from that position on.
struct ControlRow {
    const char* name;
    std::size_t tabPosition;
    int id;
    ControlClass controlClass;
    const char* text;
    PixelRect pixels;  // left, top, right, bottom
    StyleFlags otherStyles;
    friend void PrintTo(const ControlRow& row, std::ostream* out) { *out << row.name; }
};

// Turns a position and size into the edges that PixelRect holds. Px(395, 11, 75, 26) gives left
// 395, top 11, right 470 and bottom 37.
constexpr PixelRect Px(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

class MainDialogControlTest : public testing::TestWithParam<ControlRow> {};

TEST_P(MainDialogControlTest, StandsInTheTemplateAsLaidOut) {
    const ControlRow& row = GetParam();
    const DialogTemplate& dialog = MainDialogTemplate();
    // Must be an ASSERT, as it ends the test before the next line indexes past the end of a
    // template that is too short.
    ASSERT_LT(row.tabPosition, dialog.controls.size());
    const ControlTemplate& control = dialog.controls[row.tabPosition];

    EXPECT_EQ(control.id, row.id);
    EXPECT_EQ(control.controlClass, row.controlClass);
    EXPECT_EQ(control.text, row.text);
    EXPECT_EQ(MapDialogRect(control.rect), row.pixels);
    // The whole style is compared, so a flag too many fails as well as one missing. Rows leave out
    // WS_CHILD and WS_VISIBLE, which every control must have.
    EXPECT_EQ(control.style, WS_CHILD | WS_VISIBLE | row.otherStyles);
}

// Positions run from 0 to 14 without a gap. They, and not the ids, pick the control, because the
// labels all share IDC_STATIC and could not be told apart by id.
INSTANTIATE_TEST_SUITE_P(
    Controls, MainDialogControlTest,
    testing::Values(
        ControlRow{"Ok", 0, IDOK, ControlClass::Button, "OK", Px(395, 11, 75, 26),
                   BS_DEFPUSHBUTTON | WS_TABSTOP},
        ControlRow{"Cancel", 1, IDCANCEL, ControlClass::Button, "Cancel", Px(395, 41, 75, 26),
                   BS_PUSHBUTTON | WS_TABSTOP},
        ControlRow{"MacAddress", 2, IDC_MAC_ADDRESS, ControlClass::Edit, "", Px(102, 127, 170, 23),
                   ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        ControlRow{"IpAddress", 3, IDC_IP_ADDRESS, ControlClass::IpAddress, "",
                   Px(102, 182, 150, 24), WS_TABSTOP},
        ControlRow{"NetMask", 4, IDC_NET_MASK, ControlClass::IpAddress, "", Px(102, 221, 150, 24),
                   WS_TABSTOP},
        ControlRow{"MacLabel", 5, IDC_STATIC, ControlClass::Static, "Mac Address",
                   Px(27, 130, 63, 13), SS_LEFT | WS_GROUP},
        ControlRow{"IpLabel", 6, IDC_STATIC, ControlClass::Static, "IP Address",
                   Px(41, 184, 54, 13), SS_LEFT | WS_GROUP},
        ControlRow{"MaskLabel", 7, IDC_STATIC, ControlClass::Static, "Net Mask",
                   Px(44, 223, 45, 13), SS_LEFT | WS_GROUP},
        ControlRow{"Set", 8, IDC_SET, ControlClass::Button, "Set", Px(263, 179, 75, 23),
                   BS_PUSHBUTTON | WS_TABSTOP},
        ControlRow{"Scan", 9, IDC_SCAN, ControlClass::Button, "Scan", Px(137, 81, 75, 23),
                   BS_PUSHBUTTON | WS_TABSTOP},
        ControlRow{"Report", 10, IDC_REPORT, ControlClass::Edit, "", Px(90, 262, 293, 187),
                   ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        ControlRow{"Nic", 11, IDC_NIC, ControlClass::ComboBox, "", Px(104, 39, 169, 68),
                   CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
        ControlRow{"NicLabel", 12, IDC_STATIC, ControlClass::Static, "NIC", Px(63, 46, 20, 13),
                   SS_LEFT | WS_GROUP},
        ControlRow{"UseUnicast", 13, IDC_USE_UNICAST, ControlClass::Button, "using Unicast",
                   Px(221, 85, 84, 16), BS_AUTOCHECKBOX | WS_TABSTOP},
        ControlRow{"UnicastAddress", 14, IDC_UNICAST_ADDRESS, ControlClass::IpAddress, "",
                   Px(312, 83, 141, 24), WS_TABSTOP}),
    testsupport::CaseName());

TEST(MainDialogTemplateTest, WindowIsAFixedCaptionedDialogOf480By483Pixels) {
    const DialogTemplate& dialog = MainDialogTemplate();
    EXPECT_EQ(dialog.id, IDD_MAIN_DIALOG);
    // Matches the fifteen rows above. Without this count, a control appended to the template would
    // be checked by no row and go unnoticed.
    EXPECT_EQ(dialog.controls.size(), 15u);
    EXPECT_EQ(dialog.caption, "Vantrel");
    EXPECT_EQ(dialog.font, (DialogFont{"MS Shell Dlg", 8}));
    EXPECT_EQ(dialog.style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                DS_SETFONT | DS_FIXEDSYS);
    EXPECT_EQ(dialog.exStyle, WS_EX_APPWINDOW);
    const PixelRect client = MapDialogRect(dialog.rect);
    // The template's rectangle starts at the origin, so its right and bottom edges, 480 and 483,
    // are also the width and height in pixels.
    EXPECT_EQ(client, Px(0, 0, 480, 483));
}

}  // namespace

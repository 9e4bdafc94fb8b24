// The About box's template, control by control, and the centring rule of the minimised icon.
#include "platform/dialog/dialog_units.h"
#include "tests/support/case_name.h"
#include "ui/about_dialog_template.h"
#include "ui/icon_origin.h"
#include "ui/resource.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// One expected control. `position` is its index in the template's list, needed because the first
// three controls share the id IDC_STATIC and cannot be told apart by id. `otherStyles` leaves out
// WS_CHILD and WS_VISIBLE, which the test adds to every row.
struct AboutControlRow {
    const char* name;
    std::size_t position;
    int id;
    ControlClass controlClass;
    const char* text;
    DialogRect rect;
    StyleFlags otherStyles;
    unsigned icon;
    friend void PrintTo(const AboutControlRow& row, std::ostream* out) { *out << row.name; }
};

class AboutControlTest : public testing::TestWithParam<AboutControlRow> {};

TEST_P(AboutControlTest, StandsInTheTemplateAsLaidOut) {
    const AboutControlRow& row = GetParam();
    const DialogTemplate& about = AboutDialogTemplate();
    // A fatal check, since indexing past the end of a shortened list would be undefined behaviour.
    ASSERT_LT(row.position, about.controls.size());
    const ControlTemplate& control = about.controls[row.position];

    EXPECT_EQ(control.id, row.id);
    EXPECT_EQ(control.controlClass, row.controlClass);
    EXPECT_EQ(control.text, row.text);
    EXPECT_EQ(control.rect, row.rect);
    // Compares the whole style word, so a surplus bit fails the row as well as a missing one.
    EXPECT_EQ(control.style, WS_CHILD | WS_VISIBLE | row.otherStyles);
    EXPECT_EQ(control.icon, row.icon);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AboutControlTest,
    testing::Values(
        AboutControlRow{"Icon", 0, IDC_STATIC, ControlClass::Static, "", {11, 17, 20, 20}, SS_ICON,
                        IDR_MAINFRAME},
        AboutControlRow{"NameAndVersion", 1, IDC_STATIC, ControlClass::Static,
                        "Vantrel Version 1.0", {40, 10, 119, 8}, SS_LEFT | SS_NOPREFIX | WS_GROUP,
                        0},
        AboutControlRow{"SecondLine", 2, IDC_STATIC, ControlClass::Static,
                        "GigE Vision camera IP setup", {40, 25, 119, 8}, SS_LEFT | WS_GROUP,
                        0},
        AboutControlRow{"Ok", 3, IDOK, ControlClass::Button, "OK", {178, 7, 50, 16},
                        BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0}),
    testsupport::CaseName());

// The count of four closes the gap the rows leave: they look at positions 0 to 3 and would not
// notice a fifth control. The style is compared exactly, and WS_VISIBLE is absent from it, which
// is what makes the window hidden as created.
TEST(AboutDialogTemplateTest, WindowIsAHiddenCaptionedBoxOf235By55Units) {
    const DialogTemplate& about = AboutDialogTemplate();
    EXPECT_EQ(about.id, IDD_ABOUTBOX);
    EXPECT_EQ(about.rect, (DialogRect{0, 0, 235, 55}));
    EXPECT_EQ(about.controls.size(), 4u);
    EXPECT_EQ(about.caption, "About Vantrel");
    EXPECT_EQ(about.font, (DialogFont{"MS Shell Dlg", 8}));
    EXPECT_EQ(about.style,
              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS);
    EXPECT_EQ(about.exStyle, 0u);
}

// One axis of the centring: the client extent, the icon extent and the expected offset of the
// icon's near edge.
struct OriginRow {
    const char* name;
    int client;
    int icon;
    int origin;
    friend void PrintTo(const OriginRow& row, std::ostream* out) { *out << row.name; }
};

class IconOriginTest : public testing::TestWithParam<OriginRow> {};

TEST_P(IconOriginTest, CentresWithDivisionTruncatingTowardZero) {
    const OriginRow& row = GetParam();
    EXPECT_EQ(IconOrigin(row.client, row.icon), row.origin);
}

// The rows fit (client - icon + 1) / 2 with C++ integer division. 33 gives 2 / 2 = 1 and 480 gives
// 449 / 2 = 224. The negative cases tell truncation from rounding down: 30 gives -1 / 2 = 0, where
// a floor would give -1, and 0 gives -31 / 2 = -15, not -16.
INSTANTIATE_TEST_SUITE_P(
    Extents, IconOriginTest,
    testing::Values(OriginRow{"OneWider", 33, 32, 1}, OriginRow{"SameSize", 32, 32, 0},
                    OriginRow{"OneNarrower", 31, 32, 0}, OriginRow{"TwoNarrowerStillZero", 30, 32, 0},
                    OriginRow{"ThreeNarrower", 29, 32, -1}, OriginRow{"NoClient", 0, 32, -15},
                    OriginRow{"MainDialogWidth", 480, 32, 224},
                    OriginRow{"MainDialogHeight", 483, 32, 226}),
    testsupport::CaseName());

}  // namespace

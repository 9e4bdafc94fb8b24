/*
 * Checks the step from dialog units to pixels, from bare arithmetic up to a window that is really
 * shown. The MulDiv rows fix the rounding, the rectangle rows apply the same rounding to edges at
 * 6/4 pixels a unit across and 13/8 down, and the last test runs a dialog and measures its client
 * area. One small test covers the font name that goes with these measures.
 */
#include "platform/dialog/dialog_units.h"
#include "platform/dialog/qt_handles.h"

#include "test_dialog.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <ostream>

namespace {

struct MulDivCase {
    const char* name;
    int number, numerator, denominator, expected;
    friend void PrintTo(const MulDivCase& c, std::ostream* out) { *out << c.name; }
};

class MulDivRounding : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivRounding, RoundsHalvesAwayFromZero)
{
    const MulDivCase& c = GetParam();
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
}

// 263 * 6 / 4 is 394.5 and gives 395, while -1 * 3 / 2 is -1.5 and gives -2, so halves go away
// from zero on both sides. 2,000,000,000 * 3 does not fit in 32 bits, though the quotient does, so
// the product needs a wider type. A zero denominator gives -1 instead of dividing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MulDivRounding,
    testing::Values(MulDivCase{"exact", 320, 6, 4, 480}, MulDivCase{"halfUp", 263, 6, 4, 395},
                    MulDivCase{"belowHalfDown", 7, 13, 8, 11}, MulDivCase{"aboveHalfUp", 297, 13, 8, 483},
                    MulDivCase{"negativeHalfAway", -1, 3, 2, -2}, MulDivCase{"negativeDenominator", 3, 1, -2, -2},
                    MulDivCase{"noOverflowOfTheProduct", 2'000'000'000, 3, 4, 1'500'000'000},
                    MulDivCase{"zeroDenominatorFails", 5, 1, 0, -1}),
    [](const auto& row) { return std::string(row.param.name); });

struct RectCase {
    const char* name;
    // Units are left, top, width and height; the pixels are left, top, right and bottom edges.
    DialogRect units;
    PixelRect pixels;
    friend void PrintTo(const RectCase& c, std::ostream* out) { *out << c.name; }
};

class DialogRectMapping : public testing::TestWithParam<RectCase> {};

TEST_P(DialogRectMapping, MapsEachEdgeOnItsOwn)
{
    EXPECT_EQ(MapDialogRect(GetParam().units), GetParam().pixels);
}

// For the button the right edge is 263 + 50 = 313 units, or 469.5 pixels, which gives 470; the
// bottom edge is 7 + 16 = 23 units, or 37.375, which gives 37.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogRectMapping,
    testing::Values(RectCase{"clientArea", {0, 0, 320, 297}, {0, 0, 480, 483}},
                    RectCase{"button", {263, 7, 50, 16}, {395, 11, 470, 37}},
                    // Width 50 units is 75 pixels alone, but the edges round on their own.
                    RectCase{"oddLeftEdge", {91, 50, 50, 14}, {137, 81, 212, 104}},
                    RectCase{"label", {18, 80, 42, 8}, {27, 130, 90, 143}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DisplayFontFace, DrawsTheShellDialogFontWithItsStandIn)
{
    EXPECT_EQ(DisplayFontFace("MS Shell Dlg"), "DejaVu Sans Condensed");
    // A face other than the shell dialog font passes through unchanged.
    EXPECT_EQ(DisplayFontFace("DejaVu Sans"), "DejaVu Sans");
}

TEST(DialogWindowSize, ClientAreaOf320By297UnitsIs480By483PixelsTimesThePixelRatio)
{
    DialogTemplate large = TestTemplate();
    // Only the window's rectangle is replaced; the controls keep their places from the test
    // template.
    large.rect = {0, 0, 320, 297};
    TestDialog dialog(large);
    QSize client;
    QSize grabbed;
    qreal ratio = 0;
    RunModal(dialog, [&](CDialog& shown) {
        client = QtWindow(shown)->size();
        const QPixmap picture = QtWindow(shown)->grab();
        grabbed = picture.size();
        ratio = picture.devicePixelRatio();
        shown.EndDialog(IDOK);
    });
    EXPECT_EQ(client, QSize(480, 483));
    // The grabbed picture is measured in device pixels and the widget in logical ones, so at a
    // ratio of 2 the picture would be 960 by 966. Multiplying keeps the test valid on a scaled
    // screen.
    EXPECT_EQ(grabbed, QSize(480, 483) * ratio);
}

}  // namespace

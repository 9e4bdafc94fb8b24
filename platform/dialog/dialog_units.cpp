/*
 * Converts dialog units to pixels in whole-number arithmetic: MapDialogRect sends each edge
 * through the X or Y conversion, and both rest on MulDiv.
 */
#include "platform/dialog/dialog_units.h"

#include <cstdint>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) {
        return -1;
    }
    // Worked in 64 bits on magnitudes, with the sign put back last. For 5 * 6 / 4 = 7.5 the sum
    // below is (60 + 4) / 8 = 8; doubling both sides keeps the half exact for odd divisors.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    // Adding half the divisor before dividing rounds a half away from zero.
    const std::int64_t rounded = (2 * magnitude + divisor) / (2 * divisor);
    return static_cast<int>(negative ? -rounded : rounded);
}

int DialogUnitsToPixelsX(int dialogUnits) { return MulDiv(dialogUnits, kBaseUnitX, 4); }

int DialogUnitsToPixelsY(int dialogUnits) { return MulDiv(dialogUnits, kBaseUnitY, 8); }

PixelRect MapDialogRect(const DialogRect& rect)
{
    // With x = 1 and cx = 1 the edges are 2 and 3, a width of 1, though cx converted alone would
    // give 2.
    return {DialogUnitsToPixelsX(rect.x), DialogUnitsToPixelsY(rect.y),
            DialogUnitsToPixelsX(rect.x + rect.cx), DialogUnitsToPixelsY(rect.y + rect.cy)};
}

std::string DisplayFontFace(const std::string& templateFace)
{
    return templateFace == "MS Shell Dlg" ? "DejaVu Sans Condensed" : templateFace;
}

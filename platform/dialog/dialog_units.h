// Dialog units to pixels, with the base units of the dialog font at 96 DPI (6 x 13 pixels).
// The results are device-independent pixels; Qt scales them by the screen's device pixel
// ratio, so a 320 x 297 unit client area is 480 x 483 pixels at ratio 1.
#pragma once

#include "platform/dialog/dialog_template.h"

#include <string>

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

// number * numerator / denominator, rounded half away from zero. denominator must not be 0.
int MulDiv(int number, int numerator, int denominator);

int DialogUnitsToPixelsX(int dialogUnits);
int DialogUnitsToPixelsY(int dialogUnits);

// Edges in pixels; each edge is converted on its own, so adjacent controls stay adjacent.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

PixelRect MapDialogRect(const DialogRect& rect);

// The face that draws a template's font: "MS Shell Dlg" becomes "DejaVu Sans Condensed",
// which has the same base units; other faces are used as named.
std::string DisplayFontFace(const std::string& templateFace);

// Where a minimised window draws its icon so that the icon sits in the middle of the client area.
#pragma once

// One axis: (client - icon + 1) / 2, a signed division that truncates toward zero: a client up
// to two pixels smaller than the icon still gives 0 (-1 / 2 is 0), a smaller one goes negative.
constexpr int IconOrigin(int clientExtent, int iconExtent) {
    return (clientExtent - iconExtent + 1) / 2;
}

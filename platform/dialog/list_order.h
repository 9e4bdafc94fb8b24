// The order a list view sorts a column's texts in, the same on every system.
#pragma once

#include <string_view>

// Negative, zero or positive as `left` sorts before, with or after `right`. Runs of digits
// compare by their value, so that 2 comes before 10 and 10.0.0.9 before 10.0.0.10; everything
// else compares byte by byte, letters without regard to case.
int CompareListText(std::string_view left, std::string_view right);

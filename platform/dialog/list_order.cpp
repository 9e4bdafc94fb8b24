#include "platform/dialog/list_order.h"

#include <cctype>
#include <cstddef>

namespace {

bool IsDigit(char character) { return std::isdigit(static_cast<unsigned char>(character)) != 0; }

int Folded(char character) { return std::tolower(static_cast<unsigned char>(character)); }

// Compares the digit runs starting at `l` and `r` by value and moves both past them.
int CompareNumbers(std::string_view left, std::size_t& l, std::string_view right, std::size_t& r)
{
    while (l < left.size() && left[l] == '0') {
        ++l;
    }
    while (r < right.size() && right[r] == '0') {
        ++r;
    }
    const std::size_t leftStart = l;
    const std::size_t rightStart = r;
    while (l < left.size() && IsDigit(left[l])) {
        ++l;
    }
    while (r < right.size() && IsDigit(right[r])) {
        ++r;
    }
    // Without leading zeros the longer run is the larger number.
    if (l - leftStart != r - rightStart) {
        return l - leftStart < r - rightStart ? -1 : 1;
    }
    return left.substr(leftStart, l - leftStart).compare(right.substr(rightStart, r - rightStart));
}

}  // namespace

int CompareListText(std::string_view left, std::string_view right)
{
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        if (IsDigit(left[l]) && IsDigit(right[r])) {
            if (const int order = CompareNumbers(left, l, right, r); order != 0) {
                return order;
            }
            continue;
        }
        if (Folded(left[l]) != Folded(right[r])) {
            return Folded(left[l]) < Folded(right[r]) ? -1 : 1;
        }
        ++l;
        ++r;
    }
    if (l < left.size() || r < right.size()) {
        return l < left.size() ? 1 : -1;
    }
    // Equal but for case or leading zeros: the plain bytes decide, so that the order is total.
    return left.compare(right) < 0 ? -1 : (left == right ? 0 : 1);
}

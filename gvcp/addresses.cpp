/*
 * Converts MAC addresses between text and their six bytes. Parsing accepts twelve bare digits, or
 * pairs split by one kind of separator, ':' or '-', and gives none for anything else; formatting
 * writes uppercase digits with the caller's separator.
 */
#include "gvcp/addresses.h"

#include <string_view>

namespace gvcp {
namespace {

// Locale-free on purpose: only 0-9, A-F and a-f are hexadecimal digits.
int HexDigitValue(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    return -1;
}

constexpr std::size_t kPairs = 6;

}  // namespace

std::optional<MacAddress> ParseMacAddress(std::string_view text) {
    std::size_t step = 0;  // characters from one pair to the next
    if (text.size() == 2 * kPairs) {
        // The length fixes the layout, so the reads below stay inside the text: 12 characters step
        // by 2, 17 by 3.
        step = 2;
    } else if (text.size() == 3 * kPairs - 1 && (text[2] == ':' || text[2] == '-')) {
        step = 3;
    } else {
        return std::nullopt;
    }
    MacAddress::Bytes bytes{};
    for (std::size_t pair = 0; pair < kPairs; ++pair) {
        const std::size_t at = pair * step;
        // Each later separator must equal the first, which refuses a mix such as
        // "02:00-5E:10:00:01".
        if (step == 3 && pair > 0 && text[at - 1] != text[2]) {
            return std::nullopt;
        }
        const int high = HexDigitValue(text[at]);
        const int low = HexDigitValue(text[at + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "5E" gives 5 * 16 + 14 = 94, which always fits a byte.
        bytes[pair] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return MacAddress(bytes);
}

std::string FormatMacAddress(const MacAddress& mac, std::string_view separator) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : mac.bytes()) {
        if (!text.empty()) {
            text += separator;
        }
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace gvcp

/*
 * Converts MAC addresses between twelve bare hexadecimal digits and octets, and counts upward from
 * one, treating it as a 48-bit big-endian number.
 */
#include "tests/doubles/mac_text.h"

namespace doubles {
namespace {

std::optional<std::uint8_t> HexDigit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return static_cast<std::uint8_t>(digit - '0');
    }
    if (digit >= 'a' && digit <= 'f') {
        return static_cast<std::uint8_t>(digit - 'a' + 10);
    }
    if (digit >= 'A' && digit <= 'F') {
        return static_cast<std::uint8_t>(digit - 'A' + 10);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Mac> ParseMac(std::string_view text) {
    Mac mac{};
    // Requiring exactly 12 characters rejects separators such as colons and keeps the indexing
    // below in range.
    if (text.size() != 2 * mac.size()) {
        return std::nullopt;
    }
    for (std::size_t pair = 0; pair < mac.size(); ++pair) {
        const auto high = HexDigit(text[2 * pair]);
        const auto low = HexDigit(text[2 * pair + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        // The first digit of a pair is the high half: "5E" gives 5 << 4 | 14 = 0x5E.
        mac[pair] = static_cast<std::uint8_t>(*high << 4 | *low);
    }
    return mac;
}

std::string FormatMac(const Mac& mac) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t octet : mac) {
        text += kDigits[octet >> 4];
        text += kDigits[octet & 0x0F];
    }
    return text;
}

Mac MacPlus(const Mac& first, std::uint64_t offset) {
    std::uint64_t value = 0;
    for (const std::uint8_t octet : first) {
        value = value << 8 | octet;
    }
    value += offset;
    Mac mac{};
    for (std::size_t index = mac.size(); index-- > 0;) {
        // The cast keeps the low 8 bits, filling from the last octet backwards; a carry beyond 48
        // bits is dropped, so FFFFFFFFFFFF + 1 gives all zeros.
        mac[index] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
    return mac;
}

}  // namespace doubles

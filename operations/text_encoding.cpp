/*
 * Turns bytes of unknown encoding into UTF-8, and UTF-8 into text without control characters. Both
 * functions rest on one helper that measures the sequence at a position and gives 0 for a
 * malformed one. ToUtf8 judges its input as a whole, so a single malformed sequence has every byte
 * re-encoded, while Printable replaces just the offending character.
 */
#include "operations/text_encoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace operations {
namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t index) { return static_cast<std::uint8_t>(text[index]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first because it keeps byte(at + 1) inside the text. The narrowed
    // bounds apply to the second byte alone: E0 80 80 fails here, as 80 is below A0.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t index = at + 2; index < at + length; ++index) {
        if (byte(index) < 0x80 || byte(index) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace

std::string ToUtf8(std::string_view bytes) {
    if (IsUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string text;
    for (const char character : bytes) {
        const auto byte = static_cast<std::uint8_t>(character);
        if (byte < 0x80) {
            text += character;
        } else {
            // A Latin-1 byte equals its code point, so two UTF-8 bytes are enough: E9 gives C0 |
            // 03 = C3, then 80 | 29 = A9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string Printable(std::string_view utf8) {
    // Most names are printable ASCII, kept as they are.
    if (std::all_of(utf8.begin(), utf8.end(), [](char byte) { return byte >= 0x20 && byte < 0x7F; })) {
        return std::string(utf8);
    }
    std::string shown;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[at]);
        const std::size_t length = SequenceLength(utf8, at);
        // U+0080..U+009F are written C2 80..C2 9F.
        const bool c1 = length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(utf8[at + 1]) < 0xA0;
        // A malformed byte is skipped alone, so the loop still advances when the length is 0. A C1
        // control is skipped whole: C2 9B becomes one '?'.
        if (length == 0 || lead < 0x20 || lead == 0x7F || c1) {
            shown += '?';
            at += length == 0 ? 1 : length;
            continue;
        }
        shown.append(utf8, at, length);
        at += length;
    }
    return shown;
}

}  // namespace operations

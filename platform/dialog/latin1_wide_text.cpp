/*
 * Widens Latin-1 bytes to wide characters and narrows them back, one for one.
 */
#include "platform/dialog/latin1_wide_text.h"

namespace {

constexpr wchar_t kLastLatin1 = 0xFF;

}  // namespace

std::wstring WideFromLatin1(std::string_view text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (const char byte : text) {
        // Without the unsigned step a signed char 0xE9 would widen to 0xFFE9.
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    }
    return wide;
}

std::string Latin1FromWide(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t character : text) {
        bytes.push_back(character <= kLastLatin1 ? static_cast<char>(character) : '?');
    }
    return bytes;
}

// The dialogs' 8-bit texts and the system's UTF-16 (Windows): every byte is a Latin-1 character,
// so no byte is lost on the way in; a character beyond Latin-1 reads back as '?', one per UTF-16
// unit, as the Qt build reads it.
#pragma once

#include <string>
#include <string_view>

std::wstring WideFromLatin1(std::string_view text);
std::string Latin1FromWide(std::wstring_view text);

// The system's UTF-16 texts as the UTF-8 that the rest of the tool speaks (Windows only).
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string Utf8Of(std::wstring_view text);

}  // namespace platform

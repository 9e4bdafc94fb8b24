// A camera's names are 8-bit bytes of unknown encoding; a terminal and JSON need UTF-8, and a
// terminal must not be steered by control bytes a camera sends.
#pragma once

#include <string>
#include <string_view>

namespace operations {

// Valid UTF-8 as it is; anything else read as Latin-1, so that no byte is lost.
std::string ToUtf8(std::string_view bytes);

// UTF-8 text with every control character (C0, DEL, C1) shown as '?'.
std::string Printable(std::string_view utf8);

}  // namespace operations

/*
 * Converts in two passes of WideCharToMultiByte: the first measures, the second fills a string of
 * that size.
 */
#include "platform/net/wide_text_windows.h"

#include <windows.h>

namespace platform {

std::string Utf8Of(std::wstring_view text) {
    // The system call fails on a length of 0.
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr,
                                           nullptr);
    // A failed measurement leaves the string empty.
    std::string converted(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, converted.data(), size, nullptr,
                              nullptr);
    }
    return converted;
}

}  // namespace platform

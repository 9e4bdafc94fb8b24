#include "platform/net/system_status.h"
#include "platform/net/wide_text_windows.h"

#include <winsock2.h>

#include <windows.h>

namespace platform {

SystemStatus SystemStatus::FromLastError() {
    // Winsock keeps its error where the rest of the system does; 0 after a failure is still one.
    const int error = ::WSAGetLastError();
    return SystemStatus(error != 0 ? error : ERROR_GEN_FAILURE);
}

std::string SystemStatus::ReasonText(int errorNumber) {
    wchar_t* wide = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(errorNumber), 0, reinterpret_cast<wchar_t*>(&wide), 0, nullptr);
    std::string text = wide != nullptr ? Utf8Of(std::wstring_view(wide, length)) : std::string();
    ::LocalFree(wide);
    // The system's texts end in a full stop and a line break; the callers put them in a line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.')) {
        text.pop_back();
    }
    if (text.empty()) {
        text = "error " + std::to_string(errorNumber);
    }
    return text;
}

}  // namespace platform

#include "platform/net/system_status.h"

#include <cerrno>
#include <cstring>

namespace platform {

SystemStatus SystemStatus::FromLastError() {
    // A failed call that left errno at 0 is still a failure.
    return SystemStatus(errno != 0 ? errno : EIO);
}

std::string SystemStatus::ReasonText(int errorNumber) {
    char text[256] = {};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    return ::strerror_r(errorNumber, text, sizeof text);
}

}  // namespace platform

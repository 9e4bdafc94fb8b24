#include "platform/net/system_status.h"

#include <cerrno>
#include <cstring>

namespace platform {

SystemStatus SystemStatus::FromErrno() {
    // A failed call that left errno at 0 is still a failure.
    return SystemStatus(errno != 0 ? errno : EIO);
}

std::string SystemStatus::Text() const {
    if (Ok()) {
        return {};
    }
    char text[256] = {};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    return ::strerror_r(errorNumber_, text, sizeof text);
}

}  // namespace platform

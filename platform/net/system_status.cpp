/*
 * Words a status for people, naming the socket library's start-up when that is what failed.
 */
#include "platform/net/system_status.h"

namespace platform {

std::string SystemStatus::Text() const {
    if (Ok()) {
        return {};
    }
    if (socketLibrary_) {
        return "Windows sockets initialization failed. " + ReasonText(errorNumber_);
    }
    return ReasonText(errorNumber_);
}

}  // namespace platform

#include "platform/console/stop_wake.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

StopWake::StopWake() {
    int ends[2] = {-1, -1};
    // Non-blocking, so that a handler writing to a full pipe never hangs the process.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        readEnd_ = ends[0];
        writeEnd_ = ends[1];
    }
}

StopWake::~StopWake() {
    if (readEnd_ != kNoHandle) {
        ::close(readEnd_);
        ::close(writeEnd_);
    }
}

void StopWake::Set() const {
    if (writeEnd_ < 0) {
        return;
    }
    // The interrupted code may be about to read errno.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd_, &byte, 1);
    errno = saved;
}

}  // namespace platform

// Winsock's start-up and clean-up (Windows only): nothing on a socket works between them.
#pragma once

#include "platform/net/system_status.h"

#include <cstdint>

namespace platform {

class SocketLibrary {
public:
    static constexpr std::uint16_t kVersion2_2 = 0x0202;

    explicit SocketLibrary(std::uint16_t version = kVersion2_2);
    ~SocketLibrary();
    SocketLibrary(const SocketLibrary&) = delete;
    SocketLibrary& operator=(const SocketLibrary&) = delete;

    // A failure is a socket-library failure with the reason the system gave.
    SystemStatus Status() const { return status_; }

private:
    SystemStatus status_;
};

// The process's one start-up, made at first use and cleaned up when the process ends.
const SocketLibrary& ProcessSocketLibrary();

}  // namespace platform

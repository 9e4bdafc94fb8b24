// The outcome of a system call: success, or the error number the system gave (errno, or a
// Windows error code), so that a caller can report the real cause instead of guessing it from
// what did not happen.
#pragma once

#include <string>

namespace platform {

class SystemStatus {
public:
    constexpr SystemStatus() = default;  // success
    static constexpr SystemStatus Failure(int errorNumber) { return SystemStatus(errorNumber); }
    // The failure that the calling thread's last failed call left (errno, WSAGetLastError()).
    static SystemStatus FromLastError();
    // The system's socket library could not be started (Windows only); `errorNumber` says why.
    static constexpr SystemStatus SocketLibraryFailure(int errorNumber) {
        SystemStatus status(errorNumber);
        status.socketLibrary_ = true;
        return status;
    }

    constexpr bool Ok() const { return errorNumber_ == 0; }
    constexpr explicit operator bool() const { return Ok(); }
    constexpr int ErrorNumber() const { return errorNumber_; }
    constexpr bool IsSocketLibraryFailure() const { return socketLibrary_; }
    // The system's own words for the error; empty on success.
    std::string Text() const;

    friend constexpr bool operator==(SystemStatus, SystemStatus) = default;

private:
    constexpr explicit SystemStatus(int errorNumber) : errorNumber_(errorNumber) {}
    static std::string ReasonText(int errorNumber);  // the system's words for one error number
    int errorNumber_ = 0;
    bool socketLibrary_ = false;
};

}  // namespace platform

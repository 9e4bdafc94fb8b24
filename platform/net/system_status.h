// The outcome of a system call: success, or the error number the system gave, so that a caller
// can report the real cause instead of guessing it from what did not happen.
#pragma once

#include <string>

namespace platform {

class SystemStatus {
public:
    constexpr SystemStatus() = default;  // success
    static constexpr SystemStatus Failure(int errorNumber) { return SystemStatus(errorNumber); }
    static SystemStatus FromErrno();  // the failure that errno names now

    constexpr bool Ok() const { return errorNumber_ == 0; }
    constexpr explicit operator bool() const { return Ok(); }
    constexpr int ErrorNumber() const { return errorNumber_; }
    // The system's own words for the error; empty on success.
    std::string Text() const;

    friend constexpr bool operator==(SystemStatus, SystemStatus) = default;

private:
    constexpr explicit SystemStatus(int errorNumber) : errorNumber_(errorNumber) {}
    int errorNumber_ = 0;
};

}  // namespace platform

// The system's error numbers that tests provoke or feed in, as each system numbers them.
#pragma once

#if defined(_WIN32)
#include <winsock2.h>

#include <windows.h>
#else
#include <cerrno>
#endif

namespace testsupport {

#if defined(_WIN32)
inline constexpr int kInvalidArgument = WSAEINVAL;
inline constexpr int kOutOfMemory = ERROR_NOT_ENOUGH_MEMORY;
#else
inline constexpr int kInvalidArgument = EINVAL;
inline constexpr int kOutOfMemory = ENOMEM;
#endif

}  // namespace testsupport

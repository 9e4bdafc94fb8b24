// How long a test waits for what a working build delivers at once: long enough for any load on
// a machine running the suite in parallel, and paid in full only by a broken build.
#pragma once

#include <chrono>

namespace testsupport {

inline constexpr std::chrono::milliseconds kPatientWait{10'000};

}  // namespace testsupport

// The system's socket layer, brought up once for the process before any socket is made.
#pragma once

#include "platform/net/system_status.h"

namespace platform {

// Starts the socket layer, or finds it started; a failure carries the system's reason. Where the
// system needs no start-up (POSIX) it always succeeds. What was started is cleaned up once, when
// the process ends.
SystemStatus StartSocketLayer();

}  // namespace platform

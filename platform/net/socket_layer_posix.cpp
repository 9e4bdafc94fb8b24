#include "platform/net/socket_layer.h"

namespace platform {

// POSIX sockets need no start-up or clean-up.
SystemStatus StartSocketLayer() { return SystemStatus{}; }

}  // namespace platform

/*
 * Ties Winsock's start-up and clean-up to one process-wide object that is built on first use.
 */
#include "platform/net/socket_library_windows.h"

#include "platform/net/socket_layer.h"

#include <winsock2.h>

namespace platform {

SocketLibrary::SocketLibrary(std::uint16_t version) {
    WSADATA data{};
    // WSAStartup returns its error directly; WSAGetLastError cannot be relied on before a
    // successful start.
    if (const int result = ::WSAStartup(version, &data); result != 0) {
        status_ = SystemStatus::SocketLibraryFailure(result);
        return;
    }
    // A library that offers less than asked for is no start at all.
    if (data.wVersion != version) {
        ::WSACleanup();
        status_ = SystemStatus::SocketLibraryFailure(WSAVERNOTSUPPORTED);
    }
}

SocketLibrary::~SocketLibrary() {
    // A refused version was already cleaned up in the constructor.
    if (status_) {
        ::WSACleanup();
    }
}

const SocketLibrary& ProcessSocketLibrary() {
    // Concurrent first callers still start it once, and a failed start is kept, not retried.
    static const SocketLibrary library;
    return library;
}

SystemStatus StartSocketLayer() { return ProcessSocketLibrary().Status(); }

}  // namespace platform

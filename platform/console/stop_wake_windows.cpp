#include "platform/console/stop_wake.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace platform {
namespace {

SOCKET Native(StopWake::Handle handle) { return static_cast<SOCKET>(handle); }

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

// Windows has no pipe that WSAPoll watches: the handle is a loopback UDP socket that is set by
// sending it a datagram, which stays queued since nobody reads it.
StopWake::StopWake() {
    WSADATA data{};
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return;
    }
    const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address = Loopback(0);
    int length = sizeof address;
    if (socket == INVALID_SOCKET ||
        ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (socket != INVALID_SOCKET) {
            ::closesocket(socket);
        }
        ::WSACleanup();
        return;
    }
    readEnd_ = static_cast<Handle>(socket);
    port_ = ntohs(address.sin_port);
}

StopWake::~StopWake() {
    if (readEnd_ != kNoHandle) {
        ::closesocket(Native(readEnd_));
        ::WSACleanup();
    }
}

void StopWake::Set() const {
    if (readEnd_ == kNoHandle) {
        return;
    }
    const sockaddr_in address = Loopback(port_);
    const char byte = 1;
    ::sendto(Native(readEnd_), &byte, 1, 0, reinterpret_cast<const sockaddr*>(&address),
             sizeof address);
}

}  // namespace platform

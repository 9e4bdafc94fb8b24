// What the POSIX socket owners share: one owner of a descriptor, the wait for input, the receive
// that does not wait and the check that a send went out whole.
#pragma once

#include "platform/net/system_status.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace platform {

// Closes the descriptor with its owner; moved, never copied.
class SocketFd {
public:
    SocketFd() = default;
    explicit SocketFd(int fd) : fd_(fd) {}
    ~SocketFd() { Close(); }
    SocketFd(SocketFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SocketFd& operator=(SocketFd&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    void Close();
    int fd_ = -1;
};

// True when input is queued on `fd` before the deadline; false at the deadline or on a failure.
// A pending socket error also ends the wait, so that the receive that follows reports it. Input
// on `wake` (-1: none) ends it as well, with true.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline, int wake = -1);

// One receive that does not wait, tried again when a signal cuts it short; the sender's address
// in `from` (`fromLength` in: its room; out: its length). The count, or -1 with errno set.
ssize_t ReceiveNow(int fd, std::span<std::uint8_t> buffer, sockaddr* from, socklen_t* fromLength);

// After a receive that failed: true when it only found nothing queued.
bool NothingWasQueued();

// A datagram or frame goes out whole or not at all; a short count is a failure all the same.
SystemStatus SentWhole(ssize_t sent, std::size_t size);

}  // namespace platform

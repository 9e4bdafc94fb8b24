/*
 * Holds the descriptor's closing and the calls around waiting, receiving and sending that have to
 * cope with signals and partial results. Failures travel in errno, so a caller must look at it
 * before making another system call.
 */
#include "platform/net/socket_fd.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

// poll() takes whole milliseconds; round up so that it never wakes before the deadline.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline,
                      std::chrono::steady_clock::time_point now) {
    // With 0.2 ms left this gives 1; rounding down would give 0 and make the wait spin until the
    // deadline.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    // Keeps the count within an int; a longer wait simply takes several rounds.
    constexpr std::chrono::milliseconds kLongestPoll{60'000};
    return static_cast<int>(std::min(remaining, kLongestPoll).count());
}

}  // namespace

void SocketFd::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline, int wake) {
    pollfd watched[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    // Without a wake descriptor the second entry stays out of the poll, and its revents stay 0.
    const nfds_t count = wake >= 0 ? 2 : 1;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        watched[0].revents = 0;
        watched[1].revents = 0;
        const int ready = ::poll(watched, count, MillisecondsUntil(deadline, now));
        if (ready > 0) {
            return (watched[0].revents & (POLLIN | POLLERR)) != 0 ||
                   (watched[1].revents & POLLIN) != 0;
        }
        // A signal or a poll that ran out goes round again, and the clock check at the top
        // decides.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

ssize_t ReceiveNow(int fd, std::span<std::uint8_t> buffer, sockaddr* from, socklen_t* fromLength) {
    // The system overwrites the length, so each try must start from the full room again.
    const socklen_t room = *fromLength;
    ssize_t length = -1;
    do {
        *fromLength = room;
        length = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT, from, fromLength);
    } while (length < 0 && errno == EINTR);
    return length;
}

bool NothingWasQueued() { return errno == EAGAIN || errno == EWOULDBLOCK; }

SystemStatus SentWhole(ssize_t sent, std::size_t size) {
    if (sent < 0) {
        return SystemStatus::FromLastError();
    }
    return static_cast<std::size_t>(sent) == size ? SystemStatus() : SystemStatus::Failure(EMSGSIZE);
}

}  // namespace platform

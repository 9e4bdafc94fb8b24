// Loaded with LD_PRELOAD into a program that scans for GVCP cameras, whichever program it is:
// notes when the program first sends a discovery command and when its receive calls hand it
// discovery acknowledges. At exit it writes one line to the file VANTREL_SCAN_TRACE names:
//   acks=COUNT first_ack_us=MICROSECONDS last_ack_us=MICROSECONDS cpu_us=MICROSECONDS
//   peak_rss_kb=KB minor_faults=COUNT
// with both times counted from the first discovery sent (-1 when none was sent or received),
// and the process's own CPU time, peak resident memory and minor page faults so far, as the
// kernel counts them (to the microsecond, and without a measuring parent's own pages).
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<std::int64_t> discoverySent{-1};
std::atomic<std::int64_t> firstAck{-1};
std::atomic<std::int64_t> lastAck{-1};
std::atomic<long> acks{0};

std::int64_t Now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// GVCP header: a command starts with key 0x42 and carries its code at bytes 2-3, as an
// acknowledge carries its answer code.
bool IsDiscoveryCommand(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return data != nullptr && length >= 8 && bytes[0] == 0x42 && bytes[2] == 0x00 && bytes[3] == 0x02;
}

bool IsDiscoveryAck(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return data != nullptr && length >= 8 && bytes[2] == 0x00 && bytes[3] == 0x03;
}

const void* FirstBytes(const msghdr* message, std::size_t* length) {
    if (message == nullptr || message->msg_iovlen == 0 || message->msg_iov == nullptr) {
        *length = 0;
        return nullptr;
    }
    *length = message->msg_iov[0].iov_len;
    return message->msg_iov[0].iov_base;
}

void NoteSend(const void* data, std::size_t length) {
    if (IsDiscoveryCommand(data, length)) {
        std::int64_t none = -1;
        discoverySent.compare_exchange_strong(none, Now());
    }
}

void NoteReceived(const void* data, std::size_t length) {
    if (IsDiscoveryAck(data, length)) {
        const std::int64_t now = Now();
        std::int64_t none = -1;
        firstAck.compare_exchange_strong(none, now);
        lastAck.store(now);
        acks.fetch_add(1);
    }
}

void NoteReceived(const msghdr* message, ssize_t received) {
    std::size_t length = 0;
    const void* data = FirstBytes(message, &length);
    if (received > 0) {
        NoteReceived(data, static_cast<std::size_t>(received) < length ? static_cast<std::size_t>(received) : length);
    }
}

template <typename Function>
Function* Next(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

double MicrosecondsAfterSend(std::int64_t when) {
    const std::int64_t sent = discoverySent.load();
    return when < 0 || sent < 0 ? -1.0 : static_cast<double>(when - sent) / 1000.0;
}

__attribute__((destructor)) void WriteTrace() {
    const char* path = std::getenv("VANTREL_SCAN_TRACE");
    if (path == nullptr) {
        return;
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000L +
                     usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    if (std::FILE* file = std::fopen(path, "w")) {
        std::fprintf(file,
                     "acks=%ld first_ack_us=%.1f last_ack_us=%.1f cpu_us=%ld peak_rss_kb=%ld "
                     "minor_faults=%ld\n",
                     acks.load(), MicrosecondsAfterSend(firstAck.load()),
                     MicrosecondsAfterSend(lastAck.load()), cpu, usage.ru_maxrss, usage.ru_minflt);
        std::fclose(file);
    }
}

}  // namespace

extern "C" {

ssize_t sendto(int fd, const void* data, size_t length, int flags, const sockaddr* to,
               socklen_t toLength) {
    static auto* next = Next<decltype(::sendto)>("sendto");
    NoteSend(data, length);
    return next(fd, data, length, flags, to, toLength);
}

ssize_t sendmsg(int fd, const msghdr* message, int flags) {
    static auto* next = Next<decltype(::sendmsg)>("sendmsg");
    std::size_t length = 0;
    const void* data = FirstBytes(message, &length);
    NoteSend(data, length);
    return next(fd, message, flags);
}

int sendmmsg(int fd, mmsghdr* messages, unsigned count, int flags) {
    static auto* next = Next<decltype(::sendmmsg)>("sendmmsg");
    for (unsigned index = 0; index < count; ++index) {
        std::size_t length = 0;
        const void* data = FirstBytes(&messages[index].msg_hdr, &length);
        NoteSend(data, length);
    }
    return next(fd, messages, count, flags);
}

ssize_t recv(int fd, void* data, size_t length, int flags) {
    static auto* next = Next<decltype(::recv)>("recv");
    const ssize_t received = next(fd, data, length, flags);
    if (received > 0) {
        NoteReceived(data, static_cast<std::size_t>(received));
    }
    return received;
}

ssize_t recvfrom(int fd, void* data, size_t length, int flags, sockaddr* from,
                 socklen_t* fromLength) {
    static auto* next = Next<decltype(::recvfrom)>("recvfrom");
    const ssize_t received = next(fd, data, length, flags, from, fromLength);
    if (received > 0) {
        NoteReceived(data, static_cast<std::size_t>(received));
    }
    return received;
}

ssize_t recvmsg(int fd, msghdr* message, int flags) {
    static auto* next = Next<decltype(::recvmsg)>("recvmsg");
    const ssize_t received = next(fd, message, flags);
    NoteReceived(message, received);
    return received;
}

int recvmmsg(int fd, mmsghdr* messages, unsigned count, int flags, timespec* timeout) {
    static auto* next = Next<decltype(::recvmmsg)>("recvmmsg");
    const int received = next(fd, messages, count, flags, timeout);
    for (int index = 0; index < received; ++index) {
        NoteReceived(&messages[index].msg_hdr, static_cast<ssize_t>(messages[index].msg_len));
    }
    return received;
}

}  // extern "C"

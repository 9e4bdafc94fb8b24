/*
 * Reads a file or standard input through poll, so that one wait covers both the input and the stop
 * handle. Each Read gives one piece: data, the end, a stop or a failure. Only a descriptor opened
 * from a path is closed by the destructor.
 */
#include "platform/console/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

InputPiece Failed(int error) {
    InputPiece piece;
    piece.kind = InputPiece::Kind::Failed;
    piece.failure = std::strerror(error);
    return piece;
}

}  // namespace

InputFile::InputFile() : descriptor_(STDIN_FILENO) {}

InputFile::InputFile(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), owned_(true) {
    if (descriptor_ < 0) {
        openFailure_ = std::strerror(errno);
    }
}

InputFile::~InputFile() {
    if (owned_ && descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

InputPiece InputFile::Read(char* buffer, std::size_t size, StopWake::Handle stopWake) const {
    for (;;) {
        pollfd watched[2] = {{descriptor_, POLLIN, 0}, {stopWake, POLLIN, 0}};
        // Without a wake handle, poll gets the first entry alone and waits on the input.
        const nfds_t count = stopWake == StopWake::kNoHandle ? 1 : 2;
        // A signal ends the wait with EINTR; the stop it asks for sets the wake, seen next time.
        if (::poll(watched, count, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(errno);
        }
        // The stop is looked at before the input, so waiting data cannot delay it; that data stays
        // unread.
        if (count == 2 && (watched[1].revents & POLLIN) != 0) {
            InputPiece stopped;
            stopped.kind = InputPiece::Kind::Stopped;
            return stopped;
        }
        const ssize_t length = ::read(descriptor_, buffer, size);
        if (length < 0) {
            // EAGAIN comes from a non-blocking descriptor with nothing to read yet; going round
            // again waits in poll.
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return Failed(errno);
        }
        InputPiece piece;
        piece.kind = length == 0 ? InputPiece::Kind::End : InputPiece::Kind::Data;
        piece.length = static_cast<std::size_t>(length);
        return piece;
    }
}

}  // namespace platform

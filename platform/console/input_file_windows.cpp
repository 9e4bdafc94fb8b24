/*
 * Reads a file or standard input with the C library's blocking _read, one piece per call. The stop
 * handle is ignored, so a caller has to look for a stop between calls.
 */
#include "platform/console/input_file.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {

// Standard input keeps the mode it has, as the C library gave it.
InputFile::InputFile() : descriptor_(0) {}

InputFile::InputFile(const std::string& path)
    : descriptor_(::_open(path.c_str(), _O_RDONLY | _O_BINARY)), owned_(true) {
    if (descriptor_ < 0) {
        openFailure_ = std::strerror(errno);
    }
}

InputFile::~InputFile() {
    if (owned_ && descriptor_ >= 0) {
        ::_close(descriptor_);
    }
}

InputPiece InputFile::Read(char* buffer, std::size_t size, StopWake::Handle) const {
    // The result is an int, so the count is capped at INT_MAX; a larger buffer is just filled in
    // part.
    const int length =
        ::_read(descriptor_, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    InputPiece piece;
    if (length < 0) {
        piece.kind = InputPiece::Kind::Failed;
        piece.failure = std::strerror(errno);
        return piece;
    }
    piece.kind = length == 0 ? InputPiece::Kind::End : InputPiece::Kind::Data;
    piece.length = static_cast<std::size_t>(length);
    return piece;
}

}  // namespace platform

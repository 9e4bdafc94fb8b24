// A file or standard input read piece by piece, where a request to stop ends the wait for the
// next piece at once: standard input may be a pipe that never ends or a terminal nobody types
// into.
#pragma once

#include "platform/console/stop_wake.h"

#include <cstddef>
#include <string>

namespace platform {

struct InputPiece {
    enum class Kind { Data, End, Stopped, Failed };
    Kind kind = Kind::End;
    std::size_t length = 0;  // Data: the bytes placed in the buffer
    std::string failure;     // Failed: the system's reason
};

class InputFile {
public:
    // Standard input, left open at the end.
    InputFile();
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Empty once open; otherwise the system's reason.
    const std::string& OpenFailure() const { return openFailure_; }
    // Waits for the next piece of at most `size` bytes, or for `stopWake` to be set (on POSIX;
    // Windows waits on a socket only, so there a stop is seen between pieces).
    InputPiece Read(char* buffer, std::size_t size, StopWake::Handle stopWake) const;

private:
    int descriptor_ = -1;
    bool owned_ = false;
    std::string openFailure_;
};

}  // namespace platform

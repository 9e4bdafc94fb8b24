/*
 * Thin wrappers over the POSIX calls for writing to a descriptor and recognising a terminal.
 */
#include "platform/console/output_descriptor.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

DescriptorWrite WriteToDescriptor(int descriptor, const char* data, std::size_t size) {
    for (;;) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written >= 0) {
            // A short write counts as success, so the caller must send the rest itself.
            return DescriptorWrite{static_cast<std::size_t>(written), 0};
        }
        if (errno != EINTR) {
            return DescriptorWrite{0, errno};
        }
    }
}

bool DescriptorIsTerminal(int descriptor) { return ::isatty(descriptor) == 1; }

// This holds for the whole process, not for one descriptor.
void IgnoreBrokenPipes() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace platform

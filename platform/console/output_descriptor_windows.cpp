/*
 * The same three operations on the Windows C library.
 */
#include "platform/console/output_descriptor.h"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace platform {

DescriptorWrite WriteToDescriptor(int descriptor, const char* data, std::size_t size) {
    // The count is capped at INT_MAX to fit the int result; a caller with more data sees a short
    // write and continues from there.
    const int written =
        ::_write(descriptor, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (written < 0) {
        return DescriptorWrite{0, errno};
    }
    return DescriptorWrite{static_cast<std::size_t>(written), 0};
}

bool DescriptorIsTerminal(int descriptor) { return ::_isatty(descriptor) != 0; }

void IgnoreBrokenPipes() {}

}  // namespace platform

// What writing standard output needs of the system: a write that reports its failure, whether
// the output is a terminal, and a closed pipe that fails a write instead of ending the process.
#pragma once

#include <cstddef>

namespace platform {

struct DescriptorWrite {
    std::size_t written = 0;
    int error = 0;  // errno of a failed write; 0: none
};

// At most `size` bytes, retried when a signal interrupts the write.
DescriptorWrite WriteToDescriptor(int descriptor, const char* data, std::size_t size);

bool DescriptorIsTerminal(int descriptor);

// From now on a write to a pipe nobody reads fails with EPIPE (POSIX's SIGPIPE ignored), so that
// the work can still give back a camera; Windows already fails such a write.
void IgnoreBrokenPipes();

}  // namespace platform

/*
 * Collects output in a 64 KiB buffer and sends it to the descriptor when the buffer fills, on sync
 * and on destruction; for a terminal, also after each xsputn. All paths go through Flush, which
 * records the first failure and from then on discards what is buffered.
 */
#include "platform/console/standard_output.h"

#include "platform/console/output_descriptor.h"

#include <cerrno>
#include <cstring>

namespace platform {

StandardOutput::StandardOutput(int descriptor)
    : descriptor_(descriptor), terminal_(DescriptorIsTerminal(descriptor)), buffer_(64 * 1024) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutput::~StandardOutput() { Flush(); }

bool StandardOutput::Flush() {
    const char* next = pbase();
    while (!failure_ && next < pptr()) {
        const DescriptorWrite write =
            WriteToDescriptor(descriptor_, next, static_cast<std::size_t>(pptr() - next));
        if (write.error != 0) {
            const bool readerGone = write.error == EPIPE || write.error == EIO;
            failure_ = Failure{readerGone, std::strerror(write.error)};
        } else if (write.written == 0) {
            // A write that takes nothing and reports no error would repeat this loop forever, so
            // it is recorded as an I/O error.
            failure_ = Failure{false, std::strerror(EIO)};
        }
        next += write.written;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !failure_;
}

StandardOutput::int_type StandardOutput::overflow(int_type character) {
    if (!Flush()) {
        return traits_type::eof();
    }
    // Flush has just emptied the buffer, so there is room for the character that did not fit. An
    // eof argument asks for the flush alone.
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(character);
        pbump(1);
    }
    return traits_type::not_eof(character);
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count) {
    if (failure_) {
        return 0;
    }
    const std::streamsize taken = std::streambuf::xsputn(text, count);
    if (terminal_ && !Flush()) {
        return 0;
    }
    return taken;
}

int StandardOutput::sync() { return Flush() ? 0 : -1; }

}  // namespace platform

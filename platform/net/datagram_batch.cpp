/*
 * Cuts one buffer, allocated up front, into equal slots, one per datagram.
 */
#include "platform/net/datagram_batch.h"

namespace platform {

DatagramBatch::DatagramBatch(std::size_t capacity, std::size_t datagramSize)
    : capacity_(capacity), datagramSize_(datagramSize), storage_(capacity * datagramSize) {
    received_.reserve(capacity);
}

std::span<std::uint8_t> DatagramBatch::Storage(std::size_t index) {
    // With a datagram size of 1500, index 2 covers bytes 3000 to 4499.
    return std::span<std::uint8_t>(storage_).subspan(index * datagramSize_, datagramSize_);
}

}  // namespace platform

// Room for several datagrams taken from a socket in one call, each with where it came from and
// the interface it arrived on.
#pragma once

#include "platform/net/ipv4.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Where a received datagram entered the host.
struct Arrival {
    InterfaceIndex interfaceIndex = 0;  // 0 when the system did not say
    Ipv4Value localAddress = 0;         // the receiving interface's address; 0 on Windows, which does not say
    Ipv4Value destination = 0;          // as the datagram's header gave it
};

struct ReceivedDatagram {
    std::span<const std::uint8_t> bytes;  // at most the batch's datagram size
    bool truncated = false;               // the datagram was longer and was cut
    Ipv4Value sender = 0;
    std::uint16_t senderPort = 0;
    Arrival arrival;
};

class DatagramBatch {
public:
    DatagramBatch(std::size_t capacity, std::size_t datagramSize);

    std::size_t Capacity() const { return capacity_; }
    std::size_t DatagramSize() const { return datagramSize_; }
    std::size_t Size() const { return received_.size(); }
    const ReceivedDatagram& operator[](std::size_t index) const { return received_[index]; }
    auto begin() const { return received_.begin(); }
    auto end() const { return received_.end(); }

    // For the socket that fills the batch.
    std::span<std::uint8_t> Storage(std::size_t index);
    void Clear() { received_.clear(); }
    void Add(const ReceivedDatagram& datagram) { received_.push_back(datagram); }

private:
    std::size_t capacity_;
    std::size_t datagramSize_;
    std::vector<std::uint8_t> storage_;
    std::vector<ReceivedDatagram> received_;
};

}  // namespace platform

// A link-layer socket on one interface for one protocol, owned for its whole life by one object.
// The system builds and strips the link header; the caller sends and reads the payload only.
// Opening one needs CAP_NET_RAW. Linux only.
#pragma once

#include "platform/net/hardware_address.h"
#include "platform/net/socket_fd.h"
#include "platform/net/system_status.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

class PacketSocket {
public:
    // `protocol` is the EtherType, host byte order (0x0806 for ARP, 0x0800 for IPv4).
    PacketSocket(unsigned interfaceIndex, std::uint16_t protocol);

    bool IsOpen() const { return socket_.IsOpen(); }
    // Why the socket could not be opened or bound to the interface (EPERM without CAP_NET_RAW).
    SystemStatus OpenStatus() const { return openStatus_; }
    // The interface's own hardware address; false for an interface without a six-byte one.
    bool HasEthernetAddress() const { return ownAddressLength_ == 6; }
    const HardwareAddress& OwnAddress() const { return ownAddress_; }

    // Sends `payload` to the link's broadcast address.
    SystemStatus SendBroadcast(std::span<const std::uint8_t> payload);
    // Sends `payload` to the one device on the link with the Ethernet address `destination`.
    SystemStatus SendTo(const HardwareAddress& destination, std::span<const std::uint8_t> payload);

    enum class ReceiveStatus { Frame, NothingQueued, Failed };
    struct Received {
        ReceiveStatus status = ReceiveStatus::Failed;
        std::size_t length = 0;  // bytes copied into the buffer; a longer payload is cut to it
        bool outgoing = false;   // a copy of a frame this host sent
        SystemStatus failure;    // why, when Failed
    };
    // Takes the first queued frame's payload without blocking.
    Received Receive(std::span<std::uint8_t> buffer);
    // Drops whatever is queued.
    void DiscardQueued();

    bool WaitReadable(std::chrono::steady_clock::time_point deadline) const {
        return platform::WaitReadable(socket_.Get(), deadline);
    }

private:
    SocketFd socket_;
    SystemStatus openStatus_;
    unsigned interfaceIndex_ = 0;
    std::uint16_t protocol_ = 0;
    HardwareAddress ownAddress_{};
    std::size_t ownAddressLength_ = 0;
};

}  // namespace platform

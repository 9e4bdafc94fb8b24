// Many cameras behind one interface, each with its own MAC and address: which of them hear a
// command, the acknowledges they send, and a camera taking a new address by its MAC.
#pragma once

#include "platform/net/udp_socket.h"
#include "tests/doubles/camera_readdress.h"
#include "tests/doubles/device_answers.h"
#include "tests/doubles/mac_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace doubles {

// Pure: a camera hears a datagram sent to its own address, to its subnet's broadcast address
// or to the limited broadcast.
bool Hears(const IpConfiguration& own, platform::Ipv4Value destination);

// Pure: a discovery command (key, command code and a whole header); the request id it carries.
std::optional<std::uint16_t> DiscoveryRequestId(std::span<const std::uint8_t> command);

struct FleetReaddress {
    std::size_t camera = 0;
    IpConfiguration requested;
};

class FleetTable {
public:
    // One camera per address, in the order given; MACs count up from `firstMac` and serial
    // numbers from "FL000001".
    FleetTable(const std::vector<IpConfiguration>& addresses, const Mac& firstMac,
               const std::string& manufacturer, const std::string& model);

    std::size_t Size() const { return cameras_.size(); }
    const DeviceIdentity& Camera(std::size_t index) const { return cameras_[index].identity; }
    IpConfiguration ConfigurationOf(std::size_t index) const;

    // The cameras that hear a datagram sent to `destination`, in table order.
    std::vector<std::size_t> Hearing(platform::Ipv4Value destination) const;

    // Camera `index`'s acknowledge to a discovery with `requestId`; valid until the next call
    // for the same camera or its next Readdress.
    std::span<const std::uint8_t> DiscoveryAck(std::size_t index, std::uint16_t requestId);

    // The camera, among those hearing `destination`, that a static-address command is for,
    // and what it asks; none for any other datagram, an unknown MAC or the address 0.0.0.0.
    std::optional<FleetReaddress> StaticAddressFor(std::span<const std::uint8_t> command,
                                                   platform::Ipv4Value destination) const;

    // Camera `index` takes `configuration`: its acknowledges show it from now on.
    void Readdress(std::size_t index, const IpConfiguration& configuration);

    // True when some camera holds `ip`.
    bool Holds(platform::Ipv4Value ip) const;

private:
    struct Entry {
        DeviceIdentity identity;
        Bytes discoveryAck;  // built once; only its acknowledge id changes per command
    };
    std::vector<Entry> cameras_;
};

}  // namespace doubles

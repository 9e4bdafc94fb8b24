// The fleet test network's side of the test programs: the fleet double running in
// PREFIX-fleet, the cameras it answers for, and a collecting wait for their acknowledges.
#pragma once

#include "platform/net/system_status.h"
#include "platform/net/udp_socket.h"
#include "tests/netlab/lab_support.h"

#include <chrono>
#include <ostream>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netlab {

inline constexpr platform::Ipv4Value kFleetHost = 0xC6120001;  // 198.18.0.1, eth0
inline constexpr platform::Ipv4Value kFleetMask = 0xFFFE0000;  // 255.254.0.0

// The number of cameras the running fleet network was built for (VANTREL_FLEET_SIZE), 0
// outside one.
std::size_t FleetSize();

struct FleetCamera {
    std::string mac;  // twelve upper-case hexadecimal digits
    std::string ip;   // dotted
    friend bool operator==(const FleetCamera&, const FleetCamera&) = default;
    friend auto operator<=>(const FleetCamera&, const FleetCamera&) = default;
    friend void PrintTo(const FleetCamera& camera, std::ostream* out) {
        *out << camera.mac << " " << camera.ip;
    }
};

// vantrel-fake-fleet in PREFIX-fleet, one camera per address there, MACs from `firstMac`.
class LabFleet {
public:
    explicit LabFleet(const std::string& firstMac = "02005E200000");
    bool Ready() const { return ready_; }
    ChildProcess& Process() { return process_; }
    // As the double listed them when it started.
    const std::vector<FleetCamera>& Cameras() const { return cameras_; }
    const std::vector<std::string>& SerialNumbers() const { return serialNumbers_; }
    // Reads output until the double reports `mac` re-addressed; false at the deadline.
    bool WaitForReaddress(const std::string& mac, std::chrono::milliseconds timeout);

private:
    ChildProcess process_;
    bool ready_ = false;
    std::vector<FleetCamera> cameras_;
    std::vector<std::string> serialNumbers_;  // of Cameras(), in the same order
};

// One acknowledge as the collecting wait keeps it: who sent it and what it says.
struct Heard {
    platform::Ipv4Value sender = 0;
    std::vector<std::uint8_t> datagram;
};

// A socket in the host namespace with a receive buffer large enough for every camera's
// acknowledge, sending commands and keeping what comes back.
class Requester {
public:
    Requester();
    bool IsOpen() const { return open_; }
    // Out of eth0 to the limited broadcast, or to one address.
    platform::SystemStatus Broadcast(std::span<const std::uint8_t> command);
    platform::SystemStatus SendTo(std::span<const std::uint8_t> command, platform::Ipv4Value address);
    // Keeps every datagram until `count` have come or the deadline; then also whatever is
    // already queued, so that a duplicate shows.
    std::vector<Heard> Collect(std::size_t count, std::chrono::milliseconds timeout);

private:
    platform::UdpSocket socket_;
    bool open_ = false;
};

struct HeardCamera {
    FleetCamera camera;  // the MAC the acknowledge carries, the address it came from
    std::string ackIp;   // the address the acknowledge carries
};

// The discovery acknowledges among `heard` that answer `requestId`, sorted; a camera heard
// twice is there twice.
std::vector<HeardCamera> DiscoveryAcks(const std::vector<Heard>& heard, std::uint16_t requestId);

// Pure: the cameras of `list`, sorted.
std::vector<FleetCamera> Sorted(std::vector<FleetCamera> list);

// Pure: empty when `listed` holds each camera of `expected` exactly once and nothing else;
// else what is missing, what is there more than once and what should not be there, a few of
// each, so that a failure in a list of thousands reads in one line.
std::string ListDifference(const std::vector<FleetCamera>& expected,
                           const std::vector<FleetCamera>& listed);

}  // namespace netlab

// What a scan found: every acceptable acknowledge merged into one entry per camera, with the
// interfaces it answered on and the marks a person must see.
#pragma once

#include "gvcp/discovery.h"
#include "operations/address_faults.h"
#include "platform/net/ipv4_interfaces.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace operations {

// One acknowledge and the host interface it arrived on.
struct Sighting {
    gvcp::DiscoveryAck ack;
    platform::InterfaceIndex interfaceIndex = 0;
};

struct SeenOn {
    std::string name;  // empty when the host lists no interface of that index
    platform::InterfaceIndex index = 0;
    platform::Ipv4Value address = 0;  // the interface's first IPv4 address
    bool inSubnet = false;      // the camera's address lies in one of the interface's subnets
};

struct ScannedCamera {
    gvcp::DiscoveryAck ack;
    std::vector<SeenOn> seenOn;     // by interface index
    bool offSubnet = false;         // reachable from no interface it answered on
    // Reachable, but its own mask leaves out every host address it is reached from, so that its
    // answer to a unicast command goes to its gateway, or nowhere.
    bool hostOutsideMask = false;
    // Its own IP configuration, as address_faults.h judges it.
    bool noMask = false;
    bool maskNotContiguous = false;
    bool networkAddress = false;
    bool broadcastAddress = false;
    bool gatewayOutsideSubnet = false;
    bool duplicateAddress = false;  // another camera answered with the same address
    bool sharedMac = false;         // another device answered with the same MAC
};

// One entry per camera, sorted by interface then address. A camera is its MAC with its address
// and serial number: the same camera answering on two interfaces is one entry; two devices that
// answer with one MAC but another address or serial number stay two, each marked, so that
// neither is hidden.
//
// Kept compact for a scan of thousands: each acknowledge once, as it was read, and the cameras
// as indices into them; a camera's whole entry is made when it is asked for, so that the list is
// written out one camera at a time.
class CameraList {
public:
    CameraList() = default;
    explicit CameraList(std::vector<platform::Ipv4Interface> host) : host_(std::move(host)) {}

    // An acknowledge that arrived on the host's interface `interfaceIndex`, before Merge.
    void Add(gvcp::DiscoveryAck ack, platform::InterfaceIndex interfaceIndex);
    // Merges what was added into the cameras, sorted and marked.
    void Merge();

    std::size_t size() const { return cameras_.size(); }
    bool empty() const { return cameras_.empty(); }
    ScannedCamera operator[](std::size_t index) const;
    std::vector<ScannedCamera> Collect() const;

private:
    struct Camera {
        std::uint64_t mac = 0;        // its MAC and address, for the order they are listed in
        platform::Ipv4Value ip = 0;
        std::uint32_t ack = 0;        // its first acknowledge, in sightings_
        std::uint32_t firstSeen = 0;  // its interfaces, sorted by index, in seenOn_
        std::uint32_t seenCount = 0;
        AddressFaults faults;
        bool duplicateAddress = false;
        bool sharedMac = false;
    };

    std::vector<platform::Ipv4Interface> host_;
    // A deque grows without copying what it holds, so that thousands of acknowledges are never
    // held twice.
    std::deque<Sighting> sightings_;
    std::vector<platform::InterfaceIndex> seenOn_;
    std::vector<Camera> cameras_;
};

// Pure: the sightings merged as a CameraList merges them.
std::vector<ScannedCamera> MergeSightings(const std::vector<Sighting>& sightings,
                                          const std::vector<platform::Ipv4Interface>& host);

}  // namespace operations

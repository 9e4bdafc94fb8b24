/*
 * Collects discovery acknowledges and merges them into one record per camera. Merging sorts small
 * keys so that sightings of one device become neighbours, turns each run into a record, marks the
 * records that clash and then sorts them for listing. Records hold positions in the stored
 * sightings and in one shared list of interface indices, and a full entry is built from these when
 * asked for. Sightings therefore have to be added first, then merged, before anything is read.
 */
#include "operations/scan_results.h"

#include "hostnet/subnet.h"

#include <algorithm>
#include <span>
#include <tuple>

namespace operations {
namespace {

SeenOn Describe(platform::InterfaceIndex index, platform::Ipv4Value camera,
                const std::vector<platform::Ipv4Interface>& host) {
    SeenOn seen;
    seen.index = index;
    for (const platform::Ipv4Interface& entry : host) {
        if (entry.index != index) {
            continue;
        }
        if (seen.name.empty()) {
            seen.name = entry.name;
            seen.address = entry.address;
        }
        // A camera address of 0 means it has none, so it is not compared with any subnet.
        seen.inSubnet = seen.inSubnet || (camera != 0 && hostnet::InSubnet(camera,
                                                                              entry.address,
                                                                              entry.mask));
    }
    return seen;
}

// The MAC as a number, ordered as its bytes are.
std::uint64_t MacValue(const gvcp::MacAddress& mac) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : mac.bytes()) {
        // The first byte ends up highest: 02:00:00:00:00:01 gives 0x020000000001.
        value = value << 8 | byte;
    }
    return value;
}

}  // namespace

// The order of adding matters: it decides which acknowledge stands for a camera heard more than
// once.
void CameraList::Add(gvcp::DiscoveryAck ack, platform::InterfaceIndex interfaceIndex) {
    sightings_.push_back(Sighting{std::move(ack), interfaceIndex});
}

void CameraList::Merge() {
    // The acknowledges are sorted as keys with their index, so that no record is copied; the
    // index last, so that a camera is listed with the first acknowledge it sent.
    struct Key {
        std::uint64_t mac = 0;
        platform::Ipv4Value ip = 0;
        std::uint32_t at = 0;
    };
    std::vector<Key> keys;
    keys.reserve(sightings_.size());
    for (std::uint32_t at = 0; at < sightings_.size(); ++at) {
        const gvcp::DiscoveryAck& ack = sightings_[at].ack;
        keys.push_back(Key{MacValue(ack.mac), ack.ip, at});
    }
    // The return type is spelled out as a reference; otherwise the serial number would be copied
    // at each comparison.
    const auto serial = [this](const Key& key) -> const std::optional<std::string>& {
        return sightings_[key.at].ack.serialNumber;
    };
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.mac != b.mac || a.ip != b.ip) {
            return std::tie(a.mac, a.ip) < std::tie(b.mac, b.ip);
        }
        if (serial(a) != serial(b)) {
            // An absent serial number sorts before any present one, and two absent ones are equal,
            // so such sightings merge if MAC and address agree.
            return serial(a) < serial(b);
        }
        return a.at < b.at;
    });
    const auto sameDevice = [&](const Key& a, const Key& b) {
        return a.mac == b.mac && a.ip == b.ip && serial(a) == serial(b);
    };
    // Both lists are rebuilt from the sightings, which are kept, so merging again after more were
    // added gives a full result.
    cameras_.clear();
    seenOn_.clear();
    for (std::size_t first = 0; first < keys.size();) {
        std::size_t end = first + 1;
        while (end < keys.size() && sameDevice(keys[end], keys[first])) {
            ++end;
        }
        Camera camera;
        camera.ack = keys[first].at;
        camera.mac = keys[first].mac;
        camera.ip = keys[first].ip;
        camera.firstSeen = static_cast<std::uint32_t>(seenOn_.size());
        for (std::size_t at = first; at < end; ++at) {
            seenOn_.push_back(sightings_[keys[at].at].interfaceIndex);
        }
        // Taken only after the run's indices are appended, since growth would invalidate the
        // iterator. Only this camera's tail is sorted and cleared of repeats: 5, 3, 5 becomes 3, 5
        // with a count of 2.
        const auto seen = seenOn_.begin() + camera.firstSeen;
        std::sort(seen, seenOn_.end());
        seenOn_.erase(std::unique(seen, seenOn_.end()), seenOn_.end());
        camera.seenCount = static_cast<std::uint32_t>(seenOn_.size()) - camera.firstSeen;

        const gvcp::DiscoveryAck& ack = sightings_[camera.ack].ack;
        // This views seenOn_ itself, which may move when the next camera is added, so it is good
        // for this call only.
        const std::span<const platform::InterfaceIndex> interfaces(
            seenOn_.data() + camera.firstSeen, camera.seenCount);
        camera.faults = FaultsOf(ack.ip, ack.mask, ack.gateway, interfaces, host_);
        cameras_.push_back(camera);
        first = end;
    }

    // Sorted by MAC first, the devices that share one MAC are neighbours.
    for (std::size_t first = 0; first < cameras_.size();) {
        std::size_t end = first + 1;
        while (end < cameras_.size() && cameras_[end].mac == cameras_[first].mac) {
            ++end;
        }
        // A run of one stays unmarked. This has to come before the last sort, which puts the
        // interface first and can part devices with the same MAC.
        for (std::size_t at = first; end - first > 1 && at < end; ++at) {
            cameras_[at].sharedMac = true;
        }
        first = end;
    }
    // One address per merged camera, so a camera heard on two interfaces does not count as its own
    // duplicate. Address 0 is left out, as cameras without an address do not clash.
    std::vector<platform::Ipv4Value> held;
    for (const Camera& camera : cameras_) {
        if (camera.ip != 0) {
            held.push_back(camera.ip);
        }
    }
    std::sort(held.begin(), held.end());
    for (Camera& camera : cameras_) {
        const auto [from, to] = std::equal_range(held.begin(), held.end(), camera.ip);
        camera.duplicateAddress = camera.ip != 0 && to - from > 1;
    }

    // A camera's interfaces are sorted, so the one at firstSeen is its lowest index. Moving the
    // records is harmless to seenOn_, because they refer to it by position.
    std::sort(cameras_.begin(), cameras_.end(), [this](const Camera& a, const Camera& b) {
        if (seenOn_[a.firstSeen] != seenOn_[b.firstSeen] || a.ip != b.ip || a.mac != b.mac) {
            return std::tie(seenOn_[a.firstSeen], a.ip, a.mac) <
                   std::tie(seenOn_[b.firstSeen], b.ip, b.mac);
        }
        return sightings_[a.ack].ack.serialNumber < sightings_[b.ack].ack.serialNumber;
    });
}

// The index is not checked and must be below size(). Each call builds a new entry, so a caller
// that needs it twice should keep it.
ScannedCamera CameraList::operator[](std::size_t index) const {
    const Camera& camera = cameras_[index];
    ScannedCamera entry;
    entry.ack = sightings_[camera.ack].ack;
    entry.seenOn.reserve(camera.seenCount);
    for (std::uint32_t at = camera.firstSeen; at < camera.firstSeen + camera.seenCount; ++at) {
        entry.seenOn.push_back(Describe(seenOn_[at], entry.ack.ip, host_));
    }
    entry.offSubnet = camera.faults.offSubnet;
    entry.hostOutsideMask = camera.faults.hostOutsideMask;
    entry.noMask = camera.faults.noMask;
    entry.maskNotContiguous = camera.faults.maskNotContiguous;
    entry.networkAddress = camera.faults.networkAddress;
    entry.broadcastAddress = camera.faults.broadcastAddress;
    entry.gatewayOutsideSubnet = camera.faults.gatewayOutsideSubnet;
    entry.duplicateAddress = camera.duplicateAddress;
    entry.sharedMac = camera.sharedMac;
    return entry;
}

std::vector<ScannedCamera> CameraList::Collect() const {
    std::vector<ScannedCamera> cameras;
    cameras.reserve(size());
    for (std::size_t index = 0; index < size(); ++index) {
        cameras.push_back((*this)[index]);
    }
    return cameras;
}

// The sightings are copied in, so the caller's stay as they were.
std::vector<ScannedCamera> MergeSightings(const std::vector<Sighting>& sightings,
                                          const std::vector<platform::Ipv4Interface>& host) {
    CameraList list(host);
    for (const Sighting& sighting : sightings) {
        list.Add(sighting.ack, sighting.interfaceIndex);
    }
    list.Merge();
    return list.Collect();
}

}  // namespace operations

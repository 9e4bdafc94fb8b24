#include "operations/scan_results.h"

#include "hostnet/subnet.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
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
        seen.inSubnet = seen.inSubnet || (camera != 0 && hostnet::InSubnet(camera,
                                                                              entry.address,
                                                                              entry.mask));
    }
    return seen;
}

// Whether the camera's own subnet holds a host address from which the host reaches it: an
// address on an interface it answered on, whose subnet holds the camera.
bool HostInsideMask(const ScannedCamera& camera, const std::vector<platform::Ipv4Interface>& host) {
    const platform::Ipv4Value ip = camera.ack.ip;
    return std::any_of(camera.seenOn.begin(), camera.seenOn.end(), [&](const SeenOn& seen) {
        return std::any_of(host.begin(), host.end(), [&](const platform::Ipv4Interface& entry) {
            return entry.index == seen.index && hostnet::InSubnet(ip, entry.address, entry.mask) &&
                   hostnet::InSubnet(entry.address, ip, camera.ack.mask);
        });
    });
}

}  // namespace

std::vector<ScannedCamera> MergeSightings(const std::vector<Sighting>& sightings,
                                          const std::vector<platform::Ipv4Interface>& host) {
    using Device = std::tuple<gvcp::MacAddress, platform::Ipv4Value, std::optional<std::string>>;
    std::map<Device, ScannedCamera> byCamera;
    for (const Sighting& sighting : sightings) {
        ScannedCamera& camera =
            byCamera[Device{sighting.ack.mac, sighting.ack.ip, sighting.ack.serialNumber}];
        if (camera.seenOn.empty()) {
            camera.ack = sighting.ack;
        }
        const bool known = std::any_of(camera.seenOn.begin(), camera.seenOn.end(),
                                       [&](const SeenOn& seen) {
                                           return seen.index == sighting.interfaceIndex;
                                       });
        if (!known) {
            camera.seenOn.push_back(Describe(sighting.interfaceIndex, sighting.ack.ip, host));
        }
    }

    std::map<platform::Ipv4Value, int> holders;
    std::map<gvcp::MacAddress, int> devicesWithMac;
    std::vector<ScannedCamera> cameras;
    for (auto& [key, camera] : byCamera) {
        ++devicesWithMac[camera.ack.mac];
        std::sort(camera.seenOn.begin(), camera.seenOn.end(),
                  [](const SeenOn& a, const SeenOn& b) { return a.index < b.index; });
        camera.offSubnet = std::none_of(camera.seenOn.begin(), camera.seenOn.end(),
                                        [](const SeenOn& seen) { return seen.inSubnet; });
        camera.hostOutsideMask = !camera.offSubnet && !HostInsideMask(camera, host);
        if (camera.ack.ip != 0) {
            ++holders[camera.ack.ip];
        }
        cameras.push_back(std::move(camera));
    }
    for (ScannedCamera& camera : cameras) {
        camera.duplicateAddress = camera.ack.ip != 0 && holders[camera.ack.ip] > 1;
        camera.sharedMac = devicesWithMac[camera.ack.mac] > 1;
    }
    std::sort(cameras.begin(), cameras.end(), [](const ScannedCamera& a, const ScannedCamera& b) {
        return std::tie(a.seenOn.front().index, a.ack.ip, a.ack.mac, a.ack.serialNumber) <
               std::tie(b.seenOn.front().index, b.ack.ip, b.ack.mac, b.ack.serialNumber);
    });
    return cameras;
}

}  // namespace operations

/*
 * Finds what changed between two camera lists by looking up each one's cameras in a set of the
 * other's keys. The sets serve only for the lookup; the output is taken from the vectors and so
 * keeps their order.
 */
#include "ui/refresh_difference.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace ui {
namespace {

using CameraKey = std::tuple<gvcp::MacAddress, platform::Ipv4Value, std::optional<std::string>>;

// All three parts must agree: a camera that only changed its address is listed twice, as Appeared
// with the new one and as Vanished with the old.
CameraKey KeyOf(const operations::ScannedCamera& camera) {
    return {camera.ack.mac, camera.ack.ip, camera.ack.serialNumber};
}

std::set<CameraKey> KeysOf(const std::vector<operations::ScannedCamera>& cameras) {
    std::set<CameraKey> keys;
    for (const operations::ScannedCamera& camera : cameras) {
        keys.insert(KeyOf(camera));
    }
    return keys;
}

}  // namespace

std::vector<ListedCamera> CompareRefreshes(const std::vector<operations::ScannedCamera>& before,
                                           const std::vector<operations::ScannedCamera>& now,
                                           bool first) {
    const std::set<CameraKey> seenBefore = KeysOf(before);
    const std::set<CameraKey> seenNow = KeysOf(now);
    std::vector<ListedCamera> listed;
    listed.reserve(now.size() + before.size());
    for (const operations::ScannedCamera& camera : now) {
        const bool appeared = !first && !seenBefore.contains(KeyOf(camera));
        listed.push_back({camera, appeared ? Presence::Appeared : Presence::Listed});
    }
    // On the first refresh `before` adds no rows, even if it is not empty.
    if (!first) {
        for (const operations::ScannedCamera& camera : before) {
            if (!seenNow.contains(KeyOf(camera))) {
                listed.push_back({camera, Presence::Vanished});
            }
        }
    }
    return listed;
}

}  // namespace ui

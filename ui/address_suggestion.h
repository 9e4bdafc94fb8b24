// The address a Set dialog offers a camera: the next one after the host's own in the subnet of
// the NIC the camera answered on, held by no listed camera and no host address, and free on the
// link where the program may ask it.
#pragma once

#include "operations/adopt_probing.h"
#include "platform/net/ipv4.h"
#include "platform/net/ipv4_interfaces.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace ui {

// Pure: up to `count` addresses of `nic`'s subnet in the order they are offered, from the one
// after the NIC's own, past the broadcast address round to the first, skipping `held`. None in
// a subnet without room for a camera (/31, /32).
std::vector<platform::Ipv4Value> CandidateAddresses(const platform::Ipv4Interface& nic,
                                                    const std::set<platform::Ipv4Value>& held,
                                                    std::size_t count);

using OpenLinkProbes = std::function<operations::LinkProbeOpening(
    const std::vector<platform::InterfaceIndex>&, const std::function<bool()>& stopRequested)>;

struct Suggestion {
    std::optional<platform::Ipv4Value> address;  // none: the subnet has no free address
    bool probed = false;  // false: the link could not be asked (no right to, or it failed)
};

// The first candidate nothing answers for on the NIC's link, after one bounded probe of a few,
// which `stopRequested` may end early; without a way to probe, the first candidate, not probed.
Suggestion SuggestAddress(const platform::Ipv4Interface& nic, const std::set<platform::Ipv4Value>& held,
                          const OpenLinkProbes& openLinkProbes,
                          const std::function<bool()>& stopRequested = {});

}  // namespace ui

// What keeps each of the host's interfaces from carrying a broadcast, in the words a person
// reads: the state column of the interface list, the warnings of a scan, and the refusals when
// nothing can broadcast or the interface named cannot.
#pragma once

#include "platform/net/ipv4_interfaces.h"

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// "up", "down" or "no carrier".
std::string InterfaceStateText(const platform::Ipv4Interface& entry);

// One warning for each interface that a broadcast passes over for being down or without a
// carrier ("eth1: down, not scanned"), each name once, in the host's order. Loopback and links
// that cannot broadcast by their nature reach no camera and go unmentioned.
std::vector<std::string> NotScannedWarnings(const std::vector<platform::Ipv4Interface>& host);

// When no interface of the host can broadcast: why, interface by interface, and what to do.
// Empty when one can.
std::vector<std::string> NoBroadcastInterface(const std::vector<platform::Ipv4Interface>& host);

// Why the interface `name` (which is `entry`) cannot broadcast, and what to do.
std::string CannotBroadcastThrough(std::string_view name, const platform::Ipv4Interface& entry);

}  // namespace cli

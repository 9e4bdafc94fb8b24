// The system's list of interface addresses, owned for as long as it is read.
#pragma once

#include <ifaddrs.h>

#include <memory>

namespace platform {

using InterfaceList = std::unique_ptr<ifaddrs, void (*)(ifaddrs*)>;

// The getifaddrs list, freed with the owner; null when the system cannot give it.
InterfaceList QueryInterfaceList();

}  // namespace platform

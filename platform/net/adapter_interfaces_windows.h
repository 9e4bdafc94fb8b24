// A pure reading of the adapter list that GetAdaptersAddresses gives (Windows only), so that it
// runs on lists a test makes up.
#pragma once

#include "platform/net/ipv4_interfaces.h"

#include <winsock2.h>
#include <iphlpapi.h>

#include <vector>

namespace platform {

// One entry per IPv4 unicast address of each adapter, in list order. The name is the adapter's
// friendly name ("Ethernet 2"), the one a person sees in the system's settings. Up and the
// carrier come from the adapter's operational state.
std::vector<Ipv4Interface> Ipv4InterfacesOfAdapters(const IP_ADAPTER_ADDRESSES* first);

}  // namespace platform

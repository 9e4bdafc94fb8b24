// A pure reading of the adapter list that GetAdaptersAddresses gives (Windows only), so that it
// runs on lists a test makes up.
#pragma once

#include "platform/net/ipv4_interfaces.h"

#include <winsock2.h>
#include <iphlpapi.h>

#include <vector>

namespace platform {

// The system's adapter list with the information `flags` keeps, in storage aligned for its
// structures; `result` is the system's answer (ERROR_NO_DATA for a host without adapters).
struct AdapterList {
    std::vector<ULONGLONG> storage;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    const IP_ADAPTER_ADDRESSES* First() const {
        return result == ERROR_SUCCESS ? reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(storage.data())
                                       : nullptr;
    }
};
AdapterList ReadAdapterList(ULONG flags);

// Windows leaves adapters that are switched off out of the list. Of those it lists, one whose
// hardware is gone is not present; any other state but up means that its link does not work: a
// cable pulled (down), a lower layer down, a wireless network not joined (dormant).
inline bool AdapterIsUp(IF_OPER_STATUS status) { return status != IfOperStatusNotPresent; }
inline bool AdapterHasCarrier(IF_OPER_STATUS status) { return status == IfOperStatusUp; }

// One entry per IPv4 unicast address of each adapter, in list order. The name is the adapter's
// friendly name ("Ethernet 2"), the one a person sees in the system's settings. Up and the
// carrier come from the adapter's operational state.
std::vector<Ipv4Interface> Ipv4InterfacesOfAdapters(const IP_ADAPTER_ADDRESSES* first);

}  // namespace platform

// The host's interfaces and addresses from GetAdaptersAddresses.
#include "platform/net/adapter_interfaces_windows.h"
#include "platform/net/host_addresses.h"
#include "platform/net/ipv4_interfaces.h"

#include <vector>

namespace platform {

Ipv4InterfaceQuery QueryIpv4Interfaces() {
    Ipv4InterfaceQuery query;
    const AdapterList list = ReadAdapterList(GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                                             GAA_FLAG_SKIP_DNS_SERVER);
    // A host without any adapter gives an empty list and no error.
    if (list.result == ERROR_NO_DATA) {
        return query;
    }
    if (list.result != ERROR_SUCCESS) {
        query.status = SystemStatus::Failure(static_cast<int>(list.result));
        return query;
    }
    query.interfaces = Ipv4InterfacesOfAdapters(list.First());
    return query;
}

AdapterList ReadAdapterList(ULONG flags) {
    AdapterList list;
    // The size the system asks for can grow between two calls when an adapter appears.
    ULONG size = 16 * 1024;
    for (int attempt = 0; attempt < 4 && list.result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        list.storage.assign(size / sizeof(ULONGLONG) + 1, 0);
        size = static_cast<ULONG>(list.storage.size() * sizeof(ULONGLONG));
        list.result = ::GetAdaptersAddresses(
            AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.storage.data()),
            &size);
    }
    return list;
}

std::optional<std::vector<Ipv4Value>> QueryHostIpv4Addresses() {
    const Ipv4InterfaceQuery query = QueryIpv4Interfaces();
    if (!query.status) {
        return std::nullopt;
    }
    std::vector<Ipv4Value> addresses;
    for (const Ipv4Interface& entry : query.interfaces) {
        if (!entry.loopback) {
            addresses.push_back(entry.address);
        }
    }
    return addresses;
}

}  // namespace platform

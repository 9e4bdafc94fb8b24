// The host's interfaces and addresses from GetAdaptersAddresses.
#include "platform/net/adapter_interfaces_windows.h"
#include "platform/net/host_addresses.h"
#include "platform/net/ipv4_interfaces.h"

#include <vector>

namespace platform {

Ipv4InterfaceQuery QueryIpv4Interfaces() {
    Ipv4InterfaceQuery query;
    constexpr ULONG kFlags =
        GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    // The size the system asks for can grow between two calls when an adapter appears.
    ULONG size = 16 * 1024;
    std::vector<ULONGLONG> storage;  // aligned for the list's structures
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 4 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        storage.assign(size / sizeof(ULONGLONG) + 1, 0);
        size = static_cast<ULONG>(storage.size() * sizeof(ULONGLONG));
        result = ::GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                        reinterpret_cast<IP_ADAPTER_ADDRESSES*>(storage.data()),
                                        &size);
    }
    // A host without any adapter gives an empty list and no error.
    if (result == ERROR_NO_DATA) {
        return query;
    }
    if (result != ERROR_SUCCESS) {
        query.status = SystemStatus::Failure(static_cast<int>(result));
        return query;
    }
    query.interfaces =
        Ipv4InterfacesOfAdapters(reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(storage.data()));
    return query;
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

// Windows has no reverse-path filter, no kernel receive limits of this kind and no ring query
// that every driver answers: those readers give nothing; the link and the route come from the
// IP Helper API.
#include "platform/net/host_facts.h"

#include "platform/net/adapter_interfaces_windows.h"

#include <vector>

namespace platform {

std::vector<std::string> HostFacts::InterfaceNames() const { return {}; }

bool HostFacts::IsHardware(const std::string&) const { return false; }

LinkFacts HostFacts::Link(const std::string&, InterfaceIndex index) const {
    LinkFacts facts;
    const AdapterList list = ReadAdapterList(GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                                             GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_UNICAST);
    for (const IP_ADAPTER_ADDRESSES* adapter = list.First(); adapter != nullptr;
         adapter = adapter->Next) {
        if (adapter->IfIndex != index) {
            continue;
        }
        facts.up = AdapterIsUp(adapter->OperStatus);
        facts.carrier = AdapterHasCarrier(adapter->OperStatus);
        // Bits per second; all ones where the adapter does not know it.
        if (adapter->ReceiveLinkSpeed != 0 && adapter->ReceiveLinkSpeed != ~ULONG64{0}) {
            facts.speedMbps = static_cast<std::uint32_t>(adapter->ReceiveLinkSpeed / 1'000'000);
        }
        facts.mtu = adapter->Mtu;
        break;
    }
    return facts;
}

std::optional<int> HostFacts::ReversePathFilter(const std::string&) const { return std::nullopt; }

ReceiveLimits HostFacts::Limits() const { return {}; }

std::optional<std::uint64_t> HostFacts::ReversePathDrops() const { return std::nullopt; }

std::optional<InterfaceIndex> HostFacts::RouteTo(Ipv4Value address) const {
    DWORD index = 0;
    if (::GetBestInterface(htonl(address), &index) != NO_ERROR || index == 0) {
        return std::nullopt;
    }
    return InterfaceIndex{index};
}

std::vector<Ipv4Value> HostFacts::AddressesInUse() const { return {}; }

std::optional<ReceiveRing> HostFacts::Ring(const std::string&) const { return std::nullopt; }

}  // namespace platform

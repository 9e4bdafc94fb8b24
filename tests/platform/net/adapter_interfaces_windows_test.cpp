// The adapter list that GetAdaptersAddresses gives, read into the tool's interfaces: the pure
// reading on lists made up here, and the live query.
#include "platform/net/adapter_interfaces_windows.h"

#include "tests/support/case_name.h"

#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Builds a GetAdaptersAddresses-shaped list in the order the adapters are added.
class AdapterList {
public:
    AdapterList& Adapter(const wchar_t* friendlyName, DWORD index, IFTYPE type,
                         IF_OPER_STATUS status = IfOperStatusUp) {
        // emplace_back() without arguments value-initialises the structure, so Next and
        // FirstUnicastAddress start null and both chains are terminated without further work.
        IP_ADAPTER_ADDRESSES& adapter = adapters_.emplace_back();
        // The Windows structure wants non-const pointers. The text is not copied, so it must
        // outlive the list, as the literals used here do.
        adapter.FriendlyName = const_cast<wchar_t*>(friendlyName);
        adapter.AdapterName = const_cast<char*>("{00000000-0000-0000-0000-000000000000}");
        adapter.IfIndex = index;
        adapter.IfType = type;
        adapter.OperStatus = status;
        if (adapters_.size() > 1) {
            adapters_[adapters_.size() - 2].Next = &adapter;
        }
        return *this;
    }
    // The address is given in host order and stored in network order: 0x7F000001 becomes the bytes
    // 127, 0, 0, 1. It goes to the adapter added last, so a call to Adapter must come first.
    AdapterList& Ipv4(Ipv4Value address, ULONG prefixLength) {
        sockaddr_in& socketAddress = ipv4_.emplace_back();
        socketAddress.sin_family = AF_INET;
        socketAddress.sin_addr.s_addr = htonl(address);
        return Add(reinterpret_cast<sockaddr*>(&socketAddress), sizeof socketAddress,
                   prefixLength);
    }
    // The address itself stays all zeros; the family is what tells the reading to leave this entry
    // out.
    AdapterList& Ipv6() {
        sockaddr_in6& socketAddress = ipv6_.emplace_back();
        socketAddress.sin6_family = AF_INET6;
        return Add(reinterpret_cast<sockaddr*>(&socketAddress), sizeof socketAddress, 64);
    }
    const IP_ADAPTER_ADDRESSES* First() const {
        return adapters_.empty() ? nullptr : &adapters_.front();
    }

private:
    AdapterList& Add(sockaddr* address, int length, ULONG prefixLength) {
        IP_ADAPTER_UNICAST_ADDRESS& unicast = unicasts_.emplace_back();
        unicast.Address = SOCKET_ADDRESS{address, length};
        unicast.OnLinkPrefixLength = static_cast<UINT8>(prefixLength);
        // Starting at the head pointer itself lets the first address and later ones be appended by
        // the same assignment. Walking to the null link keeps the addresses in the order they were
        // added.
        IP_ADAPTER_UNICAST_ADDRESS** link = &adapters_.back().FirstUnicastAddress;
        while (*link != nullptr) {
            link = &(*link)->Next;
        }
        *link = &unicast;
        return *this;
    }

    std::deque<IP_ADAPTER_ADDRESSES> adapters_;  // a deque keeps the links valid as it grows
    // The adapters point into this deque, and its elements point into ipv4_ and ipv6_, so a copy
    // of the list would still refer to the original's elements.
    std::deque<IP_ADAPTER_UNICAST_ADDRESS> unicasts_;
    std::deque<sockaddr_in> ipv4_;
    std::deque<sockaddr_in6> ipv6_;
};

TEST(Ipv4InterfacesOfAdapters, OneEntryPerIpv4AddressWithItsFriendlyNameIndexAndMask) {
    AdapterList list;
    list.Adapter(L"Loopback Pseudo-Interface 1", 1, IF_TYPE_SOFTWARE_LOOPBACK)
        .Ipv4(0x7F000001, 8)
        .Adapter(L"Ethernet 2", 7, IF_TYPE_ETHERNET_CSMACD)
        .Ipv6()
        .Ipv4(0xC6336401, 24)
        .Ipv4(0xC0000201, 30)
        .Adapter(L"Kamera-Netz \u00dc", 9, IF_TYPE_IEEE80211)
        .Ipv4(0xCB007101, 32);

    // The mask comes from the prefix length: 24 gives 0xFFFFFF00 and 30 gives 0xFFFFFFFC. Ethernet
    // 2 yields two entries with the same name and index, and its IPv6 address yields none. The
    // name arrives as UTF-16 and leaves as UTF-8, so U+00DC becomes the two bytes C3 9C.
    EXPECT_EQ(Ipv4InterfacesOfAdapters(list.First()),
              (std::vector<Ipv4Interface>{
                  {"Loopback Pseudo-Interface 1", 1, 0x7F000001, 0xFF000000, true, true, false, true},
                  {"Ethernet 2", 7, 0xC6336401, 0xFFFFFF00, true, false, true, true},
                  {"Ethernet 2", 7, 0xC0000201, 0xFFFFFFFC, true, false, true, true},
                  {"Kamera-Netz \xC3\x9C", 9, 0xCB007101, 0xFFFFFFFF, true, false, true, true}}));
    // A null head is a list without adapters, not an error.
    EXPECT_TRUE(Ipv4InterfacesOfAdapters(nullptr).empty());
}

struct StateCase {
    const char* name;
    IFTYPE type;
    IF_OPER_STATUS status;
    bool up, carrier, broadcast;
    // GoogleTest finds this through the argument's type and prints the row's name in a failure
    // instead of the structure's raw bytes.
    friend void PrintTo(const StateCase& row, std::ostream* out) { *out << row.name; }
};

class AdapterState : public testing::TestWithParam<StateCase> {};

TEST_P(AdapterState, ComesFromTheOperationalStateAndABroadcastLeavesOnlyAnUpLinkOfABroadcastMedium) {
    AdapterList list;
    list.Adapter(L"adapter", 3, GetParam().type, GetParam().status).Ipv4(0xC0000202, 24);
    const std::vector<Ipv4Interface> interfaces = Ipv4InterfacesOfAdapters(list.First());
    ASSERT_EQ(interfaces.size(), 1u);
    EXPECT_EQ(interfaces[0].up, GetParam().up);
    EXPECT_EQ(interfaces[0].carrier, GetParam().carrier);
    EXPECT_EQ(interfaces[0].broadcast, GetParam().broadcast);
}

// In these rows only hardware that is not present counts as not up: a pulled cable keeps up true
// and loses just the carrier. Broadcast needs both an operational link and a suitable medium, so
// PointToPoint is false although up and carrier are true, and CablePulled is false although
// Ethernet can broadcast.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdapterState,
    testing::Values(
        StateCase{"EthernetUp", IF_TYPE_ETHERNET_CSMACD, IfOperStatusUp, true, true, true},
        StateCase{"WirelessUp", IF_TYPE_IEEE80211, IfOperStatusUp, true, true, true},
        StateCase{"CablePulled", IF_TYPE_ETHERNET_CSMACD, IfOperStatusDown, true, false, false},
        StateCase{"LowerLayerDown", IF_TYPE_ETHERNET_CSMACD, IfOperStatusLowerLayerDown, true,
                  false, false},
        StateCase{"WirelessNotJoined", IF_TYPE_IEEE80211, IfOperStatusDormant, true, false, false},
        StateCase{"HardwareGone", IF_TYPE_ETHERNET_CSMACD, IfOperStatusNotPresent, false, false,
                  false},
        StateCase{"PointToPoint", IF_TYPE_PPP, IfOperStatusUp, true, true, false},
        StateCase{"Tunnel", IF_TYPE_TUNNEL, IfOperStatusUp, true, true, false},
        StateCase{"Loopback", IF_TYPE_SOFTWARE_LOOPBACK, IfOperStatusUp, true, true, false}),
    testsupport::CaseName());

TEST(QueryIpv4Interfaces, ListsTheLoopbackAdapter) {
    const Ipv4InterfaceQuery query = QueryIpv4Interfaces();
    ASSERT_TRUE(query.status) << query.status.Text();
    bool loopbackSeen = false;
    for (const Ipv4Interface& entry : query.interfaces) {
        loopbackSeen = loopbackSeen || (entry.address == 0x7F000001 && entry.loopback);
        // Zero is not the index of an interface, so an entry carrying it could not be used to
        // select one.
        EXPECT_NE(entry.index, 0u) << entry.name;
    }
    EXPECT_TRUE(loopbackSeen);
}

}  // namespace
}  // namespace platform

// A getifaddrs-shaped list made up in a test, so the pure filters run on chosen interfaces.
#pragma once

#include "platform/net/udp_socket.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <deque>

namespace platform {

// Builds a getifaddrs-shaped list in the order the entries are added.
class InterfaceList {
public:
    InterfaceList& Ipv4(const char* name, Ipv4Value address, unsigned flags = IFF_UP) {
        sockaddr_in& socketAddress = ipv4_.emplace_back();
        socketAddress.sin_family = AF_INET;
        socketAddress.sin_addr.s_addr = htonl(address);
        return Add(name, reinterpret_cast<sockaddr*>(&socketAddress), flags);
    }
    InterfaceList& Ipv6(const char* name) {
        sockaddr_in6& socketAddress = ipv6_.emplace_back();
        socketAddress.sin6_family = AF_INET6;
        return Add(name, reinterpret_cast<sockaddr*>(&socketAddress), IFF_UP);
    }
    InterfaceList& WithoutAddress(const char* name) { return Add(name, nullptr, IFF_UP); }

    const ifaddrs* First() const { return entries_.empty() ? nullptr : &entries_.front(); }

private:
    InterfaceList& Add(const char* name, sockaddr* address, unsigned flags) {
        ifaddrs& entry = entries_.emplace_back();
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = flags;
        entry.ifa_addr = address;
        if (entries_.size() > 1) {
            entries_[entries_.size() - 2].ifa_next = &entry;
        }
        return *this;
    }

    std::deque<ifaddrs> entries_;  // a deque keeps the links valid as it grows
    std::deque<sockaddr_in> ipv4_;
    std::deque<sockaddr_in6> ipv6_;
};

}  // namespace platform

// Our IPv4 values to and from the socket layer's sockaddr_in, which POSIX and Winsock share.
#pragma once

#include "platform/net/ipv4.h"

#if defined(_WIN32)
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

inline sockaddr_in MakeEndpoint(Ipv4Value address, std::uint16_t port) {
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    endpoint.sin_addr.s_addr = htonl(address);
    return endpoint;
}

// The endpoint that a receive or a name query filled in; only a whole IPv4 address counts.
inline std::optional<Ipv4Endpoint> EndpointOf(const sockaddr_in& endpoint, std::size_t length) {
    if (length != sizeof endpoint || endpoint.sin_family != AF_INET) {
        return std::nullopt;
    }
    return Ipv4Endpoint{ntohl(endpoint.sin_addr.s_addr), ntohs(endpoint.sin_port)};
}

}  // namespace platform

// What a device double in a test network reads of its namespace, and how it changes it: the
// one interface with its IPv4 addresses, and `ip` to give it others.
#pragma once

#include "platform/net/udp_socket.h"

#include <optional>
#include <string>
#include <vector>

namespace doubles {

struct InterfaceAddress {
    platform::Ipv4Value ip = 0;
    platform::Ipv4Value mask = 0;
};

struct NamespaceInterface {
    std::string name;
    unsigned index = 0;
    std::vector<InterfaceAddress> addresses;  // as the system lists them, at least one
};

// The namespace's one interface besides loopback with its IPv4 addresses. Refused, with the
// reason on standard error after `program`, when there is not exactly one such interface or
// when any of its addresses lies outside the test network: a double broadcasts and must never
// run on a real network.
std::optional<NamespaceInterface> ReadNamespaceInterface(const char* program);

// Runs `ip` with `arguments` to its end; true when it succeeded.
bool RunIp(std::vector<std::string> arguments);

}  // namespace doubles

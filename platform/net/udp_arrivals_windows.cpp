/*
 * Provides the arrival watch without capturing anything: each object starts with the status
 * WSAEOPNOTSUPP, and Take() returns an empty list.
 */
#include "platform/net/udp_arrivals.h"

#include <winsock2.h>

namespace platform {

struct UdpArrivalWatch::Socket {};

UdpArrivalWatch::UdpArrivalWatch(InterfaceIndex index, std::uint16_t sourcePort)
    : index_(index), sourcePort_(sourcePort),
      openStatus_(SystemStatus::Failure(WSAEOPNOTSUPP)) {}

UdpArrivalWatch::~UdpArrivalWatch() = default;

std::vector<UdpArrival> UdpArrivalWatch::Take() { return {}; }

}  // namespace platform

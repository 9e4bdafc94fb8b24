#include "ui/camera_export.h"

#include "hostnet/subnet.h"
#include "platform/net/ipv4.h"

#include <map>
#include <optional>

namespace ui {
namespace {

using platform::FormatDottedIpv4;
using platform::Ipv4Value;

// A mask of /31 or /32 leaves no room for the host beside the camera, /0 no subnet at all: the
// command line refuses both.
constexpr unsigned kLongestCameraPrefix = 30;

std::string MacOf(const gvcp::MacAddress& mac) { return gvcp::FormatMacAddress(mac, ":"); }

// Why `address`, not 0.0.0.0, is none that a host in the subnet of `mask` may hold; none when
// it may.
std::optional<std::string> NoHostAddress(Ipv4Value address, Ipv4Value mask) {
    if (address == platform::kLimitedBroadcast) {
        return "the limited broadcast address";
    }
    if (hostnet::IsMulticast(address)) {
        return "a multicast address";
    }
    if (hostnet::IsLoopback(address)) {
        return "a loopback address";
    }
    if (hostnet::HasNetworkAndBroadcast(mask) && address == hostnet::NetworkAddress(address, mask)) {
        return "the network address of its subnet";
    }
    if (hostnet::HasNetworkAndBroadcast(mask) && address == hostnet::BroadcastAddress(address, mask)) {
        return "the broadcast address of its subnet";
    }
    return std::nullopt;
}

// Why the camera's own values would be refused as a row; none when they would not.
std::optional<std::string> RefusedValues(const gvcp::DiscoveryAck& ack) {
    if (ack.mac.IsGroup()) {
        return "its MAC is a multicast address";
    }
    if (ack.ip == 0) {
        return "it has no address";
    }
    const auto prefix = hostnet::PrefixLength(ack.mask);
    if (!prefix || *prefix == 0 || *prefix > kLongestCameraPrefix) {
        return "its mask " + FormatDottedIpv4(ack.mask) + " leaves it no subnet to share with a host";
    }
    if (const auto why = NoHostAddress(ack.ip, ack.mask)) {
        return "its address is " + *why;
    }
    if (ack.gateway == 0) {
        return std::nullopt;
    }
    if (!hostnet::InSubnet(ack.gateway, ack.ip, ack.mask)) {
        return "its gateway " + FormatDottedIpv4(ack.gateway) + " is outside its subnet";
    }
    if (const auto why = NoHostAddress(ack.gateway, ack.mask)) {
        return "its gateway " + FormatDottedIpv4(ack.gateway) + " is " + *why;
    }
    return std::nullopt;
}

}  // namespace

CameraExport ExportCameras(const std::vector<operations::ScannedCamera>& cameras) {
    CameraExport exported;
    exported.text = "mac,ip,mask,gateway\r\n";
    std::map<Ipv4Value, gvcp::MacAddress> rowOf;
    std::map<gvcp::MacAddress, int> devicesWithMac;
    for (const operations::ScannedCamera& camera : cameras) {
        ++devicesWithMac[camera.ack.mac];
    }
    for (const operations::ScannedCamera& camera : cameras) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        std::optional<std::string> why = RefusedValues(ack);
        if (!why && (camera.sharedMac || devicesWithMac.at(ack.mac) > 1)) {
            why = "another device answers with the same MAC, and a command by MAC would "
                  "re-address both";
        }
        if (!why) {
            const auto [held, first] = rowOf.emplace(ack.ip, ack.mac);
            if (!first) {
                why = "its address is already on the row of " + MacOf(held->second);
            }
        }
        if (why) {
            exported.notes.push_back(MacOf(ack.mac) + " at " + FormatDottedIpv4(ack.ip) +
                                     ": left out, " + *why);
            continue;
        }
        exported.text += MacOf(ack.mac) + "," + FormatDottedIpv4(ack.ip) + "," +
                         FormatDottedIpv4(ack.mask) + "," + FormatDottedIpv4(ack.gateway) + "\r\n";
    }
    return exported;
}

}  // namespace ui

/*
 * Turns scanned cameras into CSV text in two passes: the first counts the devices behind each MAC,
 * the second gives every camera either a row or a note. A camera goes through the value check,
 * then the MAC check, then the address check, and the first refusal is the one noted. Nothing is
 * kept between calls.
 */
#include "ui/camera_export.h"

#include "operations/value_checks.h"
#include "platform/net/ipv4.h"
#include "ui/value_words.h"

#include <map>
#include <optional>

namespace ui {
namespace {

using platform::FormatDottedIpv4;
using platform::Ipv4Value;

std::string MacOf(const gvcp::MacAddress& mac) { return gvcp::FormatMacAddress(mac, ":"); }

// Why the command line would refuse the camera's own values as its row, checked as the file
// holds them; none when it would take them.
std::optional<std::string> RefusedValues(const gvcp::DiscoveryAck& ack) {
    const auto checked = operations::CheckAssignment(MacOf(ack.mac), FormatDottedIpv4(ack.ip),
                                                     FormatDottedIpv4(ack.mask),
                                                     FormatDottedIpv4(ack.gateway));
    if (const auto* refusal = operations::RefusalOf(checked)) {
        return ValueWords(*refusal);
    }
    return std::nullopt;
}

}  // namespace

CameraExport ExportCameras(const std::vector<operations::ScannedCamera>& cameras) {
    CameraExport exported;
    exported.text = "mac,ip,mask,gateway\r\n";
    std::map<Ipv4Value, gvcp::MacAddress> rowOf;
    std::map<gvcp::MacAddress, int> devicesWithMac;
    // Counted over the whole input before any row is written, so that the first of two devices
    // with one MAC is refused as well as the second.
    for (const operations::ScannedCamera& camera : cameras) {
        ++devicesWithMac[camera.ack.mac];
    }
    for (const operations::ScannedCamera& camera : cameras) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        std::optional<std::string> why = RefusedValues(ack);
        if (!why && (camera.sharedMac || devicesWithMac.at(ack.mac) > 1)) {
            why = "Another device answers with the same MAC, and a command by MAC would "
                  "re-address both.";
        }
        if (!why) {
            // emplace leaves an existing entry alone, so held points at the camera whose row
            // already has the address: if A and then B hold one address, B is noted with A's MAC.
            // A camera refused above does not get here and so claims no address.
            const auto [held, first] = rowOf.emplace(ack.ip, ack.mac);
            if (!first) {
                why = "Its address is already on the row of " + MacOf(held->second) + ".";
            }
        }
        if (why) {
            exported.notes.push_back(MacOf(ack.mac) + " at " + FormatDottedIpv4(ack.ip) +
                                     ": left out. " + *why);
            continue;
        }
        exported.text += MacOf(ack.mac) + "," + FormatDottedIpv4(ack.ip) + "," +
                         FormatDottedIpv4(ack.mask) + "," + FormatDottedIpv4(ack.gateway) + "\r\n";
    }
    return exported;
}

}  // namespace ui

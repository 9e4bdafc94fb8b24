// What the tests of the camera list window and its actions share: the host they run on (loopback,
// where the device double answers, and a NIC with no carrier), a camera the double shows, a count
// of what the double got, and a row found by its text.
#pragma once

#include "gvcp/wire.h"
#include "platform/dialog/list_ctrl.h"
#include "platform/net/ipv4_interfaces.h"
#include "tests/doubles/device_double.h"
#include "tests/support/loopback.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// "lo" 127.0.0.1/8, and "eth7" 198.51.100.1/24 up without carrier.
inline std::vector<platform::Ipv4Interface> CameraWindowHost() {
    return {{"lo", LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000, true, true, false, true},
            {"eth7", 4242, 0xC6336401, 0xFFFFFF00, true, false, true, true}};
}

// A camera named by the last byte of its MAC: model KX-n, serial number SN-n, no gateway.
inline doubles::DeviceIdentity WindowCamera(std::uint8_t macEnd, platform::Ipv4Value ip,
                                            platform::Ipv4Value mask = 0xFF000000) {
    doubles::DeviceIdentity identity;
    identity.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, macEnd};
    identity.ip = ip;
    identity.mask = mask;
    identity.gateway = 0;
    identity.model = "KX-" + std::to_string(macEnd);
    identity.serialNumber = "SN-" + std::to_string(macEnd);
    return identity;
}

// The commands of `code` the double has received.
inline std::size_t Received(const doubles::GvcpDeviceDouble& device, gvcp::MessageCode code) {
    std::size_t count = 0;
    for (const doubles::ReceivedCommand& command : device.Received()) {
        count += gvcp::ReadCode(command.bytes, gvcp::kCommandOffset) == code ? 1u : 0u;
    }
    return count;
}

// The first row whose `column` reads `text`; -1 when none does.
inline int RowWith(const CListCtrl& list, int column, const std::string& text) {
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemText(row, column) == text) {
            return row;
        }
    }
    return -1;
}

}  // namespace testsupport

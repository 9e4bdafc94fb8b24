// What the reply-wait tests expect of the device double's own camera, and the impostor whose
// answers must never reach the operator.
#pragma once

#include "gvcp/discovery.h"
#include "ui/discovery_report.h"
#include "tests/doubles/device_answers.h"

#include <algorithm>
#include <string>

namespace ui {

using namespace gvcp;

// The double's own camera (doubles::DeviceIdentity's defaults) and a configuration to give it.
inline constexpr const char* kDeviceMac = "001A2B3C4D5E";
inline constexpr platform::Ipv4Value kAddress = 0xC0A8000A;  // 192.168.0.10
inline constexpr platform::Ipv4Value kMask = 0xFFFFFF00;

inline doubles::DeviceIdentity Impostor() {
    doubles::DeviceIdentity identity;
    identity.manufacturer = "Impostor";
    identity.model = "Fake";
    identity.mac = {0xBA, 0xD0, 0xBA, 0xD0, 0xBA, 0xD0};
    identity.ip = 0x0A000001;
    return identity;
}

// The report the operator sees for a camera's good acknowledge.
inline std::string ReportOf(const doubles::DeviceIdentity& identity) {
    ReplyBuffer reply{};
    const auto ack = doubles::DiscoveryAck(1, identity);
    std::copy(ack.begin(), ack.end(), reply.begin());
    return FormatDiscoveryReport(*ParseDiscoveryAck(reply));
}

}  // namespace ui

/*
 * Gives register addresses a readable name and a hexadecimal form for the text and JSON output.
 * RegisterName() tries exact addresses first and then the span of the user-defined name; other
 * addresses get the general word "register", so RegisterHex() is needed beside it to tell those
 * apart.
 */
#include "cli/register_names.h"

#include <cstdio>

namespace cli {

std::string RegisterName(gvcp::RegisterAddress address) {
    using namespace gvcp::bootstrap;
    switch (address) {
        // The MAC address spans two registers, and both halves carry the same name.
        case kDeviceMacHigh:
        case kDeviceMacLow: return "device MAC address";
        case kNetworkInterfaceCapability: return "network interface capability";
        case kNetworkInterfaceConfiguration: return "network interface configuration";
        case kCurrentIpAddress: return "current IP address";
        case kCurrentSubnetMask: return "current subnet mask";
        case kCurrentDefaultGateway: return "current default gateway";
        case kSerialNumber: return "serial number";
        case kUserDefinedName: return "user-defined name";
        case kPersistentIpAddress: return "persistent IP address";
        case kPersistentSubnetMask: return "persistent subnet mask";
        case kPersistentDefaultGateway: return "persistent default gateway";
        case kLinkSpeed: return "link speed";
        case kGvcpCapability: return "GVCP capability";
        case kHeartbeatTimeout: return "heartbeat timeout";
        case kGvcpConfiguration: return "GVCP configuration";
        case kControlChannelPrivilege: return "control channel privilege";
        default: break;
    }
    // Covers addresses inside the name but past its start, which the switch has already matched.
    // The end is exclusive: the address at start plus size belongs to whatever follows.
    if (address > kUserDefinedName && address < kUserDefinedName + kUserDefinedNameSize) {
        return "user-defined name";
    }
    return "register";
}

std::string RegisterHex(gvcp::RegisterAddress address) {
    // "%04X" sets a minimum of four digits, not a maximum. A 32-bit value needs at most eight, so
    // with "0x" and the terminator 11 of the 16 bytes are used.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
    return text;
}

}  // namespace cli

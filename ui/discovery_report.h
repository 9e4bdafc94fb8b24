// What the dialog shows of a camera's discovery acknowledge: the six-line report and the MAC
// text that Set reads back.
#pragma once

#include "gvcp/addresses.h"
#include "gvcp/discovery.h"

#include <string>

namespace ui {

inline constexpr const char* kTimeoutMessage = "timeout";

std::string FormatMacText(const gvcp::MacAddress& mac);           // twelve upper-case hex digits
std::string FormatDiscoveryReport(const gvcp::DiscoveryAck& ack);  // six lines, each ending CR LF

}  // namespace ui

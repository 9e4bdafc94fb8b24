// The results as lines for a person.
#pragma once

#include "cli/results.h"

#include <string>

namespace cli {

std::string InterfacesText(const InterfacesResult& result);
std::string ScanText(const ScanResult& result);
std::string SetText(const SetResult& result);
std::string ResetText(const ResetResult& result);
std::string AdoptText(const AdoptResult& result);

// "persistent, link-local"; "none" without any bit.
std::string IpConfigText(gvcp::IpConfig config);
// "0x8006 GEV_STATUS_ACCESS_DENIED", or the value alone when the protocol names none.
std::string StatusText(gvcp::Status status);

}  // namespace cli

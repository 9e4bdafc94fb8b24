// The words for the checks around giving cameras their addresses: who already holds a new
// address, why the links were not probed, and what the discovery after says of each camera.
#pragma once

#include "operations/address_check.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace cli {

// "02:00:5E:10:00:02 on eth0".
std::string SeenDeviceText(const operations::SeenDevice& device);

// One message per refusal, starting with its file and line when it has one; a swap names both
// lines.
std::vector<std::string> AddressRefusalMessages(
    const std::vector<operations::AddressRefusal>& refusals, const std::string& path);

// Why the new addresses were not asked about on the links: the warning "not probed: ...".
std::string NotProbedWarning(const hostnet::LinkProbeFailure& failure,
                             const std::vector<platform::Ipv4Interface>& host);

// One camera's outcome after the check, "done, now ..." and so on; `wait` is the reply window
// its acknowledge was awaited for.
std::string CheckedSetText(const operations::CheckedSet& camera, std::chrono::milliseconds wait);

// "done", "done_no_acknowledge", "not_seen", "shares_address", "refused", "no_answer",
// "not_sent" or "unchecked".
const char* CheckedOutcomeName(operations::CheckedSet::Kind kind);

// Where the discovery after saw the camera: null when none was made, else each place (possibly
// none) as {ip, mask, interface}.
nlohmann::json SeenAtJson(const operations::CheckedSet& camera);
// The devices of another MAC seen at the camera's new address, as {mac, interface}.
nlohmann::json SharesWithJson(const operations::CheckedSet& camera);

}  // namespace cli

// What the window says of the checks around giving cameras their addresses: why a camera is not
// sent its new address, why the check before sending could not be made, and what the discovery
// after found of each camera.
#pragma once

#include "operations/address_check.h"

#include <chrono>
#include <optional>
#include <string>

namespace ui {

// Pure: "198.51.100.3 is held by 02:00:5E:10:00:03 on eth7"
std::string AddressRefusalWords(const operations::AddressRefusal& refusal);

// Pure: why nothing may be sent although no camera was refused, as a sentence; none when the
// checks ran to their end, or when the operator stopped them.
std::optional<std::string> CheckBeforeFailureWords(const operations::CheckBeforeSending& checked);

// Pure: one camera's outcome as one line, "Line 3: 02:00:5E:10:00:01: ..."; `wait` is how long
// its acknowledge was awaited, `after` the discovery that judged it.
std::string CheckedSetWords(const operations::CheckedSet& checked, std::chrono::milliseconds wait,
                            const std::optional<operations::Discovery>& after);

}  // namespace ui

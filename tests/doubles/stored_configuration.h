// The register map's stored configuration as a small text file, so that a standalone camera
// keeps it across a restart of its process as a real camera does across a power cycle.
#pragma once

#include "tests/doubles/register_map.h"

#include <optional>
#include <string>
#include <string_view>

namespace doubles {

// Pure: one "key value" line per field, numbers in hexadecimal.
std::string FormatStoredConfiguration(const StoredConfiguration& stored);

// Pure: none when a line is unknown or a value malformed; missing keys keep their defaults.
std::optional<StoredConfiguration> ParseStoredConfiguration(std::string_view text);

}  // namespace doubles

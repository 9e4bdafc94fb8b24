// MAC addresses as the test tools take and print them: twelve hexadecimal digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace doubles {

using Mac = std::array<std::uint8_t, 6>;

// Pure: exactly twelve hexadecimal digits, either case; none for anything else.
std::optional<Mac> ParseMac(std::string_view text);

// Pure: twelve upper-case hexadecimal digits.
std::string FormatMac(const Mac& mac);

// Pure: `first` plus `offset`, counted as one 48-bit number (wrapping past FFFFFFFFFFFF).
Mac MacPlus(const Mac& first, std::uint64_t offset);

}  // namespace doubles

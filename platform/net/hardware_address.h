// A link-layer (Ethernet) address, as the link carries it.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using HardwareAddress = std::array<std::uint8_t, 6>;

}  // namespace platform

/*
 * Writes a stored configuration as five text lines, each a key and a value, and reads such text
 * back into the struct. Both directions share the key constants, so a key is spelled the same way
 * in each. Numbers travel as 0x and eight hexadecimal digits; the name travels as bare digit
 * pairs, one per byte, so a space or zero byte in it cannot split the value.
 */
#include "tests/doubles/stored_configuration.h"

#include <cstdio>
#include <sstream>

namespace doubles {
namespace {

constexpr const char* kConfiguration = "ip-configuration";
constexpr const char* kIp = "persistent-ip";
constexpr const char* kMask = "persistent-mask";
constexpr const char* kGateway = "persistent-gateway";
constexpr const char* kName = "user-defined-name";

std::string Hex(std::uint32_t value) {
    // Ten characters and the terminating zero: 0xC0000201 fills it exactly.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::optional<std::uint32_t> ParseHex(const std::string& text) {
    // Checked before std::stoul, which would throw on text without digits and stop quietly at a
    // stray character. Eight digits at most also means that the cast below loses nothing.
    if (text.size() != 10 || text.rfind("0x", 0) != 0 ||
        text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

}  // namespace

std::string FormatStoredConfiguration(const StoredConfiguration& stored) {
    std::string name;
    for (const std::uint8_t byte : stored.userDefinedName) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        name += pair;
    }
    return std::string(kConfiguration) + " " + Hex(stored.ipConfiguration) + "\n" + kIp + " " +
           Hex(stored.persistent.ip) + "\n" + kMask + " " + Hex(stored.persistent.mask) + "\n" +
           kGateway + " " + Hex(stored.persistent.gateway) + "\n" + kName + " " + name + "\n";
}

std::optional<StoredConfiguration> ParseStoredConfiguration(std::string_view text) {
    StoredConfiguration stored;
    std::istringstream lines{std::string(text)};
    // Splits at any whitespace, so line ends carry no meaning; a repeated key overwrites the
    // earlier value.
    for (std::string key, value; lines >> key >> value;) {
        if (key == kName) {
            // The whole field is required, two digits per byte, which keeps every substr below in
            // range.
            if (value.size() != 2 * stored.userDefinedName.size() ||
                value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                return std::nullopt;
            }
            for (std::size_t byte = 0; byte < stored.userDefinedName.size(); ++byte) {
                stored.userDefinedName[byte] =
                    static_cast<std::uint8_t>(std::stoul(value.substr(2 * byte, 2), nullptr, 16));
            }
            continue;
        }
        const auto number = ParseHex(value);
        if (!number) {
            return std::nullopt;
        }
        if (key == kConfiguration) {
            stored.ipConfiguration = *number;
        } else if (key == kIp) {
            stored.persistent.ip = *number;
        } else if (key == kMask) {
            stored.persistent.mask = *number;
        } else if (key == kGateway) {
            stored.persistent.gateway = *number;
        } else {
            return std::nullopt;
        }
    }
    return stored;
}

}  // namespace doubles

// Any MAC text, address and mask: a refused text gives no command, an accepted one gives exactly
// the 64 bytes of the static-address command.
#include "gvcp/static_address.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/property.h"
#include "ui/discovery_report.h"
#include "ui/set_operation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <variant>

namespace {

using fuzz::Require;

// Builds a command from the typed text and sorts the outcome into three cases: wrong length, a
// character that is no hex digit, or a finished command. The order of the tests matters, since a
// text that is wrong in both ways must be refused for its length. Only a text that passes both
// reaches ExpectedCommand, which relies on having 12 hex digits. The finished bytes are compared
// with that second construction, and their MAC is formatted back to text.
bool IsHexDigit(char character) {
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'F') ||
           (character >= 'a' && character <= 'f');
}

void PutBigEndian(std::array<std::uint8_t, 64>& bytes, std::size_t offset, fuzz::Ipv4 value) {
    for (std::size_t i = 0; i < 4; ++i) {
        // Highest byte first: 0xC0A8000A is stored as C0 A8 00 0A.
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// The command as the protocol lays it out; every byte not named here is reserved and zero.
std::array<std::uint8_t, 64> ExpectedCommand(const fuzz::StaticAddressInput& input) {
    std::array<std::uint8_t, 64> bytes{};
    bytes[0] = 0x42;
    bytes[1] = 0x11;
    bytes[3] = 0x04;
    bytes[5] = 0x38;
    bytes[6] = static_cast<std::uint8_t>(input.requestId >> 8);
    bytes[7] = static_cast<std::uint8_t>(input.requestId);
    for (std::size_t pair = 0; pair < 6; ++pair) {
        // Copies two digits into a string of their own, because strtol needs a terminating zero
        // and would otherwise read on into the next pair. For "001A2B3C4D5E", pair 1 is "1A" and
        // puts 0x1A into byte 11.
        const std::string digits(input.macText.substr(2 * pair, 2));
        bytes[10 + pair] = static_cast<std::uint8_t>(std::strtol(digits.c_str(), nullptr, 16));
    }
    PutBigEndian(bytes, 28, input.address);
    PutBigEndian(bytes, 44, input.mask);
    // The gateway field gets the camera's own address, not a separate value.
    PutBigEndian(bytes, 60, input.address);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::ReadStaticAddressInput(std::span<const std::uint8_t>(data, size));
    if (!input) {
        return 0;
    }
    const auto built = ui::BuildSetCommand(input->requestId, input->macText, input->address, input->mask);

    if (input->macText.size() != 12) {
        const auto* refusal = std::get_if<ui::MacTextRefusal>(&built);
        Require(refusal != nullptr && *refusal == ui::MacTextRefusal::WrongLength,
                "a MAC text not 12 characters long is refused for its length, with no command");
        return 0;
    }
    if (!std::all_of(input->macText.begin(), input->macText.end(), IsHexDigit)) {
        const auto* refusal = std::get_if<ui::MacTextRefusal>(&built);
        Require(refusal != nullptr && *refusal == ui::MacTextRefusal::NotHexadecimal,
                "a MAC text with a character that is no hex digit is refused, with no command");
        return 0;
    }

    const auto* command = std::get_if<gvcp::StaticAddressCommand>(&built);
    Require(command != nullptr, "twelve hexadecimal digits give a command");
    const auto expected = ExpectedCommand(*input);
    Require(std::equal(command->begin(), command->end(), expected.begin(), expected.end()),
            "the command holds exactly the header, MAC, address, mask, gateway and zero bytes");

    // Takes the MAC from the command itself and not from the text, so the comparison covers the
    // whole way there and back.
    gvcp::MacAddress::Bytes macBytes{};
    std::copy_n(command->begin() + 10, macBytes.size(), macBytes.begin());
    const gvcp::MacAddress mac(macBytes);
    std::string typed(input->macText);
    // The formatted MAC is in capitals, so lower-case input is raised before comparing. The cast
    // keeps toupper from being given a negative value.
    std::transform(typed.begin(), typed.end(), typed.begin(),
                   [](char character) { return static_cast<char>(std::toupper(static_cast<unsigned char>(character))); });
    Require(ui::FormatMacText(mac) == typed, "the MAC bytes read back spell the typed text");
    return 0;
}

/*
 * Converts between a 32-bit address and its dotted text, one octet per pass from the most
 * significant byte down. The writer appends to a single string, while the reader eats its view
 * from the front and gives up at the first thing that does not fit.
 */
#include "platform/net/ipv4.h"

#include <array>
#include <charconv>

namespace platform {

std::string FormatDottedIpv4(Ipv4Value address) {
    // Without a string per octet: a scan formats thousands of addresses.
    std::string text;
    text.reserve(15);  // "255.255.255.255"
    for (std::size_t index = 0; index < 4; ++index) {
        if (index > 0) {
            text += '.';
        }
        std::array<char, 3> octet{};
        const auto written = std::to_chars(octet.data(), octet.data() + octet.size(),
                                           Ipv4Octet(address, index));
        text.append(octet.data(), written.ptr);
    }
    return text;
}

std::optional<Ipv4Value> ParseDottedIpv4(std::string_view text) {
    Ipv4Value address = 0;
    for (int octetIndex = 0; octetIndex < 4; ++octetIndex) {
        if (octetIndex > 0) {
            if (text.empty() || text.front() != '.') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        if (text.empty() || text.front() < '0' || text.front() > '9') {
            return std::nullopt;
        }
        unsigned octet = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), octet);
        // A number too big for unsigned sets the error; 256 reads well and fails the range check.
        if (error != std::errc{} || octet > 255) {
            return std::nullopt;
        }
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        // Earlier octets move up one byte: 192 and then 168 give 0xC0A8.
        address = (address << 8) | octet;
    }
    // Four octets with more behind them, as in "1.2.3.4.5", are refused.
    if (!text.empty()) {
        return std::nullopt;
    }
    return address;
}

}  // namespace platform

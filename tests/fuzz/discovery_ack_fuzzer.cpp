// Any datagram read as a discovery acknowledge: refused exactly when it is too short for the
// fields every user reads, and otherwise each field holds the bytes at its offset, a text field
// its bytes up to the first zero, and a field the datagram does not reach whole is absent.
#include "gvcp/discovery.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/property.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace {

using fuzz::Require;
using fuzz::TakeU16;
using fuzz::TakeU32;

// The layout as the protocol gives it, written apart from the parser's constants.
constexpr std::size_t kShortest = 144;

void CheckText(const std::string& text, std::span<const std::uint8_t> datagram, std::size_t offset,
               std::size_t size) {
    const auto field = datagram.subspan(offset, size);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    Require(text.size() == static_cast<std::size_t>(end - field.begin()),
            "a text runs to the first zero of its field, or fills it");
    Require(std::equal(text.begin(), text.end(), field.begin(),
                       [](char character, std::uint8_t byte) {
                           return static_cast<std::uint8_t>(character) == byte;
                       }),
            "a text holds its field's bytes unconverted");
}

void CheckOptionalText(const std::optional<std::string>& text,
                       std::span<const std::uint8_t> datagram, std::size_t offset,
                       std::size_t size) {
    Require(text.has_value() == (datagram.size() >= offset + size),
            "a text is listed exactly when the datagram holds its whole field");
    if (text) {
        CheckText(*text, datagram, offset, size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> datagram(data, size);
    const auto ack = gvcp::ParseDiscoveryAck(datagram);
    Require(ack.has_value() == (size >= kShortest),
            "an acknowledge is read exactly when it reaches the end of the model name");
    if (!ack) {
        return 0;
    }
    Require(ack->specVersionMajor == TakeU16(datagram, 8), "major version is bytes 8..9");
    Require(ack->specVersionMinor == TakeU16(datagram, 10), "minor version is bytes 10..11");
    Require(ack->deviceMode == TakeU32(datagram, 12), "device mode is bytes 12..15");
    Require(std::equal(ack->mac.bytes().begin(), ack->mac.bytes().end(), datagram.begin() + 18),
            "MAC is bytes 18..23");
    Require(ack->ipConfigOptions.bits == TakeU32(datagram, 24), "IP options are bytes 24..27");
    Require(ack->ipConfigCurrent.bits == TakeU32(datagram, 28), "current IP config is bytes 28..31");
    Require(ack->ip == TakeU32(datagram, 44), "IP address is bytes 44..47");
    Require(ack->mask == TakeU32(datagram, 60), "mask is bytes 60..63");
    Require(ack->gateway == TakeU32(datagram, 76), "gateway is bytes 76..79");
    CheckText(ack->manufacturer, datagram, 80, 32);
    CheckText(ack->model, datagram, 112, 32);
    CheckOptionalText(ack->deviceVersion, datagram, 144, 32);
    CheckOptionalText(ack->manufacturerInfo, datagram, 176, 48);
    CheckOptionalText(ack->serialNumber, datagram, 224, 16);
    CheckOptionalText(ack->userDefinedName, datagram, 240, 16);
    return 0;
}

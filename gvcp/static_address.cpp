#include "gvcp/static_address.h"

#include "gvcp/command_header.h"

#include <algorithm>
#include <cstdio>

namespace gvcp {
namespace {

// Locale-free on purpose: only 0-9, A-F and a-f are digits of a MAC text.
int HexDigitValue(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    return -1;
}

}  // namespace

std::variant<StaticAddressCommand, MacTextRefusal> BuildStaticAddressCommand(
    std::uint16_t requestId, std::string_view macText, platform::Ipv4Value address,
    platform::Ipv4Value mask) {
    if (macText.size() != kMacTextLength) {
        return MacTextRefusal::WrongLength;
    }
    if (!std::all_of(macText.begin(), macText.end(),
                     [](char character) { return HexDigitValue(character) >= 0; })) {
        return MacTextRefusal::NotHexadecimal;
    }

    StaticAddressCommand command{};
    FillCommandHeader(command, kStaticAddressCommand, kStaticAddressPayloadLength, requestId);
    for (std::size_t pair = 0; pair < kMacTextLength / 2; ++pair) {
        const int high = HexDigitValue(macText[2 * pair]);
        const int low = HexDigitValue(macText[2 * pair + 1]);
        command[kStaticMacOffset + pair] = static_cast<std::uint8_t>(high * 16 + low);
    }
    WriteU32(command, kStaticIpOffset, address);
    WriteU32(command, kStaticMaskOffset, mask);
    WriteU32(command, kStaticGatewayOffset, address);  // the dialog has no gateway field
    return command;
}

SetOutcome RunStaticAddress(CommandChannel& channel, std::string_view macText,
                            platform::Ipv4Value address, platform::Ipv4Value mask) {
    // The id is taken before the text is judged, so a refused press still uses one up.
    const std::uint16_t requestId = channel.TakeRequestId();
    const auto built = BuildStaticAddressCommand(requestId, macText, address, mask);
    if (const auto* refusal = std::get_if<MacTextRefusal>(&built)) {
        return SetOutcome{SetOutcome::Kind::Refused, *refusal, kStatusSuccess};
    }

    channel.SendCommand(std::get<StaticAddressCommand>(built), true, 0);
    if (address == 0) {
        return SetOutcome{SetOutcome::Kind::SentWithoutWait, {}, kStatusSuccess};
    }

    ReplyBuffer reply{};
    if (!channel.WaitForReply(reply, kStaticAddressReplyRule)) {
        return SetOutcome{SetOutcome::Kind::NoAck, {}, kStatusSuccess};
    }
    return SetOutcome{SetOutcome::Kind::Acknowledged, {}, ReadU16(reply, kAckStatusOffset)};
}

std::string SetOutcomeMessage(const SetOutcome& outcome) {
    switch (outcome.kind) {
        case SetOutcome::Kind::Refused:
            return outcome.refusal == MacTextRefusal::WrongLength
                       ? "MAC address should be 12-byte length"
                       : "MAC address should be 12 hexadecimal digits";
        case SetOutcome::Kind::SentWithoutWait:
            return {};
        case SetOutcome::Kind::Acknowledged: {
            if (outcome.status == kStatusSuccess) {
                return "Success";
            }
            char message[64];
            std::snprintf(message, sizeof message, "Camera refused the address (status 0x%04X)",
                          unsigned{outcome.status});
            return message;
        }
        case SetOutcome::Kind::NoAck:
            break;
    }
    return "No ACK";
}

}  // namespace gvcp

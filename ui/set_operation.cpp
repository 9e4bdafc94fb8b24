/*
 * Carries one press of Set from the typed MAC text to the words shown afterwards. RunStaticAddress
 * has BuildSetCommand judge the text, compares the address with the host's own, and only then
 * broadcasts. What happened travels in a SetOutcome, which SetOutcomeMessage alone turns into
 * text.
 */
#include "ui/set_operation.h"

#include "gvcp/ack_header.h"

#include <algorithm>
#include <cstdio>

namespace ui {

std::variant<gvcp::StaticAddressCommand, MacTextRefusal> BuildSetCommand(
    std::uint16_t requestId, std::string_view macText, platform::Ipv4Value address,
    platform::Ipv4Value mask) {
    // Length is judged first: 02005E100001 goes on to the parser, while 02:00:5E:10:00:01 has 17
    // characters and is WrongLength.
    if (macText.size() != kMacTextLength) {
        return MacTextRefusal::WrongLength;
    }
    // Twelve characters hold no separators, so only twelve hexadecimal digits pass.
    const auto mac = gvcp::ParseMacAddress(macText);
    if (!mac) {
        return MacTextRefusal::NotHexadecimal;
    }
    const platform::Ipv4Value ip{address};
    return gvcp::BuildStaticAddressCommand(requestId, *mac, ip, mask, ip);
}

SetOutcome RunStaticAddress(gvcp::CommandChannel& channel, std::string_view macText,
                            platform::Ipv4Value address, platform::Ipv4Value mask,
                            std::span<const platform::Ipv4Value> hostAddresses) {
    // The id is taken before the text is judged, so a refused press still uses one up.
    const std::uint16_t requestId = channel.TakeRequestId();
    const auto built = BuildSetCommand(requestId, macText, address, mask);
    if (const auto* refusal = std::get_if<MacTextRefusal>(&built)) {
        return SetOutcome{SetOutcome::Kind::Refused, *refusal, gvcp::kStatusSuccess};
    }
    // Comes after the MAC check, so when both are wrong the operator hears about the MAC. An empty
    // list refuses no address.
    if (std::find(hostAddresses.begin(), hostAddresses.end(), address) != hostAddresses.end()) {
        return SetOutcome{SetOutcome::Kind::HostAddress, {}, gvcp::kStatusSuccess};
    }

    const auto& command = std::get<gvcp::StaticAddressCommand>(built);
    if (address == 0) {
        channel.SendCommand(command, true, 0, gvcp::ReplyExpected::No);
        return SetOutcome{SetOutcome::Kind::SentWithoutWait, {}, gvcp::kStatusSuccess};
    }
    // A failed send shows as no reply, as the operator has always been told.
    channel.SendCommand(command, true, 0);

    gvcp::ReplyBuffer reply{};
    if (!channel.WaitForReply(reply, gvcp::kStaticAddressReplyRule)) {
        return SetOutcome{SetOutcome::Kind::NoAck, {}, gvcp::kStatusSuccess};
    }
    // Acknowledged means only that the camera answered; the status carried along tells acceptance
    // from refusal.
    const auto header = gvcp::ParseAckHeader(reply);
    return SetOutcome{SetOutcome::Kind::Acknowledged, {},
                      static_cast<std::uint16_t>(header->status)};
}

std::string SetOutcomeMessage(const SetOutcome& outcome) {
    switch (outcome.kind) {
        case SetOutcome::Kind::Refused:
            return outcome.refusal == MacTextRefusal::WrongLength
                       ? "MAC address should be 12-byte length"
                       : "MAC address should be 12 hexadecimal digits";
        case SetOutcome::Kind::HostAddress:
            return "IP address should not be the host's own address";
        case SetOutcome::Kind::SentWithoutWait:
            return {};
        case SetOutcome::Kind::Acknowledged: {
            if (outcome.status == gvcp::kStatusSuccess) {
                return "Success";
            }
            // Room to spare: a 16-bit status prints as four digits, 5 as 0x0005, which makes 42
            // characters and the terminating zero.
            char message[64];
            std::snprintf(message, sizeof message, "Camera refused the address (status 0x%04X)",
                          unsigned{outcome.status});
            return message;
        }
        // Leaves the switch for the shared return below, which also covers a value outside the
        // enumeration.
        case SetOutcome::Kind::NoAck:
            break;
    }
    return "No ACK";
}

}  // namespace ui

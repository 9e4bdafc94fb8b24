/*
 * Turns one received command into the datagrams a camera would send back. AnswersTo first filters
 * the command, then walks the plan; for each entry BuildAnswer makes the correct acknowledge and
 * damages it as the entry asks. Starting from the correct bytes keeps each header fault to the one
 * field it changes. Nothing is kept between calls, and delays are only passed on for the caller to
 * observe.
 */
#include "tests/doubles/device_answers.h"

#include "gvcp/wire.h"
#include "tests/doubles/device_layout.h"

#include <algorithm>

namespace doubles {
namespace {

using namespace layout;

// The datagram must already hold the whole header, since the fields are written in place.
void WriteAckHeader(Bytes& datagram, std::uint16_t status, std::uint16_t answerCode,
                    std::uint16_t length, std::uint16_t ackId) {
    gvcp::WriteU16(datagram, 0, status);
    gvcp::WriteU16(datagram, 2, answerCode);
    gvcp::WriteU16(datagram, 4, length);
    gvcp::WriteU16(datagram, kAckIdOffset, ackId);
}

// Longer text is cut at the field's size and shorter text leaves the rest as it was, zero in a new
// acknowledge. Text that fills the field has no closing zero.
void WriteText(Bytes& datagram, std::size_t offset, std::size_t size, const std::string& text) {
    std::copy_n(text.begin(), std::min(text.size(), size),
                datagram.begin() + static_cast<std::ptrdiff_t>(offset));
}

Bytes ForceIpAck(std::uint16_t requestId, std::uint16_t status) {
    Bytes datagram(kHeaderSize, 0);
    WriteAckHeader(datagram, status, kForceIpAckCode, 0, requestId);
    return datagram;
}

// Takes any code but discovery for a static-address command, which holds because AnswersTo lets no
// other through.
Bytes Correct(std::uint16_t commandCode, std::uint16_t requestId, const DeviceIdentity& identity) {
    return commandCode == kDiscoveryCommandCode ? DiscoveryAck(requestId, identity)
                                                : ForceIpAck(requestId, 0);
}

Bytes BuildAnswer(std::uint16_t commandCode, std::uint16_t requestId,
                  const DeviceIdentity& identity, const PlannedAnswer& planned) {
    Bytes datagram = Correct(commandCode, requestId, identity);
    switch (planned.kind) {
        case AnswerKind::Good:
            break;
        case AnswerKind::WrongAckId:
            // The sum is an int, so the cast brings 0xFFFF + 1 back to 0.
            gvcp::WriteU16(datagram, kAckIdOffset, static_cast<std::uint16_t>(requestId + 1));
            break;
        case AnswerKind::WrongAnswerCode:
            gvcp::WriteU16(datagram, 2,
                           commandCode == kDiscoveryCommandCode ? kForceIpAckCode
                                                                : kDiscoveryAckCode);
            break;
        case AnswerKind::ErrorStatus:
            gvcp::WriteU16(datagram, 0, planned.errorStatus);
            break;
        case AnswerKind::HeaderOnly:
            // The length field keeps its value, so a discovery acknowledge still announces 248
            // bytes that do not follow. A static-address acknowledge is only a header and stays
            // unchanged.
            datagram.resize(kHeaderSize);
            break;
        case AnswerKind::Junk:
            datagram = Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'c', 'k', '!', 0x7F};
            break;
        case AnswerKind::Empty:
            datagram.clear();
            break;
        case AnswerKind::OverLong:
            // Only the added bytes are 0xA5; the length field still gives the correct payload
            // length.
            datagram.resize(kOverLongSize, 0xA5);
            break;
    }
    return datagram;
}

}  // namespace

Bytes DiscoveryAck(std::uint16_t requestId, const DeviceIdentity& identity) {
    Bytes datagram(kHeaderSize + kDiscoveryPayloadLength, 0);
    WriteAckHeader(datagram, 0, kDiscoveryAckCode, kDiscoveryPayloadLength, requestId);
    gvcp::WriteU16(datagram, 8, 1);   // GigE Vision version, major
    gvcp::WriteU16(datagram, 10, 2);  // GigE Vision version, minor
    // Offsets here count from the start of the datagram, header included: the MAC fills bytes 18
    // to 23, and the last text field ends at 240 + 16 = 256, which is 8 + 248.
    std::copy(identity.mac.begin(), identity.mac.end(), datagram.begin() + 18);
    gvcp::WriteU32(datagram, 24, identity.ipConfigOptions);
    gvcp::WriteU32(datagram, 28, identity.ipConfigCurrent);
    gvcp::WriteU32(datagram, 44, identity.ip);
    gvcp::WriteU32(datagram, 60, identity.mask);
    gvcp::WriteU32(datagram, 76, identity.gateway);
    WriteText(datagram, 80, 32, identity.manufacturer);
    WriteText(datagram, 112, 32, identity.model);
    WriteText(datagram, 144, 32, identity.deviceVersion);
    WriteText(datagram, 176, 48, identity.manufacturerInfo);
    WriteText(datagram, 224, 16, identity.serialNumber);
    WriteText(datagram, 240, 16, identity.userDefinedName);
    return datagram;
}

std::vector<Answer> AnswersTo(std::span<const std::uint8_t> command,
                              const DeviceIdentity& identity,
                              const std::vector<PlannedAnswer>& plan) {
    // The size test guards the reads of the key, the code and the request id, so an empty datagram
    // ends here.
    if (command.size() < kHeaderSize || command[0] != kCommandKey) {
        return {};
    }
    const std::uint16_t commandCode = gvcp::ReadU16(command, kCommandCodeOffset);
    const std::uint16_t requestId = gvcp::ReadU16(command, kRequestIdOffset);
    if (commandCode == kForceIpCommandCode) {
        if (command.size() < kForceIpCommandSize ||
            !std::equal(identity.mac.begin(), identity.mac.end(),
                        command.begin() + kForceIpMacOffset)) {
            return {};
        }
    } else if (commandCode != kDiscoveryCommandCode) {
        return {};
    }

    std::vector<Answer> answers;
    for (const PlannedAnswer& planned : plan) {
        // The plan's identity changes only what the answer shows; the MAC test above used the
        // device's own.
        const DeviceIdentity& shown = planned.identity ? *planned.identity : identity;
        answers.push_back(Answer{BuildAnswer(commandCode, requestId, shown, planned),
                                 planned.delay, planned.fromOtherAddress});
    }
    return answers;
}

}  // namespace doubles

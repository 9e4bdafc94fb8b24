/*
 * Checks a received datagram's length, answer code, id, status and sender against the command just
 * sent.
 */
#include "gvcp/reply_rule.h"

#include "gvcp/wire.h"

namespace gvcp {

bool IsAcceptableReply(std::span<const std::uint8_t> datagram, platform::Ipv4Value sender,
                       const SentCommand& sent, const ReplyRule& rule) {
    // The header size holds whatever the rule asks, since the reads below reach byte 7.
    if (datagram.size() < kAckHeaderSize || datagram.size() < rule.minimumLength) {
        return false;
    }
    if (ReadCode(datagram, kAckAnswerOffset) != rule.answerCode ||
        ReadU16(datagram, kAckIdOffset) != sent.requestId) {
        return false;
    }
    if (rule.requireSuccessStatus && ReadU16(datagram, kAckStatusOffset) != kStatusSuccess) {
        return false;
    }
    // Without a unicast target, any sender may answer.
    return !sent.unicastTarget.has_value() || sender == *sent.unicastTarget;
}

}  // namespace gvcp

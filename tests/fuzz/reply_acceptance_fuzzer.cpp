// Any datagram from any sender, for either command sent either way: it is taken as the reply
// exactly when the acknowledge rules say so, and an accepted discovery acknowledge is read at its
// fixed offsets.
#include "gvcp/discovery.h"
#include "gvcp/reply_rule.h"
#include "gvcp/static_address.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/property.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using fuzz::Require;
using fuzz::TakeU16;

// The rules as the protocol states them, written apart from the client's constants.
struct AckRule {
    std::uint16_t answerCode;
    bool successOnly;
    std::size_t minimumLength;
};
constexpr AckRule kDiscoveryAckRule{0x0003, true, 144};  // the model name ends at byte 144
constexpr AckRule kStaticAddressAckRule{0x0005, false, 8};
constexpr std::size_t kReplyBufferBytes = 256;

bool RulesAccept(std::span<const std::uint8_t> datagram, fuzz::Ipv4 sender,
                 const fuzz::AcceptanceInput& input, const AckRule& rule) {
    if (datagram.size() < 8 || datagram.size() < rule.minimumLength) {
        return false;
    }
    return TakeU16(datagram, 2) == rule.answerCode &&
           TakeU16(datagram, 6) == input.requestId &&
           (!rule.successOnly || TakeU16(datagram, 0) == 0) &&
           (!input.unicast || sender == input.target);
}

bool SameBytes(std::span<const std::uint8_t> read, std::span<const std::uint8_t> wire) {
    return std::equal(read.begin(), read.end(), wire.begin(), wire.end());
}

void CheckDiscoveryFields(std::span<const std::uint8_t> received) {
    // As discovery prepares it: zeroed, then the accepted datagram from its first byte on.
    gvcp::ReplyBuffer reply{};
    std::copy(received.begin(), received.end(), reply.begin());
    const auto ack = gvcp::ParseDiscoveryAck(reply);
    Require(ack.has_value(), "an accepted acknowledge is read");

    Require(SameBytes(ack->mac.bytes(), received.subspan(18, 6)), "MAC is bytes 18..23");
    Require(ack->ip == fuzz::TakeU32(received, 44), "IP address is bytes 44..47");
    Require(ack->mask == fuzz::TakeU32(received, 60), "mask is bytes 60..63");
    Require(ack->gateway == fuzz::TakeU32(received, 76), "gateway is bytes 76..79");
    for (const std::string* name : {&ack->manufacturer, &ack->model}) {
        Require(name->size() <= 32, "a name is at most 32 characters");
        Require(name->find('\0') == std::string::npos, "a name holds no zero byte");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::ReadAcceptanceInput(std::span<const std::uint8_t>(data, size));
    if (!input) {
        return 0;
    }
    const fuzz::Ipv4 sender = input->fromTarget ? input->target : input->otherSender;
    gvcp::SentCommand sent;
    sent.requestId = input->requestId;
    if (input->unicast) {
        sent.unicastTarget = input->target;
    }
    const gvcp::ReplyRule& rule =
        input->staticAddress ? gvcp::kStaticAddressReplyRule : gvcp::kDiscoveryReplyRule;
    const AckRule& expected = input->staticAddress ? kStaticAddressAckRule : kDiscoveryAckRule;

    // What one receive leaves of the datagram, and the datagram whole.
    const auto received = input->datagram.first(std::min(input->datagram.size(), kReplyBufferBytes));
    const bool accepted = gvcp::IsAcceptableReply(received, sender, sent, rule);
    Require(accepted == RulesAccept(received, sender, *input, expected),
            "a received datagram is accepted exactly when the rules accept it");
    Require(gvcp::IsAcceptableReply(input->datagram, sender, sent, rule) ==
                RulesAccept(input->datagram, sender, *input, expected),
            "a whole datagram is accepted exactly when the rules accept it");

    if (accepted && !input->staticAddress) {
        CheckDiscoveryFields(received);
    }
    return 0;
}

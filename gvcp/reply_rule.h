// Which datagram counts as the acknowledge of the command just sent.
#pragma once

#include "gvcp/wire.h"
#include "platform/net/ipv4.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace gvcp {

// What the caller of the reply wait asks of an acknowledge beyond matching its command.
struct ReplyRule {
    MessageCode answerCode{};
    bool requireSuccessStatus = false;
    std::size_t minimumLength = 8;  // never below the acknowledge header
};

// What the channel knows of the command the wait belongs to.
struct SentCommand {
    std::uint16_t requestId = 0;
    std::optional<platform::Ipv4Value> unicastTarget;  // set for a unicast send
};

// Pure: true when `datagram` (as received, possibly cut to the reply buffer) from `sender`
// is the acknowledge of `sent` under `rule`. Empty and short datagrams are refused.
bool IsAcceptableReply(std::span<const std::uint8_t> datagram, platform::Ipv4Value sender,
                       const SentCommand& sent, const ReplyRule& rule);

}  // namespace gvcp

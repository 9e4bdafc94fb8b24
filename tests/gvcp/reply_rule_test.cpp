// Which datagram the reply wait takes as the acknowledge of its command.
#include "gvcp/discovery.h"
#include "gvcp/reply_rule.h"
#include "gvcp/static_address.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gvcp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The id is neither zero nor next to zero, so 0, kSentId + 1 and kSentId - 1 in the rows below are
// all different wrong ids.
constexpr std::uint16_t kSentId = 0x0102;
constexpr platform::Ipv4Value kCamera = 0x7F000001;
constexpr platform::Ipv4Value kOtherHost = 0x7F000002;

// Builds an acknowledge of exactly size bytes, zero after the header. The length argument only
// fills the header field and never changes the size, so a row can let the two disagree, such as
// 144 bytes whose field says 248.
Bytes Ack(std::uint16_t status, MessageCode answer, std::uint16_t length, std::uint16_t ackId,
          std::size_t size) {
    Bytes datagram(size, 0x00);
    // The four header fields need the whole header in the buffer; a smaller size gives plain zero
    // bytes instead of a write past the end.
    if (size >= kAckHeaderSize) {
        WriteU16(datagram, kAckStatusOffset, status);
        WriteCode(datagram, kAckAnswerOffset, answer);
        WriteU16(datagram, kAckLengthOffset, length);
        WriteU16(datagram, kAckIdOffset, ackId);
    }
    return datagram;
}

// 256 bytes are the 8 of the header and the 248 that the length field announces.
Bytes GoodDiscoveryAck() { return Ack(0, MessageCode::DiscoveryAck, 248, kSentId, 256); }
Bytes GoodStaticAck() { return Ack(0, MessageCode::StaticAddressAck, 0, kSentId, 8); }

struct RuleCase {
    const char* name;
    Bytes datagram;
    platform::Ipv4Value sender;
    // Decides whether the sender matters. When false, unicastTarget stays unset and an answer from
    // kOtherHost can pass; when true, only kCamera may answer.
    bool unicast;
    ReplyRule rule;
    bool accepted;
    // GoogleTest finds this by argument lookup and prints the row's name in a failure.
    friend void PrintTo(const RuleCase& row, std::ostream* out) { *out << row.name; }
};

class ReplyRuleTable : public testing::TestWithParam<RuleCase> {};

TEST_P(ReplyRuleTable, AcceptsOnlyTheAcknowledgeOfTheCommand) {
    const RuleCase& row = GetParam();
    SentCommand sent;
    sent.requestId = kSentId;
    if (row.unicast) {
        sent.unicastTarget = kCamera;
    }
    EXPECT_EQ(IsAcceptableReply(row.datagram, row.sender, sent, row.rule), row.accepted);
}

// Takes a copy and keeps its first bytes. Cut to 7, a good acknowledge lacks just the last byte of
// its header.
Bytes Cut(Bytes datagram, std::size_t size) {
    datagram.resize(size);
    return datagram;
}

// The filler is not zero, so the added bytes differ from those Ack leaves, while the length field
// keeps its old value.
Bytes Grown(Bytes datagram, std::size_t size) {
    datagram.resize(size, 0xAB);
    return datagram;
}

// For discovery the size received counts, not the length field: 144 bytes pass and 143 fail, both
// announcing 248, and 256 bytes pass with a field of 0. A nonzero status is refused here. Row
// names become test names, so they must be unique within a suite and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Discovery, ReplyRuleTable,
    testing::Values(
        RuleCase{"FullAck", GoodDiscoveryAck(), kOtherHost, false, kDiscoveryReplyRule, true},
        RuleCase{"AckCutToTheLastFieldRead", Ack(0, MessageCode::DiscoveryAck, 248, kSentId, 144), kCamera, false, kDiscoveryReplyRule, true},
        RuleCase{"AckOneByteShort", Ack(0, MessageCode::DiscoveryAck, 248, kSentId, 143), kCamera, false, kDiscoveryReplyRule, false},
        RuleCase{"HeaderOnly", Ack(0, MessageCode::DiscoveryAck, 0, kSentId, 8), kCamera, false, kDiscoveryReplyRule, false},
        RuleCase{"LengthFieldIsNotJudged", Ack(0, MessageCode::DiscoveryAck, 0, kSentId, 256), kCamera, false, kDiscoveryReplyRule, true},
        RuleCase{"Empty", Bytes{}, kCamera, false, kDiscoveryReplyRule, false},
        RuleCase{"SevenBytes", Cut(GoodDiscoveryAck(), 7), kCamera, false, kDiscoveryReplyRule, false},
        RuleCase{"ErrorStatus", Ack(0x8006, MessageCode::DiscoveryAck, 248, kSentId, 256), kCamera, false, kDiscoveryReplyRule, false},
        RuleCase{"OtherAckId", Ack(0, MessageCode::DiscoveryAck, 248, kSentId + 1, 256), kCamera, false, kDiscoveryReplyRule, false},
        RuleCase{"ZeroAckId", Ack(0, MessageCode::DiscoveryAck, 248, 0, 256), kCamera, false, kDiscoveryReplyRule, false},
        RuleCase{"StaticAddressAnswerCode", Ack(0, MessageCode::StaticAddressAck, 248, kSentId, 256), kCamera, false, kDiscoveryReplyRule, false},
        RuleCase{"CommandEchoedBack", Ack(0x4211, MessageCode::DiscoveryCommand, 0, kSentId, 8), kCamera, false, kDiscoveryReplyRule, false},
        RuleCase{"UnicastFromTheTarget", GoodDiscoveryAck(), kCamera, true, kDiscoveryReplyRule, true},
        RuleCase{"UnicastFromAnotherHost", GoodDiscoveryAck(), kOtherHost, true, kDiscoveryReplyRule, false}),
    [](const testing::TestParamInfo<RuleCase>& testCase) { return std::string(testCase.param.name); });

// Here a bare header is enough and an error status still counts as the answer, unlike in
// discovery. Junk has nine bytes, enough for a header, so its content and not its size must get it
// refused.
INSTANTIATE_TEST_SUITE_P(
    StaticAddress, ReplyRuleTable,
    testing::Values(
        RuleCase{"HeaderOnlyAck", GoodStaticAck(), kOtherHost, false, kStaticAddressReplyRule, true},
        RuleCase{"ErrorStatusIsStillTheAck", Ack(0x8006, MessageCode::StaticAddressAck, 0, kSentId, 8), kCamera, false, kStaticAddressReplyRule, true},
        RuleCase{"LongerAck", Grown(GoodStaticAck(), 256), kCamera, false, kStaticAddressReplyRule, true},
        RuleCase{"SevenBytes", Cut(GoodStaticAck(), 7), kCamera, false, kStaticAddressReplyRule, false},
        RuleCase{"Empty", Bytes{}, kCamera, false, kStaticAddressReplyRule, false},
        RuleCase{"OtherAckId", Ack(0, MessageCode::StaticAddressAck, 0, kSentId - 1, 8), kCamera, false, kStaticAddressReplyRule, false},
        RuleCase{"DiscoveryAnswerCode", Ack(0, MessageCode::DiscoveryAck, 248, kSentId, 256), kCamera, false, kStaticAddressReplyRule, false},
        RuleCase{"Junk", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'c', 'a', 'm'}, kCamera, false, kStaticAddressReplyRule, false}),
    [](const testing::TestParamInfo<RuleCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace gvcp

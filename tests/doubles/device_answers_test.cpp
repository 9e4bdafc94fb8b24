// The device double answers as a camera would, and its faults are the ones asked for.
#include "tests/doubles/device_answers.h"

#include "gvcp/discovery.h"
#include "gvcp/static_address.h"
#include "ui/discovery_report.h"
#include "ui/set_operation.h"

#include <gtest/gtest.h>

#include <variant>

namespace doubles {
namespace {

// Key 0x42, command code 0x0002, length 0 and request id 0x1234, the id the expected headers below
// repeat.
const Bytes kDiscovery{0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0x12, 0x34};

// Builds the command with the client's own code, so the double is tested against what the client
// really sends. If the builder refuses the input, std::get throws and the test fails.
Bytes StaticAddressFor(std::string_view macText) {
    const auto built = ui::BuildSetCommand(0x0042, macText, 0xC0A8000A, 0xFFFFFF00);
    const auto& command = std::get<gvcp::StaticAddressCommand>(built);
    return Bytes(command.begin(), command.end());
}

TEST(DeviceAnswers, DiscoveryAckCarriesTheIdentityAtTheFixedOffsets) {
    const DeviceIdentity identity;
    const auto answers = AnswersTo(kDiscovery, identity, {PlannedAnswer{}});
    ASSERT_EQ(answers.size(), 1u);
    const Bytes& ack = answers[0].datagram;
    ASSERT_EQ(ack.size(), 256u);
    // The answer code is 0x0003, the length 0xF8 is the 248 bytes after the header, and the id is
    // the command's.
    EXPECT_EQ(Bytes(ack.begin(), ack.begin() + 8),
              (Bytes{0x00, 0x00, 0x00, 0x03, 0x00, 0xF8, 0x12, 0x34}));

    // Passes the bytes through the client's parser and report, so an offset on which double and
    // client disagree shows up as a wrong line.
    gvcp::ReplyBuffer reply{};
    std::copy(ack.begin(), ack.end(), reply.begin());
    EXPECT_EQ(ui::FormatDiscoveryReport(*gvcp::ParseDiscoveryAck(reply)),
              "Kestrel Optics\r\nKX-200\r\n"
              "MAC Address    : 001A2B3C4D5E\r\n"
              "IP Address     : 192.168.0.10\r\n"
              "NetMask        : 255.255.255.0\r\n"
              "DefaultGateway : 192.168.0.1\r\n");
}

TEST(DeviceAnswers, StaticAddressIsAnsweredOnlyForTheDevicesMac) {
    const DeviceIdentity identity;
    const auto mine = AnswersTo(StaticAddressFor("001A2B3C4D5E"), identity, {PlannedAnswer{}});
    ASSERT_EQ(mine.size(), 1u);
    // A bare header: status 0, answer code 0x0005, no payload, and the request id 0x0042 from
    // StaticAddressFor.
    EXPECT_EQ(mine[0].datagram, (Bytes{0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x42}));
    // One last digit differs in the MAC, and the device keeps silent rather than answer with an
    // error.
    EXPECT_TRUE(AnswersTo(StaticAddressFor("001A2B3C4D5F"), identity, {PlannedAnswer{}}).empty());
}

TEST(DeviceAnswers, IgnoresWhatIsNoCommand) {
    const DeviceIdentity identity;
    // In turn: nothing at all, a command cut before its request id, a whole header with an
    // unanswered code, and an acknowledge, whose first byte is not the command key.
    EXPECT_TRUE(AnswersTo(Bytes{}, identity, {PlannedAnswer{}}).empty());
    EXPECT_TRUE(AnswersTo(Bytes{0x42, 0x11, 0x00, 0x02}, identity, {PlannedAnswer{}}).empty());
    EXPECT_TRUE(AnswersTo(Bytes{0x42, 0x11, 0x00, 0x06, 0, 0, 0, 1}, identity, {PlannedAnswer{}}).empty());
    EXPECT_TRUE(AnswersTo(Bytes{0x00, 0x00, 0x00, 0x03, 0, 0xF8, 0, 1}, identity, {PlannedAnswer{}}).empty());
}

TEST(DeviceAnswers, EachFaultChangesOnlyWhatItNames) {
    struct Row {
        const char* name;
        AnswerKind kind;
        std::size_t size;
        Bytes header;  // empty when the datagram has no acknowledge header
    };
    // Each header differs from the Good row in at most one field: the id is 0x1234 + 1, the code
    // is that of the other acknowledge, or the status is the default 0x8006. HeaderOnly and
    // OverLong keep the length 0xF8, so only the datagram's size gives them away.
    const Row rows[] = {
        {"Good", AnswerKind::Good, 256, {0x00, 0x00, 0x00, 0x03, 0x00, 0xF8, 0x12, 0x34}},
        {"WrongAckId", AnswerKind::WrongAckId, 256, {0x00, 0x00, 0x00, 0x03, 0x00, 0xF8, 0x12, 0x35}},
        {"WrongAnswerCode", AnswerKind::WrongAnswerCode, 256, {0x00, 0x00, 0x00, 0x05, 0x00, 0xF8, 0x12, 0x34}},
        {"ErrorStatus", AnswerKind::ErrorStatus, 256, {0x80, 0x06, 0x00, 0x03, 0x00, 0xF8, 0x12, 0x34}},
        {"HeaderOnly", AnswerKind::HeaderOnly, 8, {0x00, 0x00, 0x00, 0x03, 0x00, 0xF8, 0x12, 0x34}},
        {"OverLong", AnswerKind::OverLong, kOverLongSize, {0x00, 0x00, 0x00, 0x03, 0x00, 0xF8, 0x12, 0x34}},
        {"Empty", AnswerKind::Empty, 0, {}},
    };
    for (const Row& row : rows) {
        const auto answers = AnswersTo(kDiscovery, DeviceIdentity{}, {PlannedAnswer(row.kind)});
        // Stops the test here, since answers[0] below needs an element.
        ASSERT_EQ(answers.size(), 1u) << row.name;
        const Bytes& datagram = answers[0].datagram;
        EXPECT_EQ(datagram.size(), row.size) << row.name;
        // The Empty row has no eight bytes to compare, and begin() + 8 would lie past its end.
        if (!row.header.empty()) {
            EXPECT_EQ(Bytes(datagram.begin(), datagram.begin() + 8), row.header) << row.name;
        }
    }
}

TEST(DeviceAnswers, SeveralPlannedAnswersComeInOrderWithTheirOwnIdentity) {
    DeviceIdentity second;
    second.model = "Second";
    // Two entries for one command, as if two devices had replied. Comparing whole datagrams with
    // DiscoveryAck shows that the second identity does not leak into the first answer.
    const auto answers = AnswersTo(
        kDiscovery, DeviceIdentity{},
        {PlannedAnswer{},
         PlannedAnswer(AnswerKind::Good, std::chrono::milliseconds{5}).FromOtherAddress().Showing(second)});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].datagram, DiscoveryAck(0x1234, DeviceIdentity{}));
    EXPECT_EQ(answers[1].datagram, DiscoveryAck(0x1234, second));
    EXPECT_TRUE(answers[1].fromOtherAddress);
    EXPECT_EQ(answers[1].delay, std::chrono::milliseconds{5});
}

}  // namespace
}  // namespace doubles

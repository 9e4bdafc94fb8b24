// Register and memory commands byte by byte, and their acknowledges read from real, truncated
// and contradictory bytes.
#include "gvcp/register_access.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace gvcp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks how register and memory commands are framed and how their acknowledges are read, without
// a socket. The Frame functions return an optional request: the rows hold either one built from
// good arguments, next to its expected bytes, or one that must be empty because an argument breaks
// a rule. The parse functions give a value only if the acknowledge holds all of it, both by its
// length field and by its real size.
struct FrameCase {
    const char* name;
    std::optional<RegisterRequest> request;
    Bytes expected;
    std::uint16_t ackCode;
};

class RegisterCommandBytes : public testing::TestWithParam<FrameCase> {};

TEST_P(RegisterCommandBytes, AreFramedWholeWithTheAcknowledgeRequiredFlag) {
    const FrameCase& row = GetParam();
    // A refused row would hold no request, and the reads below would then be undefined.
    ASSERT_TRUE(row.request.has_value());
    EXPECT_EQ(row.request->datagram, row.expected);
    // The acknowledge's code is the command's plus one: 0x0080 is answered by 0x0081.
    EXPECT_EQ(static_cast<std::uint16_t>(row.request->ackCode), row.ackCode);
    EXPECT_EQ(row.request->requestId, 0x1234);
}

// The two zeros pad the name to eight bytes, because a memory write takes only multiples of four.
const Bytes kName{'L', 'i', 'n', 'e', '-', '3', 0, 0};

// Bytes 4 and 5 give the payload length: 4 for an address alone, 8 for an address with a value or
// a count, and 0x0C, or 12, for an address with the eight bytes of kName.
INSTANTIATE_TEST_SUITE_P(
    Rows, RegisterCommandBytes,
    testing::Values(
        FrameCase{"ReadRegister", FrameReadRegister(0x1234, 0x0A00),
                  {0x42, 0x01, 0x00, 0x80, 0x00, 0x04, 0x12, 0x34, 0x00, 0x00, 0x0A, 0x00},
                  0x0081},
        FrameCase{"WriteRegister", FrameWriteRegister(0x1234, 0x064C, 0xC6336414),
                  {0x42, 0x01, 0x00, 0x82, 0x00, 0x08, 0x12, 0x34, 0x00, 0x00, 0x06, 0x4C, 0xC6,
                   0x33, 0x64, 0x14},
                  0x0083},
        FrameCase{"ReadMemory", FrameReadMemory(0x1234, 0x00E8, 16),
                  {0x42, 0x01, 0x00, 0x84, 0x00, 0x08, 0x12, 0x34, 0x00, 0x00, 0x00, 0xE8, 0x00,
                   0x00, 0x00, 0x10},
                  0x0085},
        FrameCase{"WriteMemory", FrameWriteMemory(0x1234, 0x00E8, kName),
                  {0x42, 0x01, 0x00, 0x86, 0x00, 0x0C, 0x12, 0x34, 0x00, 0x00, 0x00, 0xE8, 'L',
                   'i', 'n', 'e', '-', '3', 0, 0},
                  0x0087}),
    testsupport::CaseName{});

// Holds the result of a framing call with one bad argument; the row's name tells which.
struct RefusedFrameCase {
    const char* name;
    std::optional<RegisterRequest> request;
};

class RefusedRegisterCommand : public testing::TestWithParam<RefusedFrameCase> {};

TEST_P(RefusedRegisterCommand, IsNotFramed) { EXPECT_FALSE(GetParam().request.has_value()); }

const Bytes kThreeBytes{1, 2, 3};
// Adding 4 keeps the length a multiple of four, so the size alone is the reason for the refusal.
const Bytes kTooLong(kMostMemoryBytes + 4, 0);
const Bytes kLongest(kMostMemoryBytes, 0);

// Each row breaks one rule and keeps the others. 0x0A02, 0x0011 and 0x00E9 are addresses that four
// does not divide, 6 and 3 are such lengths, and an empty read or write is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedRegisterCommand,
    testing::Values(RefusedFrameCase{"ReadUnalignedRegister", FrameReadRegister(1, 0x0A02)},
                    RefusedFrameCase{"WriteUnalignedRegister", FrameWriteRegister(1, 0x0011, 0)},
                    RefusedFrameCase{"ReadNoMemory", FrameReadMemory(1, 0x00E8, 0)},
                    RefusedFrameCase{"ReadUnalignedCount", FrameReadMemory(1, 0x00E8, 6)},
                    RefusedFrameCase{"ReadTooMuchMemory", FrameReadMemory(1, 0x00E8, kMostMemoryBytes + 4)},
                    RefusedFrameCase{"ReadMemoryUnaligned", FrameReadMemory(1, 0x00E9, 16)},
                    RefusedFrameCase{"WriteNoMemory", FrameWriteMemory(1, 0x00E8, {})},
                    RefusedFrameCase{"WriteUnalignedLength", FrameWriteMemory(1, 0x00E8, kThreeBytes)},
                    RefusedFrameCase{"WriteTooMuchMemory", FrameWriteMemory(1, 0x00E8, kTooLong)}),
    testsupport::CaseName{});

TEST(RegisterCommandBytes, TheLongestMemoryCommandsAreFramed) {
    // The limit itself is allowed; the refused rows start four bytes above it.
    EXPECT_TRUE(FrameReadMemory(1, 0, kMostMemoryBytes).has_value());
    const auto write = FrameWriteMemory(1, 0, kLongest);
    ASSERT_TRUE(write.has_value());
    // Twelve is the eight-byte header plus the four-byte address in front of the data.
    EXPECT_EQ(write->datagram.size(), 12 + kMostMemoryBytes);
}

TEST(AckHeader, IsReadFromTheFirstEightBytesOnly) {
    // Seven bytes are one short of a header, and a partial header gives no result.
    EXPECT_FALSE(ParseAckHeader(Bytes{0x80, 0x06, 0x00, 0x83, 0x00, 0x00, 0x12}).has_value());
    // The length field says 4 although no payload follows. The header is read all the same;
    // comparing that length with the real size is left to the parsers of the payload.
    const auto header = ParseAckHeader(Bytes{0x80, 0x06, 0x00, 0x83, 0x00, 0x04, 0x12, 0x34});
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->status, Status::AccessDenied);
    EXPECT_EQ(header->answerCode, MessageCode{0x0083});
    EXPECT_EQ(header->length, 4);
    EXPECT_EQ(header->ackId, 0x1234);
}

struct ValueCase {
    const char* name;
    Bytes ack;
    std::optional<std::uint32_t> value;
};

class ReadRegisterAck : public testing::TestWithParam<ValueCase> {};

TEST_P(ReadRegisterAck, GivesTheValueOnlyWhenTheAcknowledgeHoldsIt) {
    // Comparing the optionals covers both outcomes, as an empty one equals only nullopt.
    EXPECT_EQ(ParseReadRegisterValue(GetParam().ack), GetParam().value);
}

// LengthFieldTooShort has all four value bytes but announces 2, CutShort announces 4 and has 3,
// and LengthBeyondDatagram announces 8 and has 4. A disagreement of this kind gives no value,
// whereas bytes beyond the announced length do no harm.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadRegisterAck,
    testing::Values(
        ValueCase{"OneRegister", {0, 0, 0, 0x81, 0, 4, 0, 7, 0xC6, 0x33, 0x64, 0x14}, 0xC6336414},
        ValueCase{"TrailingBytesIgnored", {0, 0, 0, 0x81, 0, 4, 0, 7, 0, 0, 0, 2, 0xEE, 0xEE}, 2},
        ValueCase{"HeaderOnly", {0, 0, 0, 0x81, 0, 0, 0, 7}, std::nullopt},
        ValueCase{"LengthFieldTooShort", {0, 0, 0, 0x81, 0, 2, 0, 7, 0, 0, 0, 2}, std::nullopt},
        ValueCase{"CutShort", {0, 0, 0, 0x81, 0, 4, 0, 7, 0, 0, 0}, std::nullopt},
        ValueCase{"LengthBeyondDatagram", {0, 0, 0, 0x81, 0, 8, 0, 7, 0, 0, 0, 2}, std::nullopt},
        ValueCase{"Empty", {}, std::nullopt}),
    testsupport::CaseName{});

// The data is expected without the address that precedes it in the acknowledge.
struct MemoryCase {
    const char* name;
    Bytes ack;
    std::optional<Bytes> data;
};

class ReadMemoryAck : public testing::TestWithParam<MemoryCase> {};

// Always asked for 8 bytes at 0x00E8.
TEST_P(ReadMemoryAck, GivesTheDataOnlyForTheAddressAskedAndWhole) {
    EXPECT_EQ(ParseReadMemoryData(GetParam().ack, 0x00E8, 8), GetParam().data);
}

// The length 12 counts four address bytes and eight data bytes. With a length of 8 only four data
// bytes would be covered, and CutShort really has only four; both give nothing rather than a
// shorter result.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadMemoryAck,
    testing::Values(
        MemoryCase{"Whole", {0, 0, 0, 0x85, 0, 12, 0, 9, 0, 0, 0, 0xE8, 'C', 'a', 'm', 0, 0, 0, 0, 0},
                   Bytes{'C', 'a', 'm', 0, 0, 0, 0, 0}},
        MemoryCase{"OtherAddress", {0, 0, 0, 0x85, 0, 12, 0, 9, 0, 0, 0, 0xD8, 'C', 'a', 'm', 0, 0, 0, 0, 0},
                   std::nullopt},
        MemoryCase{"LengthFieldShort", {0, 0, 0, 0x85, 0, 8, 0, 9, 0, 0, 0, 0xE8, 'C', 'a', 'm', 0, 0, 0, 0, 0},
                   std::nullopt},
        MemoryCase{"CutShort", {0, 0, 0, 0x85, 0, 12, 0, 9, 0, 0, 0, 0xE8, 'C', 'a', 'm', 0},
                   std::nullopt},
        MemoryCase{"AddressCutShort", {0, 0, 0, 0x85, 0, 2, 0, 9, 0, 0}, std::nullopt}),
    testsupport::CaseName{});

}  // namespace
}  // namespace gvcp

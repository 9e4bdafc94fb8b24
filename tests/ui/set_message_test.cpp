// The message the operator sees after a press of Set.
#include "ui/set_operation.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(SetOutcomeMessage, NamesEachOutcome) {
    struct Row {
        const char* name;
        SetOutcome outcome;
        const char* message;
    };
    using Kind = SetOutcome::Kind;
    // Each outcome lists kind, refusal and status. The status decides between success and refusal
    // once a camera has acknowledged: 0 is success, and the others appear as four upper-case hex
    // digits, so 0x00AB keeps its leading zeros. SentWithoutWait gives an empty message.
    const Row rows[] = {
        {"Success", {Kind::Acknowledged, {}, 0x0000}, "Success"},
        {"Refusal", {Kind::Acknowledged, {}, 0x8006}, "Camera refused the address (status 0x8006)"},
        {"RefusalHexDigitsUpperCase", {Kind::Acknowledged, {}, 0x00AB}, "Camera refused the address (status 0x00AB)"},
        {"NoAck", {Kind::NoAck, {}, 0}, "No ACK"},
        {"AddressZeroShowsNothing", {Kind::SentWithoutWait, {}, 0}, ""},
        {"WrongLength", {Kind::Refused, MacTextRefusal::WrongLength, 0}, "MAC address should be 12-byte length"},
        {"NotHexadecimal", {Kind::Refused, MacTextRefusal::NotHexadecimal, 0}, "MAC address should be 12 hexadecimal digits"},
        {"HostAddress", {Kind::HostAddress, {}, 0}, "IP address should not be the host's own address"},
    };
    for (const Row& row : rows) {
        // EXPECT lets the remaining rows run after a failure, and the name tells which row failed.
        EXPECT_EQ(SetOutcomeMessage(row.outcome), row.message) << row.name;
    }
}

}  // namespace
}  // namespace ui

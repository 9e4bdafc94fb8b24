// The report and MAC text the dialog makes of a discovery acknowledge.
#include "gvcp/discovery.h"
#include "ui/discovery_report.h"
#include "ui/scan_operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {
namespace {

using namespace gvcp;
using Octets = std::array<std::uint8_t, 4>;

// Checks the text made from a discovery acknowledge, and the choice between broadcast and unicast.
// AckWith writes chosen fields at their offsets into a zeroed reply, which the tests parse and
// then format, so parser and formatter are judged together. It copies names with no terminator and
// no length check, so a name longer than its field would run into the bytes behind it. Tests that
// need stray bytes patch the reply before parsing it.
ReplyBuffer AckWith(std::string_view manufacturer, std::string_view model, MacAddress::Bytes mac,
                    Octets ip, Octets mask, Octets gateway) {
    ReplyBuffer reply{};
    std::copy(mac.begin(), mac.end(), reply.begin() + kAckMacOffset);
    std::copy(ip.begin(), ip.end(), reply.begin() + kAckIpOffset);
    std::copy(mask.begin(), mask.end(), reply.begin() + kAckMaskOffset);
    std::copy(gateway.begin(), gateway.end(), reply.begin() + kAckGatewayOffset);
    std::copy(manufacturer.begin(), manufacturer.end(), reply.begin() + kAckManufacturerOffset);
    std::copy(model.begin(), model.end(), reply.begin() + kAckModelOffset);
    return reply;
}

TEST(DiscoveryReport, HasSixLinesWithAlignedLabelsAndCrLf) {
    const ReplyBuffer reply = AckWith("Kestrel Optics", "KX-200", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E},
                                      {192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1});
    const DiscoveryAck ack = *ParseDiscoveryAck(reply);

    EXPECT_EQ(FormatDiscoveryReport(ack),
              "Kestrel Optics\r\n"
              "KX-200\r\n"
              "MAC Address    : 001A2B3C4D5E\r\n"
              "IP Address     : 192.168.0.10\r\n"
              "NetMask        : 255.255.255.0\r\n"
              "DefaultGateway : 192.168.0.1\r\n");
    EXPECT_EQ(FormatMacText(ack.mac), "001A2B3C4D5E");
}

TEST(DiscoveryReport, WritesOctetsWithoutLeadingZerosAndMacDigitsPadded) {
    // Addresses and MACs pad differently: octet 7 prints as 7, while MAC byte 0x0C prints as 0C.
    // The two empty names still take a line each, so the labelled lines keep their places.
    const ReplyBuffer reply = AckWith("", "", {0x0A, 0x00, 0xFF, 0x01, 0xB0, 0x0C},
                                      {0, 7, 10, 100}, {0, 0, 0, 0}, {1, 2, 3, 4});
    const DiscoveryAck ack = *ParseDiscoveryAck(reply);
    EXPECT_EQ(FormatDiscoveryReport(ack),
              "\r\n"
              "\r\n"
              "MAC Address    : 0A00FF01B00C\r\n"
              "IP Address     : 0.7.10.100\r\n"
              "NetMask        : 0.0.0.0\r\n"
              "DefaultGateway : 1.2.3.4\r\n");
    EXPECT_EQ(FormatMacText(ack.mac), "0A00FF01B00C");
}

TEST(DiscoveryNames, AFieldWithoutZeroGivesAll32Bytes) {
    const std::string full(kAckNameSize, 'M');
    ReplyBuffer reply = AckWith(full, full, {}, {}, {}, {});
    // A parser that ran past the field would return 33 characters ending in X, and the model
    // comparison below would fail.
    reply[kAckModelOffset + kAckNameSize] = 'X';  // the byte after the field is not read

    const DiscoveryAck ack = *ParseDiscoveryAck(reply);
    EXPECT_EQ(ack.manufacturer, full);
    EXPECT_EQ(ack.model, full);
    // 34 characters are the 32 of the name plus CR and LF, so the line break must follow the last
    // byte directly.
    EXPECT_EQ(FormatDiscoveryReport(ack).substr(0, 34), full + "\r\n");
}

TEST(DiscoveryNames, AFieldStartingWithZeroGivesAnEmptyLine) {
    ReplyBuffer reply = AckWith("", "Model", {}, {}, {}, {});
    // Filling starts one byte in, so the field holds a zero followed by Z bytes. A parser that
    // skipped leading zeros or trimmed only the end would show them.
    std::fill_n(reply.begin() + kAckManufacturerOffset + 1, kAckNameSize - 1, std::uint8_t{'Z'});

    const DiscoveryAck ack = *ParseDiscoveryAck(reply);
    EXPECT_EQ(ack.manufacturer, "");
    // Nine characters: the empty line's CR LF, the five letters of Model and its own CR LF.
    EXPECT_EQ(FormatDiscoveryReport(ack).substr(0, 9), "\r\nModel\r\n");
}

TEST(DiscoveryNames, StopAtTheFirstZeroAndKeepBytesAbove0x7F) {
    // Latin-1 "Müller" then a zero and leftovers that must not show.
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the literal. Built from a plain char pointer, the view
    // would end at the embedded zero and the leftovers would never reach the reply.
    constexpr std::string_view manufacturer = "M\xFCller\0junk"sv;
    static_assert(manufacturer.size() == 11);
    ReplyBuffer reply = AckWith(manufacturer, "\x80\xA0\xFF", {}, {}, {}, {});
    // Six name bytes fill offsets 0 to 5 and the zero is at 6, so the leftovers begin at 7. This
    // proves that they are in the reply before the parser is asked to ignore them.
    ASSERT_EQ(reply[kAckManufacturerOffset + 7], 'j');

    const DiscoveryAck ack = *ParseDiscoveryAck(reply);
    EXPECT_EQ(ack.manufacturer, "M\xFCller");
    EXPECT_EQ(ack.model, "\x80\xA0\xFF");
    EXPECT_EQ(FormatDiscoveryReport(ack).substr(0, 13), "M\xFCller\r\n\x80\xA0\xFF\r\n");
}

TEST(DiscoveryDestination, IsUnicastOnlyWithTheFlagAndANonZeroTarget) {
    struct Row {
        const char* name;
        bool flag;
        platform::Ipv4Value target;
        bool broadcast;
    };
    // All four combinations of flag and target. A target of zero falls back to broadcast even with
    // the flag set, and a target without the flag is ignored.
    const Row rows[] = {
        {"FlagAndTarget", true, 0xC0A8000A, false},
        {"FlagAndZeroTarget", true, 0, true},
        {"TargetWithoutFlag", false, 0xC0A8000A, true},
        {"Neither", false, 0, true},
    };
    for (const Row& row : rows) {
        const Destination destination = ChooseDiscoveryDestination(row.flag, row.target);
        EXPECT_EQ(destination.broadcast, row.broadcast) << row.name;
        // The address is compared for unicast rows only; what a broadcast destination holds there
        // is left open.
        if (!row.broadcast) {
            EXPECT_EQ(destination.unicastAddress, row.target) << row.name;
        }
    }
}

}  // namespace
}  // namespace ui

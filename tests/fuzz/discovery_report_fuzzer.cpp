// Any accepted discovery acknowledge: the operator sees six CR LF lines with the fixed labels,
// the names as the camera sent them (control bytes as '?'), and a MAC text that Set turns back into the same six bytes.
#include "gvcp/discovery.h"
#include "gvcp/reply_rule.h"
#include "gvcp/static_address.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/property.h"
#include "ui/discovery_report.h"
#include "ui/set_operation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace {

using fuzz::Require;

constexpr std::size_t kReplyBufferBytes = 256;
constexpr std::size_t kLastFieldEnd = 144;

// Puts an eight-byte header in front of the payload, with the request id high byte first, so that
// payload byte 0 lands at offset 8 of the datagram.
std::vector<std::uint8_t> AcceptedAck(const fuzz::ReportInput& input) {
    std::vector<std::uint8_t> datagram{0x00, 0x00, 0x00, 0x03, 0x00, 0xF8,
                                       static_cast<std::uint8_t>(input.requestId >> 8),
                                       static_cast<std::uint8_t>(input.requestId)};
    datagram.insert(datagram.end(), input.payload.begin(), input.payload.end());
    // Zero-fills a short input and cuts a long one: an empty payload grows from 8 to 144 bytes,
    // while 300 payload bytes make 308 and are cut to 256. The lower bound reaches the end of the
    // model name, the upper one keeps the later copy within the reply buffer's size.
    datagram.resize(std::clamp(datagram.size(), kLastFieldEnd, kReplyBufferBytes), 0x00);
    return datagram;
}

// Splits at CR LF; whatever follows the last CR LF is the final element.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // Added even when empty: "a", CR LF, "b", CR LF gives "a", "b" and an empty element, which is
    // how the caller can tell that the last line was ended.
    lines.push_back(text.substr(start));
    return lines;
}

// Walks the 32 raw bytes at the offset beside the printed line. A field starting 41 0A 42 00 must
// print as "A?B": the line feed becomes '?', and the zero at index 3 must equal the line's length.
// Bytes after that zero are not looked at.
void CheckName(const std::string& line, const gvcp::ReplyBuffer& reply, std::size_t offset) {
    Require(line.size() <= 32, "a name line is at most 32 characters");
    Require(line.find('\0') == std::string::npos, "a name holds no zero byte");
    for (std::size_t i = 0; i < 32; ++i) {
        const std::uint8_t wire = reply[offset + i];
        if (wire == 0) {
            Require(line.size() == i, "a name ends at the first zero byte of its field");
            return;
        }
        const bool control = wire < 0x20 || wire == 0x7F;
        // The length test comes first, because the line may be shorter than the field. Bytes from
        // 0x80 up must come through unchanged.
        Require(i < line.size() && line[i] == (control ? '?' : static_cast<char>(wire)),
                "a name shows the bytes of its field, a control byte as '?'");
    }
    Require(line.size() == 32, "a field without a zero byte shows all 32 bytes");
}

std::string Dotted(const gvcp::ReplyBuffer& reply, std::size_t offset) {
    return std::to_string(reply[offset]) + "." + std::to_string(reply[offset + 1]) + "." +
           std::to_string(reply[offset + 2]) + "." + std::to_string(reply[offset + 3]);
}

// Lower-case digits give -1 too, so a MAC text in lower case does not pass.
int HexValue(char digit) {
    const std::string digits = "0123456789ABCDEF";
    const std::size_t at = digits.find(digit);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CheckMacText(const std::string& macText, const gvcp::ReplyBuffer& reply) {
    Require(macText.size() == 12, "the MAC text has twelve characters");
    for (std::size_t pair = 0; pair < 6; ++pair) {
        const int high = HexValue(macText[2 * pair]);
        const int low = HexValue(macText[2 * pair + 1]);
        Require(high >= 0 && low >= 0, "the MAC text is upper-case hexadecimal digits");
        // For example "5E" gives 5 * 16 + 14 = 94, which is byte 0x5E.
        Require(high * 16 + low == reply[18 + pair], "the MAC text spells bytes 18..23");
    }
}

}  // namespace

// Follows one acknowledge through acceptance, parsing, the report and the Set command. The
// expected values come from the raw reply bytes, not from the parsed fields, so a mistake in
// either the parser or the formatter shows up here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::ReadReportInput(std::span<const std::uint8_t>(data, size));
    if (!input) {
        return 0;
    }
    const std::vector<std::uint8_t> datagram = AcceptedAck(*input);
    gvcp::SentCommand sent;
    // The same id as in the datagram's header, so that the reply answers this command.
    sent.requestId = input->requestId;
    Require(gvcp::IsAcceptableReply(datagram, 0x7F000001, sent, gvcp::kDiscoveryReplyRule),
            "a successful discovery acknowledge of full length is accepted");

    // Zeroed first, so the bytes past a short datagram read as zero. The parser is given the whole
    // buffer, not the datagram's length.
    gvcp::ReplyBuffer reply{};
    std::copy(datagram.begin(), datagram.end(), reply.begin());
    const auto ack = gvcp::ParseDiscoveryAck(reply);
    Require(ack.has_value(), "the reply buffer holds a whole acknowledge");
    const std::string report = ui::FormatDiscoveryReport(*ack);
    const std::string macText = ui::FormatMacText(ack->mac);

    const std::vector<std::string> lines = CrLfLines(report);
    // Six line ends make seven elements, the last empty. This comes before the checks that index
    // the lines.
    Require(lines.size() == 7 && lines[6].empty(), "the report is six lines, each ending CR LF");
    for (const std::string& line : lines) {
        // A CR or LF in a camera's name must already have become '?', and a lone one would not
        // have been split off above.
        Require(line.find_first_of("\r\n") == std::string::npos, "no line break inside a line");
    }
    CheckName(lines[0], reply, 80);
    CheckName(lines[1], reply, 112);
    CheckMacText(macText, reply);
    Require(lines[2] == "MAC Address    : " + macText, "line 3 is the MAC label and the MAC text");
    Require(lines[3] == "IP Address     : " + Dotted(reply, 44), "line 4 is bytes 44..47");
    Require(lines[4] == "NetMask        : " + Dotted(reply, 60), "line 5 is bytes 60..63");
    Require(lines[5] == "DefaultGateway : " + Dotted(reply, 76), "line 6 is bytes 76..79");

    // Scan then Set addresses the camera just found.
    const auto built = ui::BuildSetCommand(1, macText, 0xC0A8000A, 0xFFFFFF00);
    // The request id, address and mask are fixed and only the MAC text varies with the input, so
    // the outcome here turns on that text.
    const auto* command = std::get_if<gvcp::StaticAddressCommand>(&built);
    Require(command != nullptr, "Set takes the MAC text that discovery wrote");
    // Bytes 10..15 of the command must equal bytes 18..23 of the reply, which closes the round
    // trip from wire to text and back.
    Require(std::equal(command->begin() + 10, command->begin() + 16, reply.begin() + 18),
            "Set sends the MAC bytes that discovery read");
    return 0;
}

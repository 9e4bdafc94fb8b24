// Writes the seed corpus of every fuzz target: real acknowledges from the device double's answer
// logic, and the edge cases around them. Run once with the corpus folder as its argument; the
// files it writes are kept in the repository.
#include "gvcp/register_access.h"
#include "tests/doubles/device_answers.h"
#include "tests/doubles/register_map.h"
#include "tests/fuzz/fuzz_input.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using doubles::AnswerKind;
using doubles::PlannedAnswer;
using fuzz::Bytes;

// Builds sample inputs in memory and saves each one as a file, in one subfolder per fuzz target.
// Most packet seeds start as an answer of the device double, which is then cut, padded or stripped
// of its header and handed to a fuzz::Write...Input helper that adds the other fields the target
// reads. Text and range seeds are put together here byte by byte. The writers share only constants
// and small helpers, so main could call them in any order; inside WriteRegisterAckSeeds, though,
// the order of the requests matters.
constexpr std::uint16_t kRequestId = 0x1234;
constexpr fuzz::Ipv4 kCamera = 0x7F000001;
constexpr fuzz::Ipv4 kOtherHost = 0x7F000002;

// The last two bytes are kRequestId, high byte first. They must change together with it, because
// the acceptance rules compare bytes 6 and 7 of the answer with the request id stored in the seed.
const Bytes kDiscoveryCommand{0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0x12, 0x34};

// Bytes 4 and 5 of the header announce 0x38 = 56 bytes, which with the 8 of the header make up the
// 64 allocated here. The MAC goes to byte 10. The address, mask and gateway stay zero, since only
// the answer to this command ends up in a seed. The id in the last two header bytes has to match
// kRequestId here too.
Bytes StaticAddressCommandFor(const doubles::DeviceIdentity& identity) {
    Bytes command(64, 0);
    const Bytes header{0x42, 0x11, 0x00, 0x04, 0x00, 0x38, 0x12, 0x34};
    std::copy(header.begin(), header.end(), command.begin());
    std::copy(identity.mac.begin(), identity.mac.end(), command.begin() + 10);
    return command;
}

// Plans exactly one answer and returns its datagram. The plan must therefore be one for which the
// double sends something, or at(0) has nothing to take. The double answers as a default
// DeviceIdentity, the same one whose MAC WriteAcceptanceSeeds puts into its static-address
// command.
Bytes Answer(const Bytes& command, PlannedAnswer planned) {
    return doubles::AnswersTo(command, doubles::DeviceIdentity{}, {planned}).at(0).datagram;
}

// Cuts or pads with zeros, depending on the size. The bytes are taken by value, so one acknowledge
// can be resized many times without changing the caller's copy.
Bytes Resized(Bytes bytes, std::size_t size) {
    bytes.resize(size, 0);
    return bytes;
}

// An existing folder is no error, and a file of the same name is overwritten, so a second run
// refreshes the corpus. It also means that names must be unique within one folder, or the later
// seed replaces the earlier one.
void Write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(folder);
    // Binary mode keeps 0x0A bytes from being turned into CR LF on Windows, which would shift
    // everything after them.
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Covers both commands, sent by unicast or not, with sound and spoiled answers. The discovery rows
// reuse one good acknowledge or ask the double for a particular fault.
void WriteAcceptanceSeeds(const std::filesystem::path& folder) {
    const Bytes discoveryAck = Answer(kDiscoveryCommand, PlannedAnswer{});
    const Bytes staticCommand = StaticAddressCommandFor(doubles::DeviceIdentity{});
    struct Seed {
        std::string name;
        // These three flags pick the reply rule, whether the sender is compared with the target at
        // all, and which of the two addresses the datagram comes from. Without unicast the sender
        // has no influence on acceptance.
        bool staticAddress;
        bool unicast;
        bool fromTarget;
        Bytes datagram;
    };
    // The lengths sit at the limits the acceptance fuzzer works with: 143 and 144 lie on either
    // side of the shortest discovery acknowledge, 7 is one byte short of a header, and 256 fills
    // the receive buffer exactly. The last row pairs a good discovery acknowledge with the
    // static-address rule, which expects another answer code.
    const std::vector<Seed> seeds = {
        {"discovery_ack", false, false, false, discoveryAck},
        {"discovery_ack_unicast_from_target", false, true, true, discoveryAck},
        {"discovery_ack_unicast_from_other_host", false, true, false, discoveryAck},
        {"discovery_ack_143_bytes", false, false, false, Resized(discoveryAck, 143)},
        {"discovery_ack_144_bytes", false, false, false, Resized(discoveryAck, 144)},
        {"discovery_ack_header_only", false, false, false, Answer(kDiscoveryCommand, PlannedAnswer(AnswerKind::HeaderOnly))},
        {"discovery_ack_300_bytes", false, false, false, Answer(kDiscoveryCommand, PlannedAnswer(AnswerKind::OverLong))},
        {"discovery_ack_error_status", false, false, false, Answer(kDiscoveryCommand, PlannedAnswer(AnswerKind::ErrorStatus))},
        {"discovery_ack_wrong_id", false, false, false, Answer(kDiscoveryCommand, PlannedAnswer(AnswerKind::WrongAckId))},
        {"discovery_ack_wrong_code", false, false, false, Answer(kDiscoveryCommand, PlannedAnswer(AnswerKind::WrongAnswerCode))},
        {"junk", false, false, false, Answer(kDiscoveryCommand, PlannedAnswer(AnswerKind::Junk))},
        {"empty", false, false, false, Bytes{}},
        {"seven_bytes", true, false, false, Resized(Answer(staticCommand, PlannedAnswer{}), 7)},
        {"static_address_ack", true, false, false, Answer(staticCommand, PlannedAnswer{})},
        {"static_address_ack_error_status", true, false, false, Answer(staticCommand, PlannedAnswer(AnswerKind::ErrorStatus))},
        {"static_address_ack_wrong_id", true, false, false, Answer(staticCommand, PlannedAnswer(AnswerKind::WrongAckId))},
        {"static_address_ack_256_bytes", true, false, false, Resized(Answer(staticCommand, PlannedAnswer{}), 256)},
        {"discovery_ack_to_static_address", true, false, false, discoveryAck},
    };
    // Id, target and other sender are the same in each seed, so two seeds differ only in their
    // flags and datagram.
    for (const Seed& seed : seeds) {
        fuzz::AcceptanceInput input;
        input.requestId = kRequestId;
        input.staticAddress = seed.staticAddress;
        input.unicast = seed.unicast;
        input.fromTarget = seed.fromTarget;
        input.target = kCamera;
        input.otherSender = kOtherHost;
        input.datagram = seed.datagram;
        Write(folder, seed.name, fuzz::WriteAcceptanceInput(input));
    }
}

// Varies the identity instead of the datagram's length. The strings of 32 bytes are as long as a
// manufacturer or model name can be, so they leave no room for a closing zero.
void WriteReportSeeds(const std::filesystem::path& folder) {
    doubles::DeviceIdentity longNames;
    longNames.manufacturer = std::string(32, 'M');
    longNames.model = std::string(32, 'N');
    doubles::DeviceIdentity emptyNames;
    emptyNames.manufacturer = "";
    emptyNames.model = "";
    // Mixes bytes that need a leading zero when printed, such as 0x0A and 0x01, with 0xFF and
    // 0x00.
    emptyNames.mac = {0xFF, 0x00, 0x0A, 0xA0, 0x01, 0x10};
    doubles::DeviceIdentity latin1Names;
    // These bytes are not valid UTF-8: 0xFC never occurs in it, and 0x80 cannot start a character.
    // Code that shows the names has to convert them first.
    latin1Names.manufacturer = "M\xFCller \xA9";
    latin1Names.model = "\x80\xFF";
    const std::vector<std::pair<std::string, doubles::DeviceIdentity>> identities = {
        {"discovery_ack", doubles::DeviceIdentity{}},
        {"names_of_32_bytes", longNames},
        {"empty_names", emptyNames},
        {"latin1_names", latin1Names},
    };
    for (const auto& [name, identity] : identities) {
        const Bytes ack = doubles::DiscoveryAck(kRequestId, identity);
        // Skips the 8 header bytes, because the input carries the request id separately and only
        // the payload after it. The acknowledge must hold at least 8 bytes for subspan to be
        // valid.
        Write(folder, name, fuzz::WriteReportInput(kRequestId, std::span(ack).subspan(8)));
    }
    Write(folder, "header_only", fuzz::WriteReportInput(kRequestId, {}));
}

// Writes bare datagrams with no extra fields in front, unlike the acceptance and report seeds.
void WriteAckSeeds(const std::filesystem::path& folder) {
    doubles::DeviceIdentity full;
    // Each string fills its field to the last byte, so a reader has to stop at the field's width
    // and cannot count on finding a zero.
    full.deviceVersion = std::string(32, 'V');
    full.manufacturerInfo = std::string(48, 'I');
    full.serialNumber = std::string(16, 'S');
    full.userDefinedName = std::string(16, 'U');
    const Bytes ack = doubles::DiscoveryAck(kRequestId, doubles::DeviceIdentity{});
    const Bytes fullAck = doubles::DiscoveryAck(kRequestId, full);
    Write(folder, "discovery_ack", ack);
    Write(folder, "fields_without_zero", fullAck);
    // The lengths follow the field ends after the model name: 144, then 144 + 32 = 176, + 48 =
    // 224, + 16 = 240 and + 16 = 256. Most ends are tried exactly and one byte short, so that a
    // field is once whole and once cut; 300 goes past the last one.
    for (const std::size_t length : {143u, 144u, 175u, 176u, 224u, 239u, 240u, 255u, 300u}) {
        Write(folder, "discovery_ack_" + std::to_string(length) + "_bytes", Resized(fullAck, length));
    }
}

void WriteStaticAddressSeeds(const std::filesystem::path& folder) {
    // The length is counted in bytes and checked before the digits, so the rows with a space, a
    // minus sign or 0x are made exactly 12 bytes long to reach the digit check. Those are forms
    // that strtol would accept as part of a number. The high_bytes row is 12 bytes but only six
    // characters, and dashes is 17 bytes long.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"device_mac", "001A2B3C4D5E"},
        {"lower_case", "001a2b3c4d5e"},
        {"all_ff", "FFFFFFFFFFFF"},
        {"eleven_characters", "0011223344A"},
        {"thirteen_characters", "0011223344AAB"},
        {"empty", ""},
        {"dashes", "00-11-22-33-44-55"},
        {"leading_space", " 01234567890"},
        {"minus_sign", "-10011223344"},
        {"hex_prefix", "0x1122334455"},
        {"not_hexadecimal", "GHIJKLMNOPQR"},
        {"high_bytes", "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"},
    };
    for (const auto& [name, text] : texts) {
        Write(folder, name, fuzz::WriteStaticAddressInput({kRequestId, 0xC0A8000A, 0xFFFFFF00, text}));
    }
    // The other extreme for the numbers: the highest request id, with address and mask all zero.
    Write(folder, "address_zero", fuzz::WriteStaticAddressInput({0xFFFF, 0, 0, "001A2B3C4D5E"}));
}

// One camera answers all the requests in turn, from the same tool address and at the same moment,
// so no time passes for it between two requests.
void WriteRegisterAckSeeds(const std::filesystem::path& folder) {
    doubles::RegisterMap camera{doubles::DeviceIdentity{}};
    const doubles::Endpoint tool{0xC6336401, 50000};
    const auto now = doubles::RegisterMap::Clock::now();
    // A request the camera leaves unanswered becomes an empty datagram. The request itself is
    // dereferenced unchecked, so pass only arguments from which a Frame function builds a command.
    const auto answer = [&](const std::optional<gvcp::RegisterRequest>& request) {
        return camera.Answer(request->datagram, tool, now).value_or(Bytes{});
    };
    // This write must stay ahead of the one to 0x0A00: it is meant to be refused while nothing has
    // been taken yet, and its answer is stored as the access-denied seed. The memory write further
    // down comes after the take for the same reason.
    const Bytes refusedWrite = answer(gvcp::FrameWriteRegister(kRequestId, 0x064C, 1));
    const Bytes take = answer(gvcp::FrameWriteRegister(kRequestId, 0x0A00, 2));
    const Bytes readRegister = answer(gvcp::FrameReadRegister(kRequestId, 0x0938));
    const Bytes missingRegister = answer(gvcp::FrameReadRegister(kRequestId, 0x0B00));
    // Six characters and two zeros make 8 bytes, as GVCP writes memory in multiples of four.
    const Bytes name{'C', 'e', 'l', 'l', ' ', '7', 0, 0};
    const Bytes writeMemory = answer(gvcp::FrameWriteMemory(kRequestId, 0x00E8, name));
    const Bytes readMemory = answer(gvcp::FrameReadMemory(kRequestId, 0x00E8, 16));
    struct Seed {
        std::string name;
        // The same numbers as in the register fuzzer's switch: 0 reads a register, 1 writes one, 2
        // reads memory and 3 writes memory. The count matters only for 2.
        std::uint8_t command;
        std::uint32_t address;
        std::uint16_t count;
        Bytes datagram;
    };
    // A register value needs 8 + 4 = 12 bytes, so 10 cuts it in half. Reading 16 bytes of memory
    // needs 8 + 4 + 16 = 28, so 20 leaves only 8 of them. Two rows pair a good answer with a
    // different question: another address, or 32 bytes where 16 came.
    const std::vector<Seed> seeds = {
        {"read_register", 0, 0x0938, 0, readRegister},
        {"read_register_cut_short", 0, 0x0938, 0, Resized(readRegister, 10)},
        {"read_register_refused", 0, 0x0B00, 0, missingRegister},
        {"write_register", 1, 0x0A00, 0, take},
        {"write_register_access_denied", 1, 0x064C, 0, refusedWrite},
        {"write_memory", 3, 0x00E8, 0, writeMemory},
        {"read_memory", 2, 0x00E8, 16, readMemory},
        {"read_memory_other_address", 2, 0x00D8, 16, readMemory},
        {"read_memory_cut_short", 2, 0x00E8, 16, Resized(readMemory, 20)},
        {"read_memory_asked_more", 2, 0x00E8, 32, readMemory},
        {"header_only", 0, 0x0938, 0, Resized(readRegister, 8)},
        {"empty", 0, 0x0938, 0, Bytes{}},
    };
    for (const Seed& seed : seeds) {
        // Each of the 12 rows is written twice, giving 24 files. The bytes of the datagram are the
        // same, but from a stranger it must not count as an answer.
        for (const bool fromCamera : {true, false}) {
            fuzz::RegisterAckInput input{seed.command, fromCamera, kRequestId, seed.address,
                                         seed.count, seed.datagram};
            Write(folder, seed.name + (fromCamera ? "" : "_from_stranger"),
                  fuzz::WriteRegisterAckInput(input));
        }
    }
}

// Copies by length, so NUL bytes inside the text survive, and a char above 0x7F keeps its bit
// pattern as an unsigned byte.
Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Batch files as operators write them and spreadsheets export them, and the ways they go wrong.
void WriteCsvSeeds(const std::filesystem::path& folder) {
    // The rows cover a byte order mark, semicolons, CR LF, doubled quotes, a line break inside
    // quotes, an unclosed quote, and a last line with no line end. In duplicates, one MAC comes
    // back in lower case and one address is given to a second MAC. The utf16 row states its length
    // of 8, since the text would otherwise end at its first NUL. A hex escape runs on through
    // following hex digits, so the letter after the byte order mark must not be A to F.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"plain", "mac,ip,mask,gateway\n00:1a:2b:3c:4d:5e,192.168.0.20,255.255.255.0,192.168.0.1\n"
                  "00-1A-2B-3C-4D-5F,192.168.0.21,255.255.255.0,\n"},
        {"spreadsheet_semicolons", "\xEF\xBB\xBFGateway;Mask;MAC;IP\r\n192.168.0.1;255.255.255.0;001A2B3C4D5E;192.168.0.78\r\n"},
        {"quoted_fields", "\"mac\",\"ip\",\"mask\"\n\"00:1A:2B:3C:4D:5E\" , \"192.168.0.20\",\"255.255.\"\"255.0\"\n"
                          "\"a\nb\",1,2\n"},
        {"duplicates", "mac,ip,mask\n001A2B3C4D5E,10.0.0.5,255.0.0.0\n001a2b3c4d5e,10.0.0.6,255.0.0.0\n"
                       "02005E100001,10.0.0.5,255.0.0.0\n"},
        {"bad_lines", "MAC,IP,MASK,GATEWAY,extra\nnope,1.2.3.4\n\"open\n"},
        {"utf16", std::string("\xFF\xFEm\0a\0c\0", 8)},
        {"blank_lines_and_cr", "\r\n  \r\nmac,ip,mask\r\r\n02:00:5E:10:00:01,198.51.100.7,255.255.255.0"},
    };
    for (const auto& [name, text] : files) {
        Write(folder, name, TextBytes(text));
    }
}

// One byte choosing the check, then the values as typed, NUL between them.
std::string Values(char check, const std::vector<std::string>& values) {
    std::string text(1, check);
    for (std::size_t at = 0; at < values.size(); ++at) {
        // The separator is built as a string of one NUL, because a "\0" literal would convert to
        // an empty string. For check 1 with "a" and "b" the result is the bytes 01 61 00 62.
        text += (at == 0 ? "" : std::string(1, '\0')) + values[at];
    }
    return text;
}

void WriteValueSeeds(const std::filesystem::path& folder) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"mac_pairs", std::string("\x00") + "00:1a:2b:3c:4d:5e"},
        {"mac_multicast", std::string("\x00") + "01-00-5E-00-00-01"},
        {"assignment", Values('\x01', {"001A2B3C4D5E", "192.168.0.20", "255.255.255.0", "192.168.0.1"})},
        {"assignment_bad_gateway", Values('\x01', {"001A2B3C4D5E", "10.0.0.5", "255.0.0.0", "11.0.0.1"})},
        {"target_mac", std::string("\x02") + "001A2B3C4D5E"},
        {"target_address", std::string("\x02") + "192.0.2.255"},
        {"unicast_loopback", std::string("\x03") + "127.0.0.1"},
        {"wait", std::string("\x04") + "60000"},
        {"wait_too_long", std::string("\x04") + "60001"},
        {"name", std::string("\x05") + "line3-left"},
        {"name_control_byte", std::string("\x05") + "cell\x1B[2J"},
        {"interface_down", std::string("\x06") + "eth1"},
        {"addressing_host", Values('\x07', {"192.0.2.1", "255.255.255.0"})},
    };
    for (const auto& [name, text] : values) {
        Write(folder, name, TextBytes(text));
    }
}

// The number of cameras, each as the last byte of its MAC and its address, then the range.
void WriteRangeSeeds(const std::filesystem::path& folder) {
    struct Seed {
        std::string name;
        std::vector<std::pair<std::uint8_t, fuzz::Ipv4>> cameras;
        std::string range;
    };
    const std::vector<Seed> seeds = {
        {"default_range", {{0x01, 0x0A0000C8}, {0x02, 0}, {0x03, 0xA9FE0101}}, ""},
        {"range_on_eth0", {{0x00, 0x0A000005}, {0x03, 0xC0000205}}, "192.0.2.200-192.0.2.210"},
        {"range_of_one", {{0x00, 0x0A000005}, {0x03, 0x0A000006}}, "192.0.2.200-192.0.2.200"},
        {"empty_range", {}, "192.0.2.9-192.0.2.1"},
        {"range_over_the_broadcast", {{0x00, 0x0A000005}}, "192.0.2.250-192.0.2.255"},
        {"wide_range", {{0x02, 0xC0000205}, {0x05, 0xC0000205}}, "10.0.0.0-10.255.255.255"},
        {"not_a_range", {}, "192.0.2.1"},
    };
    for (const Seed& seed : seeds) {
        // One count byte, then five bytes per camera, then the range text up to the end. The text
        // has no length of its own, so it must come last. For range_of_one that is 1 + 2 * 5 + 23
        // = 34 bytes. The count has to fit in one byte, so at most 255 cameras.
        Bytes bytes{static_cast<std::uint8_t>(seed.cameras.size())};
        for (const auto& [mac, address] : seed.cameras) {
            bytes.push_back(mac);
            fuzz::PutU32(bytes, address);
        }
        bytes.insert(bytes.end(), seed.range.begin(), seed.range.end());
        Write(folder, seed.name, bytes);
    }
}

}  // namespace

// Takes exactly one argument; otherwise it prints the usage, writes nothing and returns 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    // Each subfolder bears the name of the fuzz target that reads it, and the seeds follow that
    // target's input layout, so a writer and its folder name must stay paired.
    WriteAcceptanceSeeds(corpus / "reply_acceptance_fuzzer");
    WriteReportSeeds(corpus / "discovery_report_fuzzer");
    WriteStaticAddressSeeds(corpus / "static_address_fuzzer");
    WriteAckSeeds(corpus / "discovery_ack_fuzzer");
    WriteRegisterAckSeeds(corpus / "register_ack_fuzzer");
    WriteCsvSeeds(corpus / "csv_batch_fuzzer");
    WriteValueSeeds(corpus / "value_checks_fuzzer");
    WriteRangeSeeds(corpus / "address_range_fuzzer");
    return 0;
}

// Our status table against tshark's GVCP dissector: an acknowledge with every code goes into a
// capture file, and the name tshark gives each code must be ours. Nothing is sent anywhere.
#include "gvcp/register_access.h"
#include "gvcp/status.h"
#include "gvcp/wire.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace gvcp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The codes probed: the whole success range and the error codes up to well past the last one
// known, and the generic error.
std::vector<std::uint16_t> ProbedCodes() {
    std::vector<std::uint16_t> codes;
    for (unsigned code = 0x0000; code <= 0x01FF; ++code) {
        codes.push_back(static_cast<std::uint16_t>(code));
    }
    for (unsigned code = 0x8000; code <= 0x80FF; ++code) {
        codes.push_back(static_cast<std::uint16_t>(code));
    }
    codes.push_back(0x8FFF);
    return codes;
}

void PutLittle(Bytes& out, std::uint32_t value, int bytes) {
    for (int byte = 0; byte < bytes; ++byte) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
    }
}

// A capture of raw IPv4 packets: one read-register acknowledge with each code, from port 3956
// on loopback, request id = its place in the file.
Bytes CaptureOfAcks(const std::vector<std::uint16_t>& codes) {
    Bytes capture;
    PutLittle(capture, 0xA1B2C3D4, 4);  // pcap, microseconds, little-endian
    PutLittle(capture, 2, 2);
    PutLittle(capture, 4, 2);
    PutLittle(capture, 0, 4);
    PutLittle(capture, 0, 4);
    PutLittle(capture, 65535, 4);
    PutLittle(capture, 101, 4);  // raw IP
    for (std::size_t index = 0; index < codes.size(); ++index) {
        Bytes ack(kAckHeaderSize + 4, 0);
        WriteU16(ack, kAckStatusOffset, codes[index]);
        WriteCode(ack, kAckAnswerOffset, MessageCode::ReadRegisterAck);
        WriteU16(ack, kAckLengthOffset, 4);
        WriteU16(ack, kAckIdOffset, static_cast<std::uint16_t>(index + 1));
        Bytes packet(28, 0);
        packet[0] = 0x45;
        WriteU16(packet, 2, static_cast<std::uint16_t>(packet.size() + ack.size()));
        packet[8] = 64;
        packet[9] = 17;  // UDP
        WriteU32(packet, 12, 0x7F000001);
        WriteU32(packet, 16, 0x7F000001);
        WriteU16(packet, 20, kGvcpPort);
        WriteU16(packet, 22, 50000);
        WriteU16(packet, 24, static_cast<std::uint16_t>(8 + ack.size()));
        packet.insert(packet.end(), ack.begin(), ack.end());
        PutLittle(capture, static_cast<std::uint32_t>(index), 4);
        PutLittle(capture, 0, 4);
        PutLittle(capture, static_cast<std::uint32_t>(packet.size()), 4);
        PutLittle(capture, static_cast<std::uint32_t>(packet.size()), 4);
        capture.insert(capture.end(), packet.begin(), packet.end());
    }
    return capture;
}

// The name tshark shows for each status code, without its "(deprecated)" remark; "Unknown"
// where it knows none.
std::map<std::uint16_t, std::string> TsharkNames(const std::string& capture) {
    const std::string command = "tshark -r " + capture +
                                " -d udp.port==3956,gvcp -T pdml -Y gvcp 2>/dev/null";
    std::map<std::uint16_t, std::string> names;
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) {
        return names;
    }
    const std::regex statusLine(R"re(name="gvcp\.cmd\.status" showname="Status: ([A-Za-z0-9_]+)(?: \(deprecated\))? \(0x([0-9a-f]{4})\))re");
    char line[4096];
    while (std::fgets(line, sizeof line, output) != nullptr) {
        std::cmatch match;
        if (std::regex_search(line, match, statusLine)) {
            names[static_cast<std::uint16_t>(std::stoul(match[2].str(), nullptr, 16))] = match[1].str();
        }
    }
    ::pclose(output);
    return names;
}

TEST(StatusNames, AreTheNamesTsharksDissectorGivesEveryCode) {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build cannot run tshark (this test starts it through a POSIX "
                    "shell, which Windows has not, even where tshark is installed); the Linux "
                    "build runs this comparison";
#else
    if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tshark is not installed";
    }
#endif
    const std::vector<std::uint16_t> codes = ProbedCodes();
    const std::filesystem::path capture = std::filesystem::temp_directory_path() /
                                          ("vantrel-status-" + std::to_string(::getpid()) + ".pcap");
    {
        const Bytes bytes = CaptureOfAcks(codes);
        std::ofstream(capture, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto names = TsharkNames(capture.string());
    std::filesystem::remove(capture);
    ASSERT_EQ(names.size(), codes.size()) << "tshark decoded only some of the acknowledges";

    for (const auto& [code, tsharkName] : names) {
        const auto ours = StatusName(static_cast<Status>(code));
        EXPECT_EQ(ours.value_or("Unknown"), tsharkName) << "0x" << std::hex << code;
    }
}

}  // namespace
}  // namespace gvcp

// Any datagram as the acknowledge of any register or memory command: it answers the command
// exactly when its header, id and sender say so, and a value or data is read from it exactly
// when it holds all of it.
#include "gvcp/register_access.h"
#include "gvcp/register_client.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/property.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using fuzz::Require;
using fuzz::TakeU16;
using fuzz::TakeU32;

// Compares three client functions with results worked out here from the raw bytes. The two
// readers, for a register value and for memory data, are tried on each decoded input, whatever
// command it names. After that the command is framed and the datagram is checked as its answer.
// Require aborts on the first difference.
constexpr fuzz::Ipv4 kCamera = 0xC633640A;
constexpr fuzz::Ipv4 kStranger = 0xC633640B;
constexpr std::uint16_t kPort = 3956;
constexpr std::size_t kHeader = 8;

// What the layout says, written apart from the client's constants.
bool HoldsAnnounced(std::span<const std::uint8_t> datagram, std::size_t needed) {
    // The size is tested first, so that the length field at byte 4 exists when it is read. Twelve
    // bytes announcing 4 hold a value; twelve bytes announcing 8 do not, as only 4 follow the
    // header. Extra bytes at the end do no harm.
    return datagram.size() >= kHeader && TakeU16(datagram, 4) >= needed &&
           datagram.size() - kHeader >= TakeU16(datagram, 4);
}

// The values written are arbitrary, since only the request's code and id matter to the checks
// below.
std::optional<gvcp::RegisterRequest> Request(const fuzz::RegisterAckInput& input) {
    const std::uint8_t data[4] = {1, 2, 3, 4};
    switch (input.command) {
        case 0: return gvcp::FrameReadRegister(input.requestId, input.address);
        case 1: return gvcp::FrameWriteRegister(input.requestId, input.address, 0);
        case 2: return gvcp::FrameReadMemory(input.requestId, input.address, input.count);
        default: return gvcp::FrameWriteMemory(input.requestId, input.address, data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::ReadRegisterAckInput(std::span<const std::uint8_t>(data, size));
    if (!input) {
        return 0;
    }
    const auto ack = input->datagram;

    const auto value = gvcp::ParseReadRegisterValue(ack);
    Require(value.has_value() == HoldsAnnounced(ack, 4),
            "a register value is read exactly when the acknowledge holds one");
    if (value) {
        Require(*value == TakeU32(ack, 8), "the value is bytes 8..11");
    }

    // The address echo takes 4 bytes ahead of the data, so a count of 16 needs 20 announced bytes
    // and the data starts at byte 12. HoldsAnnounced goes first because it guarantees that the
    // echo can be read.
    const auto memory = gvcp::ParseReadMemoryData(ack, input->address, input->count);
    const bool holdsMemory = HoldsAnnounced(ack, 4 + std::size_t{input->count}) &&
                             TakeU32(ack, 8) == input->address;
    Require(memory.has_value() == holdsMemory,
            "memory is read exactly when the acknowledge holds all of it for the address asked");
    if (memory) {
        Require(memory->size() == input->count &&
                    std::equal(memory->begin(), memory->end(), ack.begin() + 12),
                "the data is the bytes after the address echo");
    }

    // Some arguments give no command, and then there is nothing to answer.
    const auto request = Request(*input);
    if (!request) {
        return 0;
    }
    const fuzz::Ipv4 sender = input->fromCamera ? kCamera : kStranger;
    // An acknowledge's code is the command's plus one, cut back to 16 bits after the addition. The
    // status in bytes 0 and 1 is left out on purpose: a refusal is an answer too.
    const bool answers = ack.size() >= kHeader && input->fromCamera &&
                         TakeU16(ack, 2) == static_cast<std::uint16_t>(TakeU16(request->datagram, 2) + 1) &&
                         TakeU16(ack, 6) == input->requestId;
    Require(gvcp::IsAnswerTo(*request, ack, sender, kPort, kCamera, kPort) == answers,
            "an acknowledge answers a command exactly when code, id and sender match");
    return 0;
}

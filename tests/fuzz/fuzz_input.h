// How each fuzz target reads its input: a few leading bytes choose the circumstances, the rest is
// the datagram or the text under test. The seed maker writes inputs in the same layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;
using Ipv4 = std::uint32_t;

inline std::uint16_t TakeU16(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
}

inline Ipv4 TakeU32(std::span<const std::uint8_t> data, std::size_t offset) {
    return (Ipv4{data[offset]} << 24) | (Ipv4{data[offset + 1]} << 16) |
           (Ipv4{data[offset + 2]} << 8) | Ipv4{data[offset + 3]};
}

inline void PutU16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void PutU32(Bytes& out, Ipv4 value) {
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
    PutU16(out, static_cast<std::uint16_t>(value));
}

// Reply acceptance: request id (2), choices (1), unicast target (4), another sender (4), datagram.
struct AcceptanceInput {
    std::uint16_t requestId = 0;
    bool staticAddress = false;  // which command the wait belongs to
    bool unicast = false;        // whether that command went to one address
    bool fromTarget = false;     // whether the datagram comes from the unicast target
    Ipv4 target = 0;
    Ipv4 otherSender = 0;
    std::span<const std::uint8_t> datagram;
};

inline constexpr std::size_t kAcceptancePrefix = 11;
inline constexpr std::uint8_t kChoiceStaticAddress = 0x01;
inline constexpr std::uint8_t kChoiceUnicast = 0x02;
inline constexpr std::uint8_t kChoiceFromTarget = 0x04;

inline std::optional<AcceptanceInput> ReadAcceptanceInput(std::span<const std::uint8_t> data) {
    if (data.size() < kAcceptancePrefix) {
        return std::nullopt;
    }
    AcceptanceInput input;
    input.requestId = TakeU16(data, 0);
    input.staticAddress = (data[2] & kChoiceStaticAddress) != 0;
    input.unicast = (data[2] & kChoiceUnicast) != 0;
    input.fromTarget = (data[2] & kChoiceFromTarget) != 0;
    input.target = TakeU32(data, 3);
    input.otherSender = TakeU32(data, 7);
    input.datagram = data.subspan(kAcceptancePrefix);
    return input;
}

inline Bytes WriteAcceptanceInput(const AcceptanceInput& input) {
    Bytes out;
    PutU16(out, input.requestId);
    out.push_back(static_cast<std::uint8_t>((input.staticAddress ? kChoiceStaticAddress : 0) |
                                            (input.unicast ? kChoiceUnicast : 0) |
                                            (input.fromTarget ? kChoiceFromTarget : 0)));
    PutU32(out, input.target);
    PutU32(out, input.otherSender);
    out.insert(out.end(), input.datagram.begin(), input.datagram.end());
    return out;
}

// Discovery report: request id (2), then the acknowledge from byte 8 on; the target writes a
// successful acknowledge header in front, so every input is an accepted acknowledge.
struct ReportInput {
    std::uint16_t requestId = 0;
    std::span<const std::uint8_t> payload;
};

inline constexpr std::size_t kReportPrefix = 2;

inline std::optional<ReportInput> ReadReportInput(std::span<const std::uint8_t> data) {
    if (data.size() < kReportPrefix) {
        return std::nullopt;
    }
    return ReportInput{TakeU16(data, 0), data.subspan(kReportPrefix)};
}

inline Bytes WriteReportInput(std::uint16_t requestId, std::span<const std::uint8_t> payload) {
    Bytes out;
    PutU16(out, requestId);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Static-address command: request id (2), address (4), mask (4), then the MAC text as typed.
struct StaticAddressInput {
    std::uint16_t requestId = 0;
    Ipv4 address = 0;
    Ipv4 mask = 0;
    std::string_view macText;
};

inline constexpr std::size_t kStaticAddressPrefix = 10;

inline std::optional<StaticAddressInput> ReadStaticAddressInput(std::span<const std::uint8_t> data) {
    if (data.size() < kStaticAddressPrefix) {
        return std::nullopt;
    }
    const auto text = data.subspan(kStaticAddressPrefix);
    return StaticAddressInput{TakeU16(data, 0), TakeU32(data, 2), TakeU32(data, 6),
                              std::string_view(reinterpret_cast<const char*>(text.data()), text.size())};
}

inline Bytes WriteStaticAddressInput(const StaticAddressInput& input) {
    Bytes out;
    PutU16(out, input.requestId);
    PutU32(out, input.address);
    PutU32(out, input.mask);
    out.insert(out.end(), input.macText.begin(), input.macText.end());
    return out;
}

// Register acknowledge: the command it may answer (1: 0 read register, 1 write register,
// 2 read memory, 3 write memory; bit 2 set when it comes from the camera), request id (2),
// register address (4), memory count (2), then the datagram.
struct RegisterAckInput {
    std::uint8_t command = 0;
    bool fromCamera = false;
    std::uint16_t requestId = 0;
    std::uint32_t address = 0;
    std::uint16_t count = 0;
    std::span<const std::uint8_t> datagram;
};

inline constexpr std::size_t kRegisterAckPrefix = 9;
inline constexpr std::uint8_t kChoiceFromCamera = 0x04;

inline std::optional<RegisterAckInput> ReadRegisterAckInput(std::span<const std::uint8_t> data) {
    if (data.size() < kRegisterAckPrefix) {
        return std::nullopt;
    }
    return RegisterAckInput{static_cast<std::uint8_t>(data[0] & 0x03),
                            (data[0] & kChoiceFromCamera) != 0, TakeU16(data, 1), TakeU32(data, 3),
                            TakeU16(data, 7), data.subspan(kRegisterAckPrefix)};
}

inline Bytes WriteRegisterAckInput(const RegisterAckInput& input) {
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(input.command | (input.fromCamera ? kChoiceFromCamera : 0)));
    PutU16(out, input.requestId);
    PutU32(out, input.address);
    PutU16(out, input.count);
    out.insert(out.end(), input.datagram.begin(), input.datagram.end());
    return out;
}

}  // namespace fuzz

// What a GVCP camera answers to one command: pure, so that the same logic can serve a loopback
// test and a standalone device in a test network.
#pragma once

#include "platform/net/udp_socket.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace doubles {

using Bytes = std::vector<std::uint8_t>;

struct DeviceIdentity {
    std::array<std::uint8_t, 6> mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    platform::Ipv4Value ip = 0xC0A8000A;       // 192.168.0.10
    platform::Ipv4Value mask = 0xFFFFFF00;     // 255.255.255.0
    platform::Ipv4Value gateway = 0xC0A80001;  // 192.168.0.1
    std::string manufacturer = "Kestrel Optics";
    std::string model = "KX-200";
    std::string deviceVersion = "1.0";
    std::string manufacturerInfo;
    std::string serialNumber = "SN-0001";
    std::string userDefinedName;
    std::uint32_t ipConfigOptions = 0x7;  // persistent, DHCP and link-local supported
    std::uint32_t ipConfigCurrent = 0x5;  // persistent and link-local enabled
};

// The faults a test can ask for, each in place of the correct acknowledge.
enum class AnswerKind {
    Good,
    WrongAckId,
    WrongAnswerCode,
    ErrorStatus,
    HeaderOnly,  // the acknowledge header without its payload
    Junk,
    Empty,
    OverLong,  // the correct acknowledge followed by extra bytes, 300 in all
};

struct PlannedAnswer {
    PlannedAnswer() = default;
    explicit PlannedAnswer(AnswerKind answerKind, std::chrono::milliseconds answerDelay = {})
        : kind(answerKind), delay(answerDelay) {}

    PlannedAnswer& FromOtherAddress() {
        fromOtherAddress = true;
        return *this;
    }
    PlannedAnswer& WithStatus(std::uint16_t status) {
        errorStatus = status;
        return *this;
    }
    PlannedAnswer& Showing(DeviceIdentity shown) {
        identity = std::move(shown);
        return *this;
    }

    AnswerKind kind = AnswerKind::Good;
    std::chrono::milliseconds delay{0};  // after the command arrived
    bool fromOtherAddress = false;
    std::uint16_t errorStatus = 0x8006;      // with ErrorStatus
    std::optional<DeviceIdentity> identity;  // replaces the device's own in this answer
};

struct Answer {
    Bytes datagram;
    std::chrono::milliseconds delay{0};
    bool fromOtherAddress = false;
};

inline constexpr std::size_t kOverLongSize = 300;

// Pure: the answers, in order, to one received datagram. A datagram that is no discovery or
// static-address command, or a static-address command for another MAC, gets none.
std::vector<Answer> AnswersTo(std::span<const std::uint8_t> command,
                              const DeviceIdentity& identity,
                              const std::vector<PlannedAnswer>& plan);

// Pure: the correct discovery acknowledge (header and 248-byte payload) for `requestId`.
Bytes DiscoveryAck(std::uint16_t requestId, const DeviceIdentity& identity);

}  // namespace doubles

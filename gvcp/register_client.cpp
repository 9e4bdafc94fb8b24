#include "gvcp/register_client.h"

#include <array>
#include <utility>

namespace gvcp {
namespace {

using Kind = CommandOutcome::Kind;

// More than any acknowledge of a command this client frames, so none is cut short.
constexpr std::size_t kAckBufferSize = 1024;

CommandOutcome Outcome(Kind kind) { return CommandOutcome{kind, Status::Success, {}}; }

}  // namespace

bool IsAnswerTo(const RegisterRequest& request, std::span<const std::uint8_t> datagram,
                platform::Ipv4Value sender, std::uint16_t senderPort, platform::Ipv4Value camera,
                std::uint16_t port) {
    const auto header = ParseAckHeader(datagram);
    return header && sender == camera && senderPort == port &&
           header->answerCode == request.ackCode && header->ackId == request.requestId;
}

RegisterClient::RegisterClient(RegisterClientSettings settings)
    : RegisterClient(std::move(settings), {}) {}

RegisterClient::RegisterClient(RegisterClientSettings settings, CommandSender send)
    : settings_(std::move(settings)), send_(std::move(send)) {
    openStatus_ = socket_.OpenStatus() ? socket_.Bind(0, 0) : socket_.OpenStatus();
}

CommandResult<std::uint32_t> RegisterClient::ReadRegister(RegisterAddress address) {
    Datagram ack;
    CommandResult<std::uint32_t> result{
        Run([address](std::uint16_t id) { return FrameReadRegister(id, address); }, ack)};
    if (result.Done()) {
        const auto value = ParseReadRegisterValue(ack);
        result.outcome.kind = value ? Kind::Done : Kind::MalformedAnswer;
        result.value = value.value_or(0);
    }
    return result;
}

CommandOutcome RegisterClient::WriteRegister(RegisterAddress address, std::uint32_t value) {
    Datagram ack;
    return Run([&](std::uint16_t id) { return FrameWriteRegister(id, address, value); }, ack);
}

CommandResult<Datagram> RegisterClient::ReadMemory(RegisterAddress address, std::size_t count) {
    Datagram ack;
    CommandResult<Datagram> result{
        Run([&](std::uint16_t id) { return FrameReadMemory(id, address, count); }, ack)};
    if (result.Done()) {
        auto data = ParseReadMemoryData(ack, address, count);
        result.outcome.kind = data ? Kind::Done : Kind::MalformedAnswer;
        result.value = std::move(data).value_or(Datagram{});
    }
    return result;
}

CommandOutcome RegisterClient::WriteMemory(RegisterAddress address,
                                           std::span<const std::uint8_t> data) {
    Datagram ack;
    return Run([&](std::uint16_t id) { return FrameWriteMemory(id, address, data); }, ack);
}

CommandOutcome RegisterClient::Run(const Framer& frame, Datagram& ack) {
    const std::lock_guard lock(exchange_);
    const auto request = frame(requestIds_.Take());
    return request ? Exchange(*request, ack) : Outcome(Kind::NotFramed);
}

CommandOutcome RegisterClient::Exchange(const RegisterRequest& request, Datagram& ack) {
    if (!openStatus_) {
        return CommandOutcome{Kind::SendFailed, Status::Success, openStatus_};
    }
    std::array<std::uint8_t, kAckBufferSize> buffer{};
    for (int attempt = 0; attempt < settings_.tries; ++attempt) {
        // The same request id every time: an acknowledge of any earlier try answers this one.
        const auto sent = send_
                              ? send_(socket_, request.datagram)
                              : socket_.SendTo(request.datagram, settings_.camera, settings_.port);
        if (!sent) {
            return CommandOutcome{Kind::SendFailed, Status::Success, sent};
        }
        const auto deadline = std::chrono::steady_clock::now() + settings_.tryWindow;
        while (socket_.WaitReadable(deadline)) {
            const auto received = socket_.ReceiveFrom(buffer);
            if (received.status == platform::UdpSocket::ReceiveStatus::Failed) {
                break;
            }
            const std::span<const std::uint8_t> datagram(buffer.data(), received.length);
            if (received.status != platform::UdpSocket::ReceiveStatus::Datagram ||
                !IsAnswerTo(request, datagram, received.sender, received.senderPort,
                            settings_.camera, settings_.port)) {
                continue;  // late duplicates of earlier commands and strangers' datagrams
            }
            ack.assign(datagram.begin(), datagram.end());
            const Status status = ParseAckHeader(datagram)->status;
            return status == Status::Success ? Outcome(Kind::Done)
                                             : CommandOutcome{Kind::Refused, status, {}};
        }
    }
    return Outcome(Kind::NoAnswer);
}

}  // namespace gvcp

/*
 * Sends rounds of ARP probes on a packet socket and collects the candidates that frames on the
 * link show to be in use. ProbeLink loops over three steps: send a round that is due, wait for a
 * frame or the next deadline, and drain the socket. One ProbeResult passes through the loop and
 * gathers addresses, a failure or a stop. LinkProbes keeps one open socket per interface, and Open
 * has to have succeeded for an interface before Probe can use it.
 */
#include "hostnet/address_probe.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace hostnet {
namespace {

using Clock = std::chrono::steady_clock;

// How often a probe that can be stopped looks whether it is asked to.
constexpr std::chrono::milliseconds kStopCheckInterval{50};

// One round, one broadcast per candidate. The first failed send ends it, so the candidates after
// that one go unasked in this round.
platform::SystemStatus SendProbes(platform::PacketSocket& socket, std::span<const Ipv4Value> candidates) {
    for (const Ipv4Value candidate : candidates) {
        const auto sent = socket.SendBroadcast(ArpProbe(socket.OwnAddress(), candidate));
        if (!sent) {
            return sent;
        }
    }
    return {};
}

// Reads every queued frame into `result`; false when a receive failed.
bool TakeAnswers(platform::PacketSocket& socket, std::span<const Ipv4Value> candidates,
                 ProbeResult& result) {
    // Larger than the 28 bytes ParseArpPacket reads, since Ethernet pads a short payload to 46
    // bytes.
    std::array<std::uint8_t, 64> buffer{};
    for (;;) {
        const auto received = socket.Receive(buffer);
        if (received.status == platform::PacketSocket::ReceiveStatus::NothingQueued) {
            return true;
        }
        if (received.status == platform::PacketSocket::ReceiveStatus::Failed) {
            result.status = received.failure;
            return false;
        }
        // ShowsAddressInUse takes a matching sender address as proof whatever the hardware
        // address, so outgoing frames have to be dropped before they get there.
        if (received.outgoing) {
            continue;
        }
        const auto packet = ParseArpPacket(std::span(buffer.data(), received.length));
        if (!packet) {
            continue;
        }
        // One frame may concern more than one candidate, and repeated answers collapse in the set,
        // which keeps its size usable as ProbeLink's end condition.
        for (const Ipv4Value candidate : candidates) {
            if (ShowsAddressInUse(*packet, candidate, socket.OwnAddress())) {
                result.inUse.insert(candidate);
            }
        }
    }
}

}  // namespace

ProbeResult ProbeLink(platform::PacketSocket& socket, std::span<const Ipv4Value> candidates,
                      const ProbeSettings& settings) {
    ProbeResult result;
    if (candidates.empty()) {
        return result;
    }
    socket.DiscardQueued();  // what arrived before the first probe answers none of them
    const int probes = std::max(settings.probesPerAddress, 1);
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + settings.window;
    // The size test expects distinct candidates: with a repeated one the set stays smaller than
    // the span, and the loop runs to the end of the window.
    for (int sent = 0; result.inUse.size() < candidates.size();) {
        if (settings.stopRequested && settings.stopRequested()) {
            result.stopped = true;
            return result;
        }
        // Counted from the start and not from the last send, so delays do not add up: three probes
        // in 1000 ms are due at 0, 333 and 666 ms.
        const Clock::time_point nextProbe = start + settings.window * sent / probes;
        if (sent < probes && Clock::now() >= nextProbe) {
            result.status = SendProbes(socket, candidates);
            if (!result.status) {
                return result;
            }
            // Going back to the top asks for a stop again before the next round, and sends overdue
            // rounds one after another before any listening.
            ++sent;
            continue;
        }
        // Once the last round is out only the end of the window matters. With a stop callback the
        // wait is cut to 50 ms slices, because nothing else wakes it for a stop.
        Clock::time_point wakeAt = sent < probes ? std::min(nextProbe, end) : end;
        if (settings.stopRequested) {
            wakeAt = std::min(wakeAt, Clock::now() + kStopCheckInterval);
        }
        if (Clock::now() >= end) {
            break;
        }
        // When TakeAnswers returns false it has already stored the failure in the result, next to
        // the addresses found before it.
        if (socket.WaitReadable(wakeAt) && !TakeAnswers(socket, candidates, result)) {
            return result;
        }
    }
    return result;
}

std::optional<LinkProbeFailure> LinkProbes::Open(
    const std::vector<platform::InterfaceIndex>& interfaces) {
    for (const platform::InterfaceIndex index : interfaces) {
        // Sockets opened before a failure stay in the map, so a repeated call goes on with the
        // interfaces still lacking one.
        if (sockets_.contains(index)) {
            continue;
        }
        platform::PacketSocket socket(index, kArpEtherType);
        if (!socket.IsOpen()) {
            return LinkProbeFailure{index, socket.OpenStatus(), false, false};
        }
        if (!socket.HasEthernetAddress()) {
            return LinkProbeFailure{index, {}, true, false};
        }
        sockets_.emplace(index, std::move(socket));
    }
    return std::nullopt;
}

ProbeResult LinkProbes::Probe(platform::InterfaceIndex interfaceIndex,
                              std::span<const Ipv4Value> candidates,
                              const ProbeSettings& settings) {
    const auto found = sockets_.find(interfaceIndex);
    // An interface that was not opened gives a failed status, so its empty set cannot pass for a
    // link on which nothing answered.
    if (found == sockets_.end()) {
        return ProbeResult{{}, platform::SystemStatus::Failure(EBADF)};
    }
    return ProbeLink(found->second, candidates, settings);
}

}  // namespace hostnet

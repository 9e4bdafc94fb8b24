/*
 * Finds the largest test packet a camera can get through to this host. It takes control of the
 * camera, reads the stream registers it will change, aims the stream channel at a UDP socket of
 * its own and searches by halves, firing test packets of each size tried. Once control is held,
 * each way out puts back the registers recorded so far and releases control, and the outcome of
 * both goes into the result.
 */
#include "operations/stream_probe.h"

#include "gvcp/control_session.h"
#include "platform/net/udp_socket.h"

#include <array>
#include <vector>

namespace operations {
namespace {

namespace bootstrap = gvcp::bootstrap;

// Room for a jumbo frame's datagram and a little more, so that a longer one shows as longer.
constexpr std::size_t kLargestDatagram = 9216;

// An empty function means nobody can ask for a stop; calling it would throw.
bool Stopped(const std::function<bool()>& stop) { return stop && stop(); }

// One register written for the test, with its value before.
struct Changed {
    gvcp::RegisterAddress address;
    std::uint32_t before;
};

// Keeps references to the client and the settings, which must outlive it. Open must succeed before
// Arrives is of use, and the camera must have been aimed at Port() in between.
class TestPacketReceiver {
public:
    TestPacketReceiver(gvcp::RegisterClient& client, const StreamProbeSettings& settings)
        : client_(client), settings_(settings) {}

    bool Open() {
        // Port 0 lets the system choose a free one, read back below. The socket does not block, so
        // a receive that finds nothing returns instead of holding the wait past its deadline.
        if (!socket_.OpenStatus() || !socket_.Bind(settings_.hostAddress, 0) ||
            !socket_.SetNonBlocking()) {
            return false;
        }
        // Asks for 1 MiB; the result is not looked at, as the test can run with less.
        socket_.EnlargeReceiveBuffer(1 << 20);
        const auto local = socket_.LocalAddress();
        port_ = local ? local->port : 0;
        return port_ != 0;
    }
    std::uint16_t Port() const { return port_; }

    // Fires test packets of `size` and waits for one to arrive whole.
    bool Arrives(std::uint32_t size) {
        for (int attempt = 0; attempt < settings_.tries; ++attempt) {
            // One write both sets the size and fires the packet. The mask keeps the size from
            // reaching the flag bits.
            const std::uint32_t fire = bootstrap::kFireTestPacket | bootstrap::kDoNotFragment |
                                       (size & bootstrap::kPacketSizeMask);
            // A write that fails ends the tries for this size, and the search takes the size as
            // lost.
            if (!client_.WriteRegister(bootstrap::kStreamChannelPacketSize, fire).Done()) {
                return false;
            }
            if (WaitFor(size)) {
                return true;
            }
        }
        return false;
    }

private:
    bool WaitFor(std::uint32_t size) {
        // One deadline covers the whole wait, so stray datagrams cannot prolong it.
        const auto deadline = std::chrono::steady_clock::now() + settings_.wait;
        while (socket_.WaitReadable(deadline)) {
            // A tested size counts the IP and UDP headers, while the received length does not, so
            // they are added before comparing. If they come to 28 bytes, a size of 1500 is matched
            // by a datagram of 1472.
            const auto received = socket_.ReceiveFrom(buffer_);
            // A late packet of an earlier size is told apart by its length.
            if (received.status == platform::UdpSocket::ReceiveStatus::Datagram &&
                received.sender == client_.Camera() &&
                received.length + kIpUdpHeaders == size) {
                return true;
            }
        }
        return false;
    }

    gvcp::RegisterClient& client_;
    const StreamProbeSettings& settings_;
    platform::UdpSocket socket_;
    std::uint16_t port_ = 0;
    std::array<std::uint8_t, kLargestDatagram> buffer_{};
};

}  // namespace

// Takes it that sizes below one that arrives arrive too. With 100 to 200 and a limit of 150, it
// tries 100, 200, 150, 175, 162, 156, 153 and 151, then returns 150. Nothing is returned if the
// range is empty or its lower end does not arrive.
std::optional<std::uint32_t> SearchLargest(std::uint32_t least, std::uint32_t most,
                                           const std::function<bool(std::uint32_t)>& arrives,
                                           const std::function<bool()>& stop) {
    if (most < least || !arrives(least)) {
        return std::nullopt;
    }
    if (most == least || Stopped(stop)) {
        return least;
    }
    // If the upper end arrives, two tests settle it; if not, it becomes the lost bound the loop
    // needs.
    if (arrives(most)) {
        return most;
    }
    std::uint32_t good = least;  // arrived
    std::uint32_t bad = most;    // lost
    // `good` has arrived and `bad` was lost throughout, so a stop still returns a size that was
    // seen to arrive. With a gap of at least 2 the middle lies strictly between them, so the gap
    // shrinks each time.
    while (bad - good > 1 && !Stopped(stop)) {
        const std::uint32_t middle = good + (bad - good) / 2;
        (arrives(middle) ? good : bad) = middle;
    }
    return good;
}

StreamProbeResult ProbePacketSize(gvcp::RegisterClient& client, const StreamProbeSettings& settings,
                                  const std::function<bool()>& stop) {
    StreamProbeResult result;
    gvcp::ControlSession control(client);
    using Taken = gvcp::TakeControlOutcome::Kind;
    // These early returns skip the restoring, since no register has been written yet.
    switch (control.Taken().kind) {
        case Taken::Held: break;
        case Taken::HeldByAnother: result.kind = StreamProbeResult::Kind::HeldByAnother; return result;
        case Taken::Unreachable:
        case Taken::Failed: result.kind = StreamProbeResult::Kind::Unreachable; return result;
    }

    std::vector<Changed> changed;
    const auto restore = [&] {
        // The packet size goes back without the fire bit, so that putting it back fires nothing.
        for (auto entry = changed.rbegin(); entry != changed.rend(); ++entry) {
            const std::uint32_t value = entry->address == bootstrap::kStreamChannelPacketSize
                                            ? entry->before & ~bootstrap::kFireTestPacket
                                            : entry->before;
            // The write stands first in the condition, so an earlier failure does not keep later
            // registers from being put back, while one failure is enough to leave `restored`
            // false.
            result.restored = client.WriteRegister(entry->address, value).Done() && result.restored;
        }
        // Control goes last, after the registers have been written back under it.
        result.release = control.Release();
    };

    const auto port = client.ReadRegister(bootstrap::kStreamChannelPort);
    const auto size = client.ReadRegister(bootstrap::kStreamChannelPacketSize);
    const auto destination = client.ReadRegister(bootstrap::kStreamChannelDestination);
    // All three values are needed before anything is changed. Nothing is recorded yet, so
    // restoring here only releases control.
    if (!port.Done() || !size.Done() || !destination.Done()) {
        result.kind = StreamProbeResult::Kind::NoStreamChannel;
        restore();
        return result;
    }
    TestPacketReceiver receiver(client, settings);
    if (!receiver.Open()) {
        result.kind = StreamProbeResult::Kind::SocketFailed;
        restore();
        return result;
    }
    // Recorded before each write, so that a write the camera took but did not acknowledge is
    // put back too.
    changed.push_back({bootstrap::kStreamChannelDestination, destination.value});
    changed.push_back({bootstrap::kStreamChannelPort, port.value});
    changed.push_back({bootstrap::kStreamChannelPacketSize, size.value});
    // If the destination is not accepted, the port is not written. The port register keeps its
    // bits outside the host port mask.
    const bool aimed =
        client.WriteRegister(bootstrap::kStreamChannelDestination, settings.hostAddress).Done() &&
        client.WriteRegister(bootstrap::kStreamChannelPort,
                             (port.value & ~bootstrap::kStreamHostPortMask) | receiver.Port())
            .Done();
    if (!aimed) {
        result.kind = StreamProbeResult::Kind::NoStreamChannel;
        restore();
        return result;
    }
    // Asked between sizes, not during one, so a stop takes effect once the tries for the current
    // size are over.
    const auto stopNow = [&] { return Stopped(stop) || control.Lost(); };
    // The upper end is raised to kLeastPacket if the settings ask for less, so the range is not
    // empty and at least that size is tested.
    result.largest = SearchLargest(
        kLeastPacket, std::max(settings.most, kLeastPacket),
        [&](std::uint32_t candidate) { return receiver.Arrives(candidate); }, stopNow);
    // A stopped search keeps the largest size found so far; the kind tells the caller that it may
    // not be the limit.
    result.kind = Stopped(stop) ? StreamProbeResult::Kind::Stopped : StreamProbeResult::Kind::Measured;
    // Must run before the return, because it fills in `restored` and `release`.
    restore();
    return result;
}

}  // namespace operations

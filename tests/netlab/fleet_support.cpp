/*
 * Starts the fleet double as a child process in the fleet namespace, reads its cameras from its
 * output, and gathers their answers on one UDP socket. A test sends a command through Requester
 * and collects raw datagrams; DiscoveryAcks filters those by request ID and decodes them, and
 * ListDifference compares the result with the cameras the double listed. LabFleet and Requester
 * record a failed setup in a flag, so a test checks Ready and IsOpen first.
 */
#include "tests/netlab/fleet_support.h"

#include "gvcp/wire.h"
#include "platform/net/ipv4.h"
#include "tests/doubles/mac_text.h"

#include <net/if.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace netlab {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Room for 4000 acknowledges and more; root may set it past the system's maximum.
constexpr int kReceiveBuffer = 16 << 20;
constexpr auto kFleetStart = 30s;

// Discovery-acknowledge fields this side reads, offsets from the datagram's first byte.
constexpr std::size_t kAnswerOffset = 2;
constexpr std::size_t kAckIdOffset = 6;
// Offsets include the 8-byte header, so the MAC is at payload byte 10 (8 + 10 = 18) and the
// address at payload byte 36 (8 + 36 = 44).
constexpr std::size_t kMacOffset = 18;
constexpr std::size_t kIpOffset = 44;
constexpr std::size_t kDiscoveryAckSize = 256;
constexpr std::uint16_t kDiscoveryAck = 0x0003;

}  // namespace

std::size_t FleetSize() {
    const char* size = std::getenv("VANTREL_FLEET_SIZE");
    return size == nullptr ? 0 : std::strtoul(size, nullptr, 10);
}

LabFleet::LabFleet(const std::string& firstMac)
    : process_({"ip", "netns", "exec", LabPrefix() + "-fleet", VANTREL_FAKE_FLEET, firstMac,
                "Kestrel Optics", "KX-FLEET"}) {
    if (!process_.WaitForOutput("ready", kFleetStart)) {
        return;
    }
    std::istringstream lines(process_.Output());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        FleetCamera camera;
        std::string serialNumber;
        if (words >> word >> camera.mac >> camera.ip >> serialNumber && word == "camera") {
            cameras_.push_back(camera);
            serialNumbers_.push_back(serialNumber);
        }
    }
    ready_ = true;
}

bool LabFleet::WaitForReaddress(const std::string& mac, std::chrono::milliseconds timeout) {
    return process_.WaitForOutput("readdressed " + mac, timeout);
}

Requester::Requester() {
    // The chain stops at the first failure and leaves open_ false. Port 0 lets the system pick a
    // port. A buffer below 16 MiB counts as a failure, since acknowledges dropped for lack of room
    // would look like silent cameras.
    open_ = socket_.IsOpen() && socket_.Bind(kFleetHost, 0) && socket_.SetBroadcast(true) &&
            socket_.EnlargeReceiveBuffer(kReceiveBuffer) >= kReceiveBuffer;
}

platform::SystemStatus Requester::Broadcast(std::span<const std::uint8_t> command) {
    // The limited broadcast address names no subnet, so the outgoing interface is given by index.
    return socket_.SendToVia(command, platform::kLimitedBroadcast, gvcp::kGvcpPort,
                             ::if_nametoindex("eth0"));
}

platform::SystemStatus Requester::SendTo(std::span<const std::uint8_t> command, platform::Ipv4Value address) {
    return socket_.SendTo(command, address, gvcp::kGvcpPort);
}

std::vector<Heard> Requester::Collect(std::size_t count, std::chrono::milliseconds timeout) {
    // Fixed once, so that datagrams trickling in do not extend the wait.
    const auto deadline = Clock::now() + timeout;
    std::vector<Heard> heard;
    std::array<std::uint8_t, 2048> buffer{};
    auto takeQueued = [&] {
        for (;;) {
            const auto received = socket_.ReceiveFrom(buffer);
            if (received.status != platform::UdpSocket::ReceiveStatus::Datagram) {
                return;
            }
            heard.push_back(Heard{received.sender,
                                  {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(received.length)}});
        }
    };
    while (heard.size() < count && socket_.WaitReadable(deadline)) {
        takeQueued();
    }
    takeQueued();
    return heard;
}

std::vector<HeardCamera> DiscoveryAcks(const std::vector<Heard>& heard, std::uint16_t requestId) {
    std::vector<HeardCamera> cameras;
    for (const Heard& one : heard) {
        const std::span<const std::uint8_t> ack(one.datagram);
        // The length is tested first, so the reads at fixed offsets stay inside the datagram. This
        // also drops the 8-byte static-address acknowledge.
        if (ack.size() < kDiscoveryAckSize || gvcp::ReadU16(ack, kAnswerOffset) != kDiscoveryAck ||
            gvcp::ReadU16(ack, kAckIdOffset) != requestId) {
            continue;
        }
        doubles::Mac mac{};
        std::copy_n(ack.begin() + kMacOffset, mac.size(), mac.begin());
        cameras.push_back(HeardCamera{{doubles::FormatMac(mac), platform::FormatDottedIpv4(one.sender)},
                                      platform::FormatDottedIpv4(gvcp::ReadU32(ack, kIpOffset))});
    }
    std::sort(cameras.begin(), cameras.end(),
              [](const HeardCamera& a, const HeardCamera& b) { return a.camera < b.camera; });
    return cameras;
}

std::vector<FleetCamera> Sorted(std::vector<FleetCamera> list) {
    std::sort(list.begin(), list.end());
    return list;
}

std::string ListDifference(const std::vector<FleetCamera>& expected,
                           const std::vector<FleetCamera>& listed) {
    constexpr std::size_t kShown = 5;
    // Each expected entry counts -1 and each listed one +1, so 0 means listed exactly once. With
    // A, B, C expected and A, B, C, B listed, B ends at -1 + 2 = 1.
    std::map<FleetCamera, int> count;
    for (const FleetCamera& camera : expected) {
        --count[camera];
    }
    for (const FleetCamera& camera : listed) {
        ++count[camera];
    }
    std::vector<std::string> missing, repeated, unexpected;
    // A count of 1 is ambiguous: an expected camera listed twice and an unknown one listed once
    // both reach it, so the search in `expected` tells them apart.
    for (const auto& [camera, times] : count) {
        const std::string text = camera.mac + " " + camera.ip;
        if (times < 0) {
            missing.push_back(text);
        } else if (times > 0 && std::find(expected.begin(), expected.end(), camera) != expected.end()) {
            repeated.push_back(text);
        } else if (times > 0) {
            unexpected.push_back(text);
        }
    }
    std::ostringstream difference;
    for (const auto& [name, list] : {std::pair{"missing", &missing}, std::pair{"more than once", &repeated},
                                     std::pair{"unexpected", &unexpected}}) {
        if (list->empty()) {
            continue;
        }
        difference << list->size() << " " << name << ":";
        for (std::size_t shown = 0; shown < std::min(kShown, list->size()); ++shown) {
            difference << " " << (*list)[shown] << ";";
        }
        difference << " ";
    }
    return difference.str();
}

}  // namespace netlab

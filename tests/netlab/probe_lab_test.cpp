// ARP probes on LAN A: what holds an address answers, another device's probe for it counts,
// and a free address stays free for the whole window.
#include "hostnet/address_probe.h"
#include "tests/doubles/test_network.h"
#include "tests/netlab/lab_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace netlab {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr platform::Ipv4Value kFree = 0xC6336483;  // 198.51.100.131: nothing holds it

class LinkProbe : public LabTest {
protected:
    void SetUp() override {
        LabTest::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(socket_.IsOpen()) << socket_.OpenStatus().Text();
            ASSERT_TRUE(socket_.HasEthernetAddress());
        }
    }
    platform::PacketSocket socket_{::if_nametoindex("eth0"), hostnet::kArpEtherType};
};

TEST_F(LinkProbe, TheHolderAnswersAndAFreeAddressStaysFree) {
    hostnet::ProbeSettings settings;
    settings.window = 400ms;
    const std::vector<platform::Ipv4Value> candidates{kNear, kFree};
    const auto start = Clock::now();
    const hostnet::ProbeResult result = hostnet::ProbeLink(socket_, candidates, settings);
    EXPECT_TRUE(result.status.Ok()) << result.status.Text();
    EXPECT_EQ(result.inUse, (std::set<platform::Ipv4Value>{kNear}));
    EXPECT_GE(Clock::now() - start, settings.window);  // a free address is known only at the end
}

// The namespace holds the address and runs no camera: its kernel answers all the same.
TEST_F(LinkProbe, AnAnswerForEveryCandidateEndsTheWaitEarly) {
    hostnet::ProbeSettings settings;
    settings.window = 10s;
    const std::vector<platform::Ipv4Value> candidates{kNear, kArv};
    const auto start = Clock::now();
    const hostnet::ProbeResult result = hostnet::ProbeLink(socket_, candidates, settings);
    EXPECT_EQ(result.inUse, (std::set<platform::Ipv4Value>{kNear, kArv}));
    EXPECT_LT(Clock::now() - start, settings.window);
}

// A device in PREFIX-near probing for the same address while ours runs, as one about to take it.
TEST_F(LinkProbe, AnotherDevicesProbeForTheCandidateCounts) {
    std::atomic<bool> stop{false};
    std::atomic<bool> rivalReady{false};
    std::thread rival([&] {
        const std::string path = "/run/netns/" + LabPrefix() + "-near";
        const int ns = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (ns < 0 || ::setns(ns, CLONE_NEWNET) != 0 || !doubles::InNamedNetworkNamespace()) {
            return;
        }
        ::close(ns);
        platform::PacketSocket socket(::if_nametoindex("eth0"), hostnet::kArpEtherType);
        rivalReady = socket.IsOpen();
        for (int sent = 0; sent < 100 && !stop; ++sent) {  // bounded: 100 probes, 5 s at most
            socket.SendBroadcast(hostnet::ArpProbe(socket.OwnAddress(), kFree));
            std::this_thread::sleep_for(50ms);
        }
    });
    hostnet::ProbeSettings settings;
    settings.window = 5s;
    const std::vector<platform::Ipv4Value> candidates{kFree};
    const hostnet::ProbeResult result = hostnet::ProbeLink(socket_, candidates, settings);
    stop = true;
    rival.join();
    ASSERT_TRUE(rivalReady) << "the rival could not open its socket in PREFIX-near";
    EXPECT_EQ(result.inUse, (std::set<platform::Ipv4Value>{kFree}));
}

}  // namespace
}  // namespace netlab

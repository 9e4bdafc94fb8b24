#include "tests/netlab/lab_support.h"

#include "gvcp/command_channel.h"
#include "gvcp/discovery.h"
#include "hostnet/address_defaults.h"
#include "platform/net/interface_list.h"
#include "tests/doubles/test_network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace netlab {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> NonTestAddresses() {
    std::vector<std::string> found;
    const platform::InterfaceList list = platform::QueryInterfaceList();
    if (!list) {
        return {"(no interface list)"};
    }
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const platform::Ipv4Value ip = ntohl(address->sin_addr.s_addr);
        if (!doubles::IsTestNetworkAddress(ip)) {
            found.push_back(std::string(entry->ifa_name) + " " + hostnet::FormatDottedAddress(ip));
        }
    }
    return found;
}

}  // namespace

std::string LabPrefix() {
    const char* prefix = std::getenv("VANTREL_LAB");
    return prefix == nullptr ? std::string() : std::string(prefix);
}

void LabTest::SetUp() {
    ASSERT_FALSE(LabPrefix().empty()) << "run through tests/netlab/run_in_lab.sh";
    ASSERT_TRUE(doubles::InNamedNetworkNamespace())
        << "refusing to send: not inside a namespace made with 'ip netns add'";
    const auto outside = NonTestAddresses();
    ASSERT_TRUE(outside.empty()) << "refusing to send: address outside the test network: "
                                 << outside.front();
}

LabCamera::LabCamera(const std::string& name, const std::string& address, const std::string& mac,
                     const std::string& manufacturer, const std::string& model)
    : process_(ResetAndCommand(name, address, mac, manufacturer, model)) {
    ready_ = process_.WaitForOutput("ready", 10s);
}

std::vector<std::string> LabCamera::ResetAndCommand(const std::string& name,
                                                    const std::string& address,
                                                    const std::string& mac,
                                                    const std::string& manufacturer,
                                                    const std::string& model) {
    const std::string ns = LabPrefix() + "-" + name;
    RunToEnd({"ip", "-n", ns, "-4", "addr", "flush", "dev", "eth0"});
    RunToEnd({"ip", "-n", ns, "addr", "add", address, "broadcast", "+", "dev", "eth0"});
    return {"ip", "netns", "exec", ns, VANTREL_FAKE_CAMERA, mac, manufacturer, model};
}

IndependentCamera::IndependentCamera()
    : process_({"ip", "netns", "exec", LabPrefix() + "-arv", "arv-fake-gv-camera-0.8", "-i",
                "eth0"},
               true) {
    gvcp::ChannelSettings settings;
    settings.replyWindow = 200ms;
    gvcp::CommandChannel channel(settings);
    constexpr int kTries = 25;
    for (int attempt = 0; attempt < kTries && !ready_; ++attempt) {
        ready_ = gvcp::RunDiscovery(channel, true, kArv).replied;
    }
}

}  // namespace netlab

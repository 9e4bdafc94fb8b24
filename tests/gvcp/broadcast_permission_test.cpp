// A unicast command's socket must not be allowed to broadcast; read from the process's own
// descriptors, where the kernel keeps the setting.
#include "gvcp/command_channel.h"
#include "gvcp/discovery.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <optional>
#include <string>

namespace gvcp {
namespace {

constexpr platform::Ipv4Value kNobodyListens = 0x7F000003;  // 127.0.0.3
constexpr std::uint16_t kUnusedPort = 9;                     // discard: nothing answers there

// The SO_BROADCAST setting of this process's UDP socket bound to `endpoint`'s port, found among
// its open descriptors; empty when there is none.
std::optional<int> BroadcastPermissionOfSocketOn(const platform::Ipv4Endpoint& endpoint) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int descriptor = std::stoi(entry.path().filename().string());
        sockaddr_in local{};
        socklen_t length = sizeof local;
        int type = 0;
        socklen_t typeLength = sizeof type;
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != endpoint.port ||
            ::getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 || type != SOCK_DGRAM) {
            continue;
        }
        int permitted = -1;
        socklen_t permittedLength = sizeof permitted;
        if (::getsockopt(descriptor, SOL_SOCKET, SO_BROADCAST, &permitted, &permittedLength) == 0) {
            return permitted;
        }
    }
    return std::nullopt;
}

TEST(CommandSocket, OnlyABroadcastCommandsSocketMayBroadcast) {
    CommandChannel channel(ChannelSettings{kUnusedPort, kNobodyListens});
    const auto command = FrameDiscoveryCommand(channel.TakeRequestId());

    channel.SendCommand(command, false, kNobodyListens);
    EXPECT_EQ(BroadcastPermissionOfSocketOn(channel.LocalEndpoint()), 0);

    channel.SendCommand(command, true, 0);
    EXPECT_EQ(BroadcastPermissionOfSocketOn(channel.LocalEndpoint()), 1);
}

}  // namespace
}  // namespace gvcp

// What the product's channel uses when nothing is injected: every other test shortens the wait
// or aims it at a double, so only this one sees the defaults, read without sending or waiting.
#include "gvcp/command_channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace gvcp {
namespace {

TEST(ChannelSettings, DefaultToTheGvcpPortTheLimitedBroadcastAndAFourSecondWindow) {
    const ChannelSettings settings;
    EXPECT_EQ(settings.destinationPort, 3956);
    EXPECT_EQ(settings.broadcastAddress, 0xFFFFFFFFu);  // 255.255.255.255
    EXPECT_EQ(settings.replyWindow, std::chrono::seconds(4));

    // Broadcasts leave through the host's own broadcast interfaces.
    using InterfaceQuery = std::vector<platform::InterfaceIndex> (*)();
    const auto* query = settings.broadcastInterfaces.target<InterfaceQuery>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(*query, &platform::QueryBroadcastInterfaces);
}

}  // namespace
}  // namespace gvcp

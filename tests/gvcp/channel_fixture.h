// A command channel aimed at a device double on loopback, for the channel's tests.
#pragma once

#include "gvcp/command_channel.h"
#include "gvcp/discovery.h"
#include "tests/doubles/device_double.h"

#include <gtest/gtest.h>

#include <chrono>

namespace gvcp {

class Channel : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device_.IsListening()); }

    CommandChannel Make(std::chrono::milliseconds window) {
        return CommandChannel(ChannelSettings{device_.Port(), device_.Address(), window});
    }
    SendResult Discover(CommandChannel& channel) {
        return channel.SendCommand(FrameDiscoveryCommand(channel.TakeRequestId()), true, 0);
    }

    doubles::GvcpDeviceDouble device_;
};

}  // namespace gvcp

// A network namespace of the test's own where a broadcast leaves through one interface and not
// through the other: vt0 (198.51.100.1/24) is up with its peer vt1, vt2 (192.0.2.1/24) is down.
// The host list says both are up, as it did a moment before vt2 went down, so the copy sent
// through vt2 fails while the one through vt0 leaves. What leaves goes no further than vt1.
#pragma once

#include "gvcp/command_channel.h"
#include "platform/net/ipv4_interfaces.h"
#include "tests/support/own_network_namespace.h"

#include <gtest/gtest.h>

#include <net/if.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

class OneInterfaceDown : public testing::Test {
protected:
    void SetUp() override {
        if (!namespace_.Entered()) {
            GTEST_SKIP() << namespace_.Failure();
        }
        if (!namespace_.IpAll({
                {"link", "add", "vt0", "type", "veth", "peer", "name", "vt1"},
                {"addr", "add", "198.51.100.1/24", "broadcast", "+", "dev", "vt0"},
                {"link", "set", "vt0", "up"},
                {"link", "set", "vt1", "up"},
                {"link", "add", "vt2", "type", "veth", "peer", "name", "vt3"},
                {"addr", "add", "192.0.2.1/24", "broadcast", "+", "dev", "vt2"},
            })) {
            GTEST_SKIP() << namespace_.Failure();
        }
        up_ = if_nametoindex("vt0");
        down_ = if_nametoindex("vt2");
    }

    std::vector<platform::Ipv4Interface> Listed() const {
        return {{"vt0", up_, 0xC6336401, 0xFFFFFF00, true, false, true, true},
                {"vt2", down_, 0xC0000201, 0xFFFFFF00, true, false, true, true}};
    }

    // The limited broadcast, spread over both interfaces.
    gvcp::ChannelSettings Channel(std::chrono::milliseconds wait) const {
        gvcp::ChannelSettings channel;
        channel.replyWindow = wait;
        channel.broadcastInterfaces = [up = up_, down = down_] {
            return std::vector<platform::InterfaceIndex>{up, down};
        };
        return channel;
    }

    platform::InterfaceIndex up_ = 0;
    platform::InterfaceIndex down_ = 0;

private:
    OwnNetworkNamespace namespace_;
};

}  // namespace testsupport

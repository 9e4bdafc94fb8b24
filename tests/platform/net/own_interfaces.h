// Interfaces of the test's own, in a network namespace of its own: beside loopback, the veth
// pair vt0 (198.51.100.1/24) and vt1 (203.0.113.1/24), both up; the pair vt2 (192.0.2.1/24)
// and vt3 (no address), both down; and vt4 (198.18.0.1/24), up without a carrier, since its
// peer vt5 (no address) is down. Nothing is sent on them.
#pragma once

#include "tests/support/own_network_namespace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {

class OwnInterfaces : public testing::Test {
protected:
    void SetUp() override {
        if (!namespace_.Entered()) {
            GTEST_SKIP() << namespace_.Failure();
        }
        if (!namespace_.IpAll({
                {"link", "add", "vt0", "type", "veth", "peer", "name", "vt1"},
                {"addr", "add", "198.51.100.1/24", "broadcast", "+", "dev", "vt0"},
                {"addr", "add", "203.0.113.1/24", "broadcast", "+", "dev", "vt1"},
                {"link", "set", "vt0", "up"},
                {"link", "set", "vt1", "up"},
                {"link", "add", "vt2", "type", "veth", "peer", "name", "vt3"},
                {"addr", "add", "192.0.2.1/24", "broadcast", "+", "dev", "vt2"},
                {"link", "add", "vt4", "type", "veth", "peer", "name", "vt5"},
                {"addr", "add", "198.18.0.1/24", "broadcast", "+", "dev", "vt4"},
                {"link", "set", "vt4", "up"},
            })) {
            GTEST_SKIP() << namespace_.Failure();
        }
    }

private:
    testsupport::OwnNetworkNamespace namespace_;
};

}  // namespace platform

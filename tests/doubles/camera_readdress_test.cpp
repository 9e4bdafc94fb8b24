// The standalone camera's pure decisions: which configuration a command asks for, the prefix
// it gives to `ip`, whether it must broadcast its answer, and the addresses it may run on.
#include "tests/doubles/camera_readdress.h"

#include "gvcp/discovery.h"
#include "gvcp/static_address.h"
#include "tests/doubles/test_network.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace doubles {
namespace {

// The same address as the text "02005E100001" used below; the two must change together.
constexpr std::array<std::uint8_t, 6> kMac{0x02, 0x00, 0x5E, 0x10, 0x00, 0x01};

// Returns a vector rather than the command's own type so that a test can shorten it. The parsed
// MAC is dereferenced unchecked, so `macText` must be valid.
std::vector<std::uint8_t> ClientCommand(const char* macText, platform::Ipv4Value ip,
                                        platform::Ipv4Value mask) {
    // As the dialog sends it: the address is the gateway too.
    const auto command = gvcp::BuildStaticAddressCommand(7, *gvcp::ParseMacAddress(macText),
                                                         {ip}, {mask}, {ip});
    return {command.begin(), command.end()};
}

TEST(RequestedConfiguration, ReadsWhatTheClientWritesForItsOwnMacOnly) {
    const auto asked = RequestedConfiguration(ClientCommand("02005E100001", 0xCB00714D, 0xFFFFFF00), kMac);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->ip, 0xCB00714Du);
    EXPECT_EQ(asked->mask, 0xFFFFFF00u);
    EXPECT_EQ(asked->gateway, 0xCB00714Du);

    // From here on each command differs from the accepted one in one respect: the last MAC byte,
    // then a zero address, then a length one byte short. The discovery command at the end is of
    // another kind altogether.
    EXPECT_FALSE(RequestedConfiguration(ClientCommand("02005E100002", 0xCB00714D, 0xFFFFFF00), kMac));
    EXPECT_FALSE(RequestedConfiguration(ClientCommand("02005E100001", 0, 0xFFFFFF00), kMac));
    auto cut = ClientCommand("02005E100001", 0xCB00714D, 0xFFFFFF00);
    cut.pop_back();
    EXPECT_FALSE(RequestedConfiguration(cut, kMac));
    const auto discovery = gvcp::FrameDiscoveryCommand(1);
    EXPECT_FALSE(RequestedConfiguration(discovery, kMac));
}

TEST(PrefixLengthOf, CountsContiguousMasksAndRefusesHoles) {
    EXPECT_EQ(PrefixLengthOf(0xFFFFFF00), 24u);
    EXPECT_EQ(PrefixLengthOf(0xFFFFFFFF), 32u);
    EXPECT_EQ(PrefixLengthOf(0), 0u);
    EXPECT_EQ(PrefixLengthOf(0xFFFE0000), 15u);
    EXPECT_FALSE(PrefixLengthOf(0xFF00FF00));
    // The top bit is clear, so the count stops at 0 and the rebuilt mask is 0, which differs from
    // 0x000000FF.
    EXPECT_FALSE(PrefixLengthOf(0x000000FF));
}

TEST(AnswersByBroadcast, OnlyForARequesterOutsideTheOwnSubnetOrAtTheOwnAddress) {
    const IpConfiguration own{0xCB007114, 0xFFFFFF00, 0};  // 203.0.113.20/24
    EXPECT_FALSE(AnswersByBroadcast(own, 0xCB007101));
    EXPECT_TRUE(AnswersByBroadcast(own, 0xC0000201));
    EXPECT_TRUE(AnswersByBroadcast(own, 0xCB007114));
    EXPECT_TRUE(AnswersByBroadcast(IpConfiguration{0xCB007114, 0xFFFFFFFF, 0}, 0xCB007101));
}

TEST(IsTestNetworkAddress, AcceptsTheThreeDocumentationRangesAndTheBenchmarkingRangeOnly) {
    for (const platform::Ipv4Value inside : {0xC0000200u, 0xC00002FFu, 0xC6336401u, 0xCB007114u,
                                             0xC6120000u, 0xC6120001u, 0xC613FFFFu}) {
        EXPECT_TRUE(IsTestNetworkAddress(inside)) << std::hex << inside;
    }
    for (const platform::Ipv4Value outside :
         {0xC0000300u, 0xC6336500u, 0xCB007200u, 0xC0A80001u, 0x0A000001u, 0x7F000001u, 0u,
          0xC611FFFFu, 0xC6140000u}) {
        EXPECT_FALSE(IsTestNetworkAddress(outside)) << std::hex << outside;
    }
}

}  // namespace
}  // namespace doubles

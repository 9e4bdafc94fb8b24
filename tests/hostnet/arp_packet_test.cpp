/*
 * Checks how ARP packets are built, read and judged, all in memory with no network interface.
 * Probe bytes are compared with a fixed packet and then fed back through the parser, which also
 * has to read a captured reply and refuse altered copies of it. The verdict on whether an address
 * is taken is tested apart from the parser, on ArpPacket values filled in by hand. All tests share
 * the same two hardware and two IPv4 addresses.
 */
#include "hostnet/arp_packet.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace hostnet {
namespace {

// kOwn and kOther differ only in the last byte, so a comparison that stops early would take one
// for the other.
constexpr HardwareAddress kOwn{0x02, 0x00, 0x5e, 0x10, 0x00, 0x01};
constexpr HardwareAddress kOther{0x02, 0x00, 0x5e, 0x10, 0x00, 0x02};
// The first octet is the most significant byte: 0xC6 is 198 and 0x82 is 130, the order in which
// the packet carries them.
constexpr Ipv4Value kCandidate = 0xC6336482;  // 198.51.100.130
constexpr Ipv4Value kNeighbour = 0xC6336401;  // 198.51.100.1

using Bytes = std::vector<std::uint8_t>;

// A reply from 02:00:5e:10:00:02 at 198.51.100.130 to 02:00:5e:10:00:01 at 198.51.100.1, as
// captured after the Ethernet header, with the padding that fills a minimal frame.
const Bytes kCapturedReply = {
    0x00, 0x01, 0x08, 0x00, 0x06, 0x04, 0x00, 0x02, 0x02, 0x00, 0x5e, 0x10, 0x00, 0x02,
    0xc6, 0x33, 0x64, 0x82, 0x02, 0x00, 0x5e, 0x10, 0x00, 0x01, 0xc6, 0x33, 0x64, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00};

TEST(ArpProbeTest, AsksForTheCandidateFromNoAddress) {
    const ArpPacketBytes probe = ArpProbe(kOwn, kCandidate);
    // The operation at offset 6 is 1, a request. The sender's hardware address follows at 8, its
    // IPv4 address at 14 is zero, the target hardware at 18 is zero because it is not known yet,
    // and the candidate ends the 28 bytes. A zero sender address keeps other hosts from entering
    // the candidate in their ARP caches before it is taken.
    const Bytes expected = {0x00, 0x01, 0x08, 0x00, 0x06, 0x04, 0x00, 0x01, 0x02, 0x00,
                            0x5e, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0xc6, 0x33, 0x64, 0x82};
    EXPECT_EQ(Bytes(probe.begin(), probe.end()), expected);
}

TEST(ArpProbeTest, ReadsACapturedReply) {
    // The capture is 46 bytes, 28 of packet and 18 of padding, so the parser has to accept
    // trailing bytes.
    const auto packet = ParseArpPacket(kCapturedReply);
    ASSERT_TRUE(packet.has_value());
    EXPECT_EQ(packet->operation, kArpReply);
    EXPECT_EQ(packet->senderHardware, kOther);
    EXPECT_EQ(packet->senderAddress, kCandidate);
    EXPECT_EQ(packet->targetHardware, kOwn);
    EXPECT_EQ(packet->targetAddress, kNeighbour);
}

TEST(ArpProbeTest, ReadsItsOwnProbeBack) {
    const ArpPacketBytes probe = ArpProbe(kOwn, kCandidate);
    const auto packet = ParseArpPacket(probe);
    ASSERT_TRUE(packet.has_value());
    EXPECT_EQ(packet->operation, kArpRequest);
    EXPECT_EQ(packet->senderAddress, 0u);
    EXPECT_EQ(packet->targetAddress, kCandidate);
}

struct MalformedCase {
    const char* name;
    std::size_t offset;  // byte to change in the captured reply; its size: cut it there
    std::uint8_t value;
    friend void PrintTo(const MalformedCase& row, std::ostream* out) { *out << row.name; }
};

class ArpRefusalTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(ArpRefusalTest, RefusesWhatIsNotEthernetIpv4Arp) {
    const MalformedCase& c = GetParam();
    // Each row changes its own copy, so exactly one thing is wrong with an otherwise good reply.
    Bytes bytes = kCapturedReply;
    if (c.offset >= kArpPacketSize) {
        // Cuts into the packet itself; dropping only the last byte of the capture would remove
        // padding and still leave a readable reply.
        bytes.resize(kArpPacketSize - 1);
    } else {
        bytes[c.offset] = c.value;
    }
    EXPECT_FALSE(ParseArpPacket(bytes).has_value());
}

// Each offset hits one header field: 0x86 at offset 2 turns the protocol 0x0800 into 0x8600, and
// the operations 3 and 0 lie just outside request (1) and reply (2).
INSTANTIATE_TEST_SUITE_P(
    Malformed, ArpRefusalTest,
    testing::Values(MalformedCase{"OneByteShort", kArpPacketSize, 0},
                    MalformedCase{"NotEthernet", 1, 6},
                    MalformedCase{"NotIpv4", 2, 0x86},
                    MalformedCase{"HardwareLength", 4, 8},
                    MalformedCase{"ProtocolLength", 5, 16},
                    MalformedCase{"ReverseArpOperation", 7, 3},
                    MalformedCase{"OperationZero", 7, 0}),
    testsupport::CaseName());

// The size has to be checked before any field is read.
TEST(ArpProbeTest, EmptyInputIsRefused) { EXPECT_FALSE(ParseArpPacket({}).has_value()); }

struct InUseCase {
    const char* name;
    std::uint16_t operation;
    HardwareAddress sender;
    Ipv4Value senderAddress;
    Ipv4Value targetAddress;
    Ipv4Value candidate;
    bool inUse;
    friend void PrintTo(const InUseCase& row, std::ostream* out) { *out << row.name; }
};

class AddressInUseTest : public testing::TestWithParam<InUseCase> {};

TEST_P(AddressInUseTest, JudgesWhatTheLinkSaid) {
    const InUseCase& c = GetParam();
    ArpPacket packet;
    packet.operation = c.operation;
    packet.senderHardware = c.sender;
    packet.senderAddress = c.senderAddress;
    packet.targetAddress = c.targetAddress;
    EXPECT_EQ(ShowsAddressInUse(packet, c.candidate, kOwn), c.inUse);
}

// A packet sent from the candidate address shows it in use, whether request or reply. A request
// from address zero for the candidate is a probe, and counts only when it comes from other
// hardware; the two probe rows differ in nothing else. A neighbour with its own address asking for
// the candidate is just looking it up, which proves no holder. In the last row sender and
// candidate are both zero, and that match must not count.
INSTANTIATE_TEST_SUITE_P(
    Link, AddressInUseTest,
    testing::Values(
        InUseCase{"ReplyFromTheCandidate", kArpReply, kOther, kCandidate, 0, kCandidate, true},
        InUseCase{"AnnouncementOfTheCandidate", kArpRequest, kOther, kCandidate, kCandidate,
                  kCandidate, true},
        InUseCase{"RequestFromTheCandidate", kArpRequest, kOther, kCandidate, kNeighbour,
                  kCandidate, true},
        InUseCase{"AnotherDevicesProbe", kArpRequest, kOther, 0, kCandidate, kCandidate, true},
        InUseCase{"OurOwnProbe", kArpRequest, kOwn, 0, kCandidate, kCandidate, false},
        InUseCase{"ProbeForAnotherAddress", kArpRequest, kOther, 0, kNeighbour, kCandidate, false},
        InUseCase{"NeighbourAsksForTheCandidate", kArpRequest, kOther, kNeighbour, kCandidate,
                  kCandidate, false},
        InUseCase{"ReplyFromAnotherAddress", kArpReply, kOther, kNeighbour, kCandidate, kCandidate,
                  false},
        InUseCase{"NoAddressIsNeverHeld", kArpRequest, kOther, 0, 0, 0, false}),
    testsupport::CaseName());

}  // namespace
}  // namespace hostnet

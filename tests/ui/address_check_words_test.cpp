// The window's words for what the checks around a static-address command found: one row per
// outcome the discovery after can give, and the refusals before sending.
#include "ui/address_check_words.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ui {
namespace {

using namespace std::chrono_literals;
using operations::CheckedSet;
using operations::SeenDevice;

// Dereferences the parse result unchecked, so it may be given well-formed literals only.
platform::Ipv4Value Ip(const char* text) { return *platform::ParseDottedIpv4(text); }

constexpr gvcp::MacAddress kCamera(gvcp::MacAddress::Bytes{0x02, 0x00, 0x5E, 0x10, 0x00, 0x01});
constexpr gvcp::MacAddress kOther(gvcp::MacAddress::Bytes{0x02, 0x00, 0x5E, 0x10, 0x00, 0x02});

CheckedSet Checked(CheckedSet::Kind kind, operations::SetOutcome::Kind sent) {
    CheckedSet checked;
    checked.kind = kind;
    checked.sent.line = 4;
    checked.sent.kind = sent;
    checked.sent.assignment = {kCamera, Ip("192.0.2.40"), Ip("255.255.255.0"), 0};
    checked.checked = true;
    return checked;
}

struct WordsCase {
    const char* name;
    CheckedSet checked;
    // Holds a discovery just for the row whose scan could not be sent; the other rows pass an
    // empty optional.
    std::optional<operations::Discovery> after;
    const char* words;
    friend void PrintTo(const WordsCase& row, std::ostream* out) { *out << row.name; }
};

class CheckedSetWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(CheckedSetWordsTest, SaysWhatTheScanAfterFound) {
    // The 500 ms is passed for the call's sake: no expected sentence in these rows mentions it.
    EXPECT_EQ(CheckedSetWords(GetParam().checked, 500ms, GetParam().after), GetParam().words);
}

// Two sightings that both count as elsewhere: the first has another address, the second the wanted
// address with mask 255.255.0.0. The second also has no interface name, so its index is shown
// instead, as "interface #4".
CheckedSet SeenElsewhere() {
    CheckedSet checked = Checked(CheckedSet::Kind::NotSeen, operations::SetOutcome::Kind::Done);
    checked.seenAt = {{kCamera, Ip("192.0.2.12"), Ip("255.255.255.0"), 3, "eth1"},
                      {kCamera, Ip("192.0.2.40"), Ip("255.255.0.0"), 4, ""}};
    return checked;
}

CheckedSet Sharing() {
    CheckedSet checked = Checked(CheckedSet::Kind::Shares, operations::SetOutcome::Kind::Done);
    checked.seenAt = {{kCamera, Ip("192.0.2.40"), Ip("255.255.255.0"), 3, "eth1"}};
    checked.sharesWith = {{kOther, Ip("192.0.2.40"), Ip("255.255.255.0"), 3, "eth1"}};
    return checked;
}

operations::Discovery UnsentScan() {
    operations::Discovery discovery;
    discovery.notSent = operations::Discovery::NotSent::NoBroadcastInterface;
    return discovery;
}

// The first row shows the scan outweighing the command: no acknowledge came, yet the camera was
// seen at its new address, so the words say done. The last row is the reverse: the command was
// acknowledged, but without a scan the words must not claim the address was checked.
INSTANTIATE_TEST_SUITE_P(
    Rows, CheckedSetWordsTest,
    testing::Values(
        WordsCase{"DoneWithoutAcknowledge",
                  Checked(CheckedSet::Kind::DoneWithoutAck, operations::SetOutcome::Kind::NoAnswer), {},
                  "Line 4: 02:00:5E:10:00:01: done (no acknowledge): now 192.0.2.40 / 255.255.255.0, "
                  "gateway none, seen there."},
        WordsCase{"SeenElsewhereAndWithAnotherMask", SeenElsewhere(), {},
                  "Line 4: 02:00:5E:10:00:01: acknowledged, but not seen at 192.0.2.40 / 255.255.255.0; "
                  "seen at 192.0.2.12 / 255.255.255.0 on eth1, 192.0.2.40 / 255.255.0.0 on interface #4."},
        WordsCase{"SharesItsNewAddress", Sharing(), {},
                  "Line 4: 02:00:5E:10:00:01: now shares 192.0.2.40 with 02:00:5E:10:00:02 on eth1."},
        WordsCase{"ScanAfterNotSent", Checked(CheckedSet::Kind::Unchecked, operations::SetOutcome::Kind::Done),
                  UnsentScan(),
                  "Line 4: 02:00:5E:10:00:01: acknowledged 192.0.2.40 / 255.255.255.0, gateway none, but not "
                  "checked: the scan after could not be sent: no network interface can broadcast."}),
    testsupport::CaseName());

// A swap is refused with the holder's MAC and the other line's number, 7, so the reader can find
// both lines of the plan. An address that answered ARP has no known holder; there the sentence is
// built from the assignment's address alone.
TEST(AddressRefusalWordsTest, NamesTheOtherLineOfASwapAndTheLinkThatAnswered) {
    operations::AddressRefusal swapped;
    swapped.kind = operations::AddressRefusal::Kind::Swapped;
    swapped.assignment = {kCamera, Ip("192.0.2.12"), Ip("255.255.255.0"), 0};
    swapped.holder = {kOther, Ip("192.0.2.12"), Ip("255.255.255.0"), 3, "eth1"};
    swapped.otherLine = 7;
    EXPECT_EQ(AddressRefusalWords(swapped),
              "192.0.2.12 is held by 02:00:5E:10:00:02 of line 7, which is to take this camera's address: the "
              "two lines swap addresses");
    operations::AddressRefusal answered;
    answered.kind = operations::AddressRefusal::Kind::Answered;
    answered.assignment = swapped.assignment;
    EXPECT_EQ(AddressRefusalWords(answered), "something on the link answers ARP for 192.0.2.12");
}

}  // namespace
}  // namespace ui

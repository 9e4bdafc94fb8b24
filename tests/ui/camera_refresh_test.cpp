// The status line under the camera list: counts, and whatever may leave the list incomplete.
#include "tests/support/case_name.h"
#include "ui/camera_refresh.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

namespace {

// Checks by tables of cases the two functions behind a refresh of the camera list.
// ui::RefreshStatus gets a prepared outcome and three counts, and its whole sentence is compared,
// so punctuation matters too. ui::RefreshWait gets durations and two time points that the test
// builds itself. No clock is read and no interface is queried, so the results do not depend on the
// host.
struct StatusCase {
    const char* name;
    ui::RefreshOutcome outcome;
    std::size_t listed, shown, marked;
    const char* expected;
};

ui::RefreshOutcome WithInterfaces(std::vector<platform::Ipv4Interface> interfaces) {
    ui::RefreshOutcome outcome;
    outcome.interfaces = std::move(interfaces);
    return outcome;
}

ui::RefreshOutcome NotSent(operations::Discovery::NotSent why) {
    ui::RefreshOutcome outcome;
    outcome.discovery.notSent = why;
    return outcome;
}

const platform::Ipv4Interface kLoopback{"lo", 1, 0x7F000001, 0xFF000000, true, true, false, true};
const platform::Ipv4Interface kWorking{"eth0", 2, 0xC0A80001, 0xFFFFFF00, true, false, true, true};
// Its flags differ from those of kNoCarrier only in the first. With no flag set it must still be
// named once, as down, and not again as lacking carrier.
const platform::Ipv4Interface kDown{"eth1", 3, 0xC0A80101, 0xFFFFFF00, false, false, false, false};
const platform::Ipv4Interface kNoCarrier{"eth2", 4, 0xC0A80201, 0xFFFFFF00, true, false, false, false};
// Shares name and index with kNoCarrier: an interface with two addresses gives two entries, yet
// the line must name eth2 once.
const platform::Ipv4Interface kNoCarrierSecondAddress{"eth2", 4, 0xC0A80301, 0xFFFFFF00, true, false, false, false};

class RefreshStatusLine : public testing::TestWithParam<StatusCase> {};

TEST_P(RefreshStatusLine, SaysWhatTheListHoldsAndWhatMayBeMissing) {
    const StatusCase& row = GetParam();
    EXPECT_EQ(ui::RefreshStatus(row.outcome, row.listed, row.shown, row.marked), row.expected);
}

// The shown count is left out when it equals the listed one, and the marked count when it is 0: 1,
// 1, 0 gives "1 camera."
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshStatusLine,
    testing::Values(
        StatusCase{"Counts", WithInterfaces({kLoopback, kWorking}), 1, 1, 0, "1 camera."},
        StatusCase{"FilteredAndMarked", WithInterfaces({kWorking}), 12, 3, 2,
                   "12 cameras, 3 shown, 2 marked."},
        StatusCase{"DownAndNoCarrierNamedOnce",
                   WithInterfaces({kWorking, kDown, kNoCarrier, kNoCarrierSecondAddress}), 0, 0, 0,
                   "0 cameras. Down, not asked: eth1. No carrier, not asked: eth2."},
        StatusCase{"NothingCanBroadcast",
                   NotSent(operations::Discovery::NotSent::NoBroadcastInterface), 0, 0, 0,
                   "Nothing can broadcast: every interface is down, has no carrier or is "
                   "loopback. Connect the camera network and refresh."},
        StatusCase{"AnswersLost",
                   [] {
                       ui::RefreshOutcome outcome = WithInterfaces({kWorking});
                       outcome.discovery.droppedBySystem = 7;
                       return outcome;
                   }(),
                   5, 5, 0,
                   "5 cameras. 7 answers were lost to a full receive queue: cameras may be "
                   "missing."}),
    testsupport::CaseName{});

// rfind from position 0 can match only at the start, so this checks the prefix and leaves the
// system's reason open.
TEST(RefreshStatusLine, InterfacesUnreadSayWhy) {
    ui::RefreshOutcome outcome;
    outcome.interfacesStatus = platform::SystemStatus::Failure(EACCES);
    EXPECT_EQ(ui::RefreshStatus(outcome, 0, 0, 0).rfind("Cannot list this computer's interfaces: ", 0), 0u);
}

}  // namespace

namespace {

using namespace std::chrono_literals;

struct WaitCase {
    const char* name;
    std::optional<std::chrono::milliseconds> earlierAgo;  // none: no earlier discovery
    std::chrono::milliseconds ackDelay;
    std::chrono::milliseconds wait;
};

class RefreshWaits : public testing::TestWithParam<WaitCase> {};

// The refresh's own window is 1000 ms.
TEST_P(RefreshWaits, LastAWindowPastAnEarlierDiscoveryAndPastTheLongestAckDelay) {
    // An hour past the epoch keeps even the time 60 s earlier after the epoch.
    const auto now = std::chrono::steady_clock::time_point{} + 1h;
    const auto earlier = GetParam().earlierAgo
                             ? std::optional(now - *GetParam().earlierAgo)
                             : std::nullopt;
    EXPECT_EQ(ui::RefreshWait(1000ms, now, earlier, GetParam().ackDelay), GetParam().wait);
}

// The rows fit the larger of two times: the window plus what is left of the earlier discovery's
// window, and the ack delay plus 250 ms. Sent 300 ms ago, that is 1000 + 700 = 1700 ms. The part
// left is capped at one window, so a discovery 500 ms ahead of now gives 2000 ms, not 2500. The
// ack delay is not added on top: 3000 ms right after a scan gives 3250 ms.
INSTANTIATE_TEST_SUITE_P(
    Rows, RefreshWaits,
    testing::Values(WaitCase{"NoEarlierDiscovery", std::nullopt, 0ms, 1000ms},
                    WaitCase{"JustSent", 0ms, 0ms, 2000ms},
                    WaitCase{"PartOfItsWindowLeft", 300ms, 0ms, 1700ms},
                    WaitCase{"ItsWindowOver", 1000ms, 0ms, 1000ms},
                    WaitCase{"LongAgo", 60'000ms, 0ms, 1000ms},
                    WaitCase{"ClockAheadOfNow", -500ms, 0ms, 2000ms},
                    WaitCase{"AckDelayWithinTheWindow", std::nullopt, 500ms, 1000ms},
                    WaitCase{"AckDelayPastTheWindow", std::nullopt, 3000ms, 3250ms},
                    WaitCase{"AckDelayAfterAScan", 0ms, 3000ms, 3250ms},
                    WaitCase{"ScanOutlastsTheAckDelay", 0ms, 1500ms, 2000ms}),
    testsupport::CaseName{});

}  // namespace

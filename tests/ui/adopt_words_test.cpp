// What the window reports of each way a planned camera's move can end, and whether the report
// counts as a failure and as a change the list must show.
#include "ui/adopt_words.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ui {
namespace {

using operations::AdoptOutcome;
using Kind = operations::AdoptOutcome::Kind;

// Pins the wording and the two flags that AdoptReport derives from a finished adoption. Each row
// of the table pairs an AdoptResult built by OneCamera with the text, failed and changedCameras
// expected of it, and one parameterised test compares all three. OneCamera gives the plan, the
// in-use checks and the outcomes one entry each at the same position, so a row varies only the
// outcome and, where needed, the in-use state. Nothing is sent; the results are made by hand.
operations::AdoptResult OneCamera(const AdoptOutcome& outcome,
                                  operations::InUseCheck::State inUse = operations::InUseCheck::State::Free) {
    operations::AdoptResult result;
    operations::Adoption adoption;
    adoption.camera.mac = gvcp::MacAddress({0x02, 0x00, 0x5E, 0x10, 0x00, 0x01});
    adoption.camera.address = 0xC0000214;  // 192.0.2.20
    adoption.interfaceName = "eth0";
    adoption.newAddress = 0xC6336481;  // 198.51.100.129
    adoption.newMask = 0xFFFFFF00;
    result.plan.adoptions.push_back(adoption);
    operations::InUseCheck check;
    check.state = inUse;
    // The basis follows the state: in use goes with Privilege, which the LeftAloneInUse row
    // expects to read as control by another application.
    check.basis = inUse == operations::InUseCheck::State::InUse ? operations::InUseCheck::Basis::Privilege
                                                                : operations::InUseCheck::Basis::Unreachable;
    result.inUse.push_back(check);
    result.outcomes.push_back(outcome);
    // The NoAnswer row quotes this wait as "no answer within 4000 ms".
    result.setWait = std::chrono::milliseconds{4000};
    return result;
}

// Sets only the kind, which is enough for the two rows with a store: Done and HeldByAnother.
gvcp::SettingOutcome Stored(gvcp::SettingOutcome::Kind kind) {
    gvcp::SettingOutcome outcome;
    outcome.kind = kind;
    return outcome;
}

struct ReportCase {
    const char* name;
    operations::AdoptResult result;
    std::string text;
    bool failed;
    bool changed;
    // GoogleTest finds this by argument-dependent lookup and prints a failing row by its name
    // instead of its bytes.
    friend void PrintTo(const ReportCase& row, std::ostream* out) { *out << row.name; }
};

class AdoptReportOf : public testing::TestWithParam<ReportCase> {};

TEST_P(AdoptReportOf, SaysWhatBecameOfTheCamera) {
    const ActionReport report = AdoptReport(GetParam().result);
    EXPECT_EQ(report.text, GetParam().text);
    EXPECT_EQ(report.failed, GetParam().failed);
    EXPECT_EQ(report.changedCameras, GetParam().changed);
}

// The trailing space parts the MAC from the words after it. The rows wrap it in std::string
// because two char pointers cannot be joined with +.
constexpr const char* kMac = "02:00:5E:10:00:01 ";

INSTANTIATE_TEST_SUITE_P(
    Rows, AdoptReportOf,
    testing::Values(
        ReportCase{"Adopted", OneCamera({Kind::Adopted, {}, {}, std::nullopt, {}, {}}),
                   std::string(kMac) + "moved from 192.0.2.20 to 198.51.100.129\n", false, true},
        ReportCase{"AdoptedAndStored",
                   OneCamera({Kind::Adopted, {}, {}, Stored(gvcp::SettingOutcome::Kind::Done), {}, {}}),
                   std::string(kMac) + "moved from 192.0.2.20 to 198.51.100.129; stored as its "
                                       "persistent address\n",
                   false, true},
        ReportCase{"AdoptedButNotStored",
                   OneCamera({Kind::Adopted, {}, {}, Stored(gvcp::SettingOutcome::Kind::HeldByAnother), {}, {}}),
                   std::string(kMac) + "moved from 192.0.2.20 to 198.51.100.129; its persistent "
                                       "address not stored: another application controls it\n",
                   true, true},
        ReportCase{"Refused",
                   OneCamera({Kind::Refused, gvcp::Status::AccessDenied, {}, std::nullopt, {}, {}}),
                   std::string(kMac) + "not moved: it refused the command (0x8006 "
                                       "GEV_STATUS_ACCESS_DENIED)\n",
                   true, false},
        ReportCase{"NotSeenButSeenElsewhere",
                   OneCamera({Kind::NotSeen, {}, {}, std::nullopt,
                              {operations::SeenDevice{{}, 0xC0000214, 0xFFFFFF00, 2, "eth0"}}, {}}),
                   std::string(kMac) + "took the command to move to 198.51.100.129, but does not "
                                       "answer there; it answers at 192.0.2.20\n",
                   true, true},
        ReportCase{"SharesItsNewAddress",
                   OneCamera({Kind::SharesAddress, {}, {}, std::nullopt, {},
                              {operations::SeenDevice{{}, 0xC6336481, 0xFFFFFF00, 2, "eth0"}}}),
                   std::string(kMac) + "moved to 198.51.100.129, but another device answers "
                                       "there too\n",
                   true, true},
        ReportCase{"NoAnswer", OneCamera({Kind::NoAnswer, {}, {}, std::nullopt, {}, {}}),
                   std::string(kMac) + "not moved: no answer within 4000 ms\n", true, false},
        ReportCase{"LeftAloneInUse",
                   OneCamera({Kind::LeftAlone, {}, {}, std::nullopt, {}, {}}, operations::InUseCheck::State::InUse),
                   std::string(kMac) + "left alone at 192.0.2.20: another application controls it\n",
                   false, false}),
    testsupport::CaseName());

}  // namespace
}  // namespace ui

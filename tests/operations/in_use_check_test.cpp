/*
 * Checks how the register reads of a camera become a verdict on whether it is in use, and when the
 * host has a path to ask it at all. The first table builds readings by hand, in the order MAC
 * high, MAC low, control register, and compares the state and basis that JudgeReadings gives. The
 * second sets a camera address against a fixed host with two interfaces and compares the path that
 * PathFor picks.
 */
#include "operations/in_use_check.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace operations {
namespace {

using gvcp::CommandOutcome;
using Reading = gvcp::CommandResult<std::uint32_t>;
using State = InUseCheck::State;
using Basis = InUseCheck::Basis;

// Split over the two registers, this MAC reads 0x0200 in the high one and 0x5E100013 in the low
// one; the rows rely on these two values to mean the right device.
const gvcp::MacAddress kCamera({0x02, 0x00, 0x5E, 0x10, 0x00, 0x13});

// These three helpers cover the outcomes the rows need. The value 0 in a refused or silent reading
// is a filler and must not be taken for a free control register.
Reading Read(std::uint32_t value) { return Reading{{CommandOutcome::Kind::Done, {}, {}}, value}; }
Reading Refused(gvcp::Status status) {
    return Reading{{CommandOutcome::Kind::Refused, status, {}}, 0};
}
Reading Silent() { return Reading{{CommandOutcome::Kind::NoAnswer, {}, {}}, 0}; }

// GoogleTest finds PrintTo by argument-dependent lookup and then shows the row's name in a failure
// message instead of its bytes.
struct JudgeCase {
    const char* name;
    InUseReadings readings;
    State state;
    Basis basis;
    friend void PrintTo(const JudgeCase& row, std::ostream* out) { *out << row.name; }
};

class Judge : public testing::TestWithParam<JudgeCase> {};

TEST_P(Judge, GivesTheVerdictOfTheReadings) {
    const InUseCheck check = JudgeReadings(kCamera, GetParam().readings);
    EXPECT_EQ(check.state, GetParam().state);
    EXPECT_EQ(check.basis, GetParam().basis);
}

// Only the two lowest bits of the control register count: 0x2 and 0x3 mean in use, while
// 0xFFFFFFFC has both clear and means free. The MAC must match in both halves first, so another
// device gives CannotTell even with a register of 0. AccessDenied on any read shown here means in
// use; another refusal or silence proves nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, Judge,
    testing::Values(
        JudgeCase{"NoControlBits", {Read(0x0200), Read(0x5E100013), Read(0x0)}, State::Free, Basis::Privilege},
        JudgeCase{"ControlBit", {Read(0x0200), Read(0x5E100013), Read(0x2)}, State::InUse, Basis::Privilege},
        JudgeCase{"ExclusiveBits", {Read(0x0200), Read(0x5E100013), Read(0x3)}, State::InUse, Basis::Privilege},
        JudgeCase{"OtherBitsOnly", {Read(0x0200), Read(0x5E100013), Read(0xFFFFFFFC)}, State::Free, Basis::Privilege},
        JudgeCase{"MacReadRefusedAccessDenied", {Refused(gvcp::Status::AccessDenied), std::nullopt, std::nullopt},
                  State::InUse, Basis::AccessDenied},
        JudgeCase{"ControlRegisterRefusedAccessDenied",
                  {Read(0x0200), Read(0x5E100013), Refused(gvcp::Status::AccessDenied)},
                  State::InUse, Basis::AccessDenied},
        JudgeCase{"AnotherDeviceAnswers", {Read(0x0200), Read(0x5E100012), Read(0x0)},
                  State::CannotTell, Basis::AnotherDevice},
        JudgeCase{"MacHighOfAnotherDevice", {Read(0x0201), Read(0x5E100013), Read(0x0)},
                  State::CannotTell, Basis::AnotherDevice},
        JudgeCase{"NoAnswer", {Silent(), std::nullopt, std::nullopt}, State::CannotTell, Basis::ReadFailed},
        JudgeCase{"OtherRefusal", {Read(0x0200), Read(0x5E100013), Refused(gvcp::Status{0x8001})},
                  State::CannotTell, Basis::ReadFailed}),
    testsupport::CaseName());

struct PathCase {
    const char* name;
    platform::Ipv4Value address;
    CheckPath path;
    friend void PrintTo(const PathCase& row, std::ostream* out) { *out << row.name; }
};

class Path : public testing::TestWithParam<PathCase> {};

// The camera was seen on index 2, which is eth0, so only eth0's subnet can give a path.
TEST_P(Path, AsksOnlyWhatTheHostCanReachOnTheCamerasInterface) {
    const std::vector<platform::Ipv4Interface> host{
        {"eth0", 2, 0xC6336401, 0xFFFFFF00, true, false, true},   // 198.51.100.1/24
        {"eth1", 3, 0xCB007101, 0xFFFFFF00, true, false, true}};  // 203.0.113.1/24
    Adoption adoption;
    adoption.camera.mac = kCamera;
    adoption.camera.address = GetParam().address;
    adoption.interfaceIndex = 2;
    EXPECT_EQ(PathFor(adoption, host), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Path,
    testing::Values(PathCase{"InTheSubnet", 0xC633640A, CheckPath::ByMac},
                    PathCase{"OffEverySubnet", 0xC0000214, CheckPath::None},
                    PathCase{"InTheSubnetOfAnotherInterface", 0xCB00711E, CheckPath::None},
                    PathCase{"NoAddress", 0, CheckPath::None},
                    PathCase{"NetworkAddress", 0xC6336400, CheckPath::None},
                    PathCase{"BroadcastAddress", 0xC63364FF, CheckPath::None},
                    PathCase{"TheHostsOwn", 0xC6336401, CheckPath::None}),
    testsupport::CaseName());

}  // namespace
}  // namespace operations

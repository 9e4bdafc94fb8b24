// Register access over the test network: what tshark's dissector makes of every register
// command and acknowledge, and an implementation nobody here wrote.
#include "gvcp/control_session.h"
#include "gvcp/register_client.h"
#include "tests/netlab/lab_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netlab {
namespace {

using namespace std::chrono_literals;
using gvcp::CommandOutcome;

// None of the layout's addresses in lab_support.h has this value, so a register or datagram that
// shows it got it from a write in these tests.
constexpr platform::Ipv4Value kPersistentIp = 0xC6336414;  // 198.51.100.20

// Only the camera's address differs between the clients here. The values are positional, so their
// order has to follow the members of RegisterClientSettings.
gvcp::RegisterClientSettings ClientFor(platform::Ipv4Value camera) {
    return gvcp::RegisterClientSettings{camera, gvcp::kGvcpPort, 250ms, 4};
}

// FinishFields returns one map per datagram, keyed by these names, and the checks below read cells
// with at(), which throws for a missing key. A field has to be listed here before a test can look
// at it. A command fills gvcp.cmd.command and an acknowledge fills gvcp.ack; the cell that does
// not apply stays empty.
const std::vector<std::string> kRegisterFields{
    "ip.src", "ip.dst", "gvcp.message_key_code", "gvcp.cmd.flags", "gvcp.cmd.command",
    "gvcp.ack", "gvcp.cmd.status", "gvcp.cmd.payloadlength", "gvcp.cmd.req_id",
    "gvcp.cmd.readmem.bootstrapregister", "gvcp.cmd.readmem.count",
    "gvcp.cmd.writereg.bootstrapregister", "gvcp.bootstrap.control.controlaccess",
    "gvcp.bootstrap.persistentip",
    "gvcp.bootstrap.heartbeattimeout", "gvcp.bootstrap.userdefinedname", "_ws.malformed",
    "_ws.expert.severity", "_ws.expert.message"};

// Runs a fixed script of register calls against the device double while tshark records, then
// compares the capture with a table of the datagrams the script must produce. The dissector is the
// second opinion: it has to read the same addresses, values and lengths that the client meant to
// send.
TEST_F(LabTest, TsharkDecodesEveryRegisterCommandAndAcknowledgeAsSent) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    // Recording has to begin before the session is made, because taking control already sends
    // requests 1 and 2, which head the table below.
    Capture capture("registers");
    ASSERT_TRUE(capture.Started());

    gvcp::RegisterClient client(ClientFor(kNear));
    // This client counts its own request ids, so its single write carries 0x0001 again, as the
    // last pair of the table expects.
    gvcp::RegisterClient other(ClientFor(kNear));
    // Six characters and ten zero bytes make the 16 that ReadMemory asks for below; the comparison
    // there covers the padding too.
    const gvcp::Datagram name{'C', 'e', 'l', 'l', ' ', '7', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    {
        // The session lives only as long as this block. Its end sends the release, which must
        // happen before the capture is finished or the last two datagrams would be absent.
        gvcp::ControlSession session(client);  // ids 1 and 2: heartbeat timeout, privilege
        ASSERT_TRUE(session.Held());
        EXPECT_TRUE(client.WriteRegister(gvcp::bootstrap::kPersistentIpAddress, kPersistentIp).Done());
        EXPECT_TRUE(client.WriteMemory(gvcp::bootstrap::kUserDefinedName, name).Done());
        EXPECT_EQ(client.ReadMemory(gvcp::bootstrap::kUserDefinedName, 16).value, name);
        // Sent while the session still holds control, so the camera refuses it; on the wire this
        // is status 0x8006 in the last row of the table.
        EXPECT_EQ(other.WriteRegister(gvcp::bootstrap::kPersistentIpAddress, 1).status,
                  gvcp::Status::AccessDenied);
    }
    const auto rows = capture.FinishFields(kRegisterFields);

    // Each command once (no resends on a quiet network), each answered by its own ack.
    struct Expected {
        // An empty command or ack means that the cell itself must be empty, so a row describes
        // either a command or an acknowledge.
        std::string command, ack, status, source, requestId, payloadLength;
    };
    // Rows come in pairs of command and acknowledge with one request id. The lengths follow from
    // the contents: a register write is 4 address bytes and 4 value bytes, 0x0008; the name is 4
    // address bytes and 16 data bytes, 0x0014, both when written and when read back.
    const std::vector<Expected> expected{
        {"0x0080", "", "", "198.51.100.1", "0x0001", "0x0004"},
        {"", "0x0081", "0x0000", "198.51.100.10", "0x0001", "0x0004"},
        {"0x0082", "", "", "198.51.100.1", "0x0002", "0x0008"},
        {"", "0x0083", "0x0000", "198.51.100.10", "0x0002", "0x0004"},
        {"0x0082", "", "", "198.51.100.1", "0x0003", "0x0008"},
        {"", "0x0083", "0x0000", "198.51.100.10", "0x0003", "0x0004"},
        {"0x0086", "", "", "198.51.100.1", "0x0004", "0x0014"},
        {"", "0x0087", "0x0000", "198.51.100.10", "0x0004", "0x0004"},
        {"0x0084", "", "", "198.51.100.1", "0x0005", "0x0008"},
        {"", "0x0085", "0x0000", "198.51.100.10", "0x0005", "0x0014"},
        {"0x0082", "", "", "198.51.100.1", "0x0001", "0x0008"},
        {"", "0x0083", "0x8006", "198.51.100.10", "0x0001", "0x0004"},
    };
    // Heartbeats may fall anywhere in between; the release comes last.
    std::vector<std::map<std::string, std::string>> work;
    for (const auto& row : rows) {
        // The script's one register read, of the heartbeat timeout, has id 1 and stays in the
        // work. A register read with another id is taken for a heartbeat and left out, since its
        // position depends on timing.
        const bool heartbeat = row.at("gvcp.cmd.command") == "0x0080" && row.at("gvcp.cmd.req_id") != "0x0001";
        const bool heartbeatAck = row.at("gvcp.ack") == "0x0081" && row.at("gvcp.cmd.req_id") != "0x0001";
        if (!heartbeat && !heartbeatAck) {
            work.push_back(row);
        }
        // Checked for each row, including the heartbeats that were left out of the work.
        EXPECT_EQ(row.at("_ws.malformed"), "");
        EXPECT_TRUE(BelowWarning(row.at("_ws.expert.severity")))
            << row.at("gvcp.cmd.command") << row.at("gvcp.ack") << ": " << row.at("_ws.expert.message");
        // Key and flags belong to the command header; an acknowledge has neither, so its cells are
        // not compared.
        if (!row.at("gvcp.cmd.command").empty()) {
            EXPECT_EQ(row.at("gvcp.message_key_code"), "0x42");
            EXPECT_EQ(row.at("gvcp.cmd.flags"), "0x01");
        }
    }
    // Fatal on a mismatch, because the code below indexes up to this size: 12 rows of the table,
    // the release at 12 and its acknowledge at 13.
    ASSERT_EQ(work.size(), expected.size() + 2) << "the work, then the release and its ack";
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE("datagram " + std::to_string(index));
        EXPECT_EQ(work[index].at("gvcp.cmd.command"), expected[index].command);
        EXPECT_EQ(work[index].at("gvcp.ack"), expected[index].ack);
        EXPECT_EQ(work[index].at("gvcp.cmd.status"), expected[index].status);
        EXPECT_EQ(work[index].at("ip.src"), expected[index].source);
        EXPECT_EQ(work[index].at("gvcp.cmd.req_id"), expected[index].requestId);
        EXPECT_EQ(work[index].at("gvcp.cmd.payloadlength"), expected[index].payloadLength);
    }
    // Even indexes are commands and odd ones their acknowledges: 1 answers the timeout read, 2
    // takes control, 4 writes the address, 6 writes the name, 8 asks for it and 9 brings it back.
    EXPECT_EQ(work[1].at("gvcp.bootstrap.heartbeattimeout"), "3000");
    EXPECT_EQ(work[2].at("gvcp.cmd.writereg.bootstrapregister"), "0x00000a00");
    EXPECT_EQ(work[2].at("gvcp.bootstrap.control.controlaccess"), "1");
    EXPECT_EQ(work[4].at("gvcp.cmd.writereg.bootstrapregister"), "0x0000064c");
    EXPECT_EQ(work[4].at("gvcp.bootstrap.persistentip"), "198.51.100.20");
    EXPECT_EQ(work[6].at("gvcp.bootstrap.userdefinedname"), "Cell 7");
    EXPECT_EQ(work[8].at("gvcp.cmd.readmem.bootstrapregister"), "0x000000e8");
    EXPECT_EQ(work[8].at("gvcp.cmd.readmem.count"), "0x0010");
    EXPECT_EQ(work[9].at("gvcp.bootstrap.userdefinedname"), "Cell 7");
    const auto& release = work[expected.size()];
    EXPECT_EQ(release.at("gvcp.cmd.command"), "0x0082");
    EXPECT_EQ(release.at("gvcp.cmd.writereg.bootstrapregister"), "0x00000a00");
    EXPECT_EQ(release.at("gvcp.bootstrap.control.controlaccess"), "0");
    EXPECT_EQ(work.back().at("gvcp.cmd.status"), "0x0000");
}

// Repeats the control and write steps against a camera program from outside the project, and reads
// the result with that program's own tool.
TEST_F(LabTest, TheIndependentCameraKeepsThePersistentAddressWrittenUnderControl) {
    IndependentCamera arv;
    ASSERT_TRUE(arv.Ready());
    gvcp::RegisterClient client(ClientFor(kArv));
    {
        gvcp::ControlSession session(client);
        ASSERT_TRUE(session.Held()) << static_cast<int>(session.Taken().kind);
        ASSERT_TRUE(client.WriteRegister(gvcp::bootstrap::kPersistentIpAddress, kPersistentIp).Done());
        // A second application is shut out while this one holds control.
        gvcp::RegisterClient other(ClientFor(kArv));
        // Destroyed before the outer session, so the first application holds control for the whole
        // life of this attempt.
        gvcp::ControlSession refused(other);
        EXPECT_EQ(refused.Taken().kind, gvcp::TakeControlOutcome::Kind::HeldByAnother);
    }
    // Read after the session has ended and by a separate process, so the value must be stored in
    // the camera. The tool prints the register with eight digits, and 0xc6336414 is 198.51.100.20.
    const std::string shown =
        RunToEnd({"arv-tool-0.8", "-a", "198.51.100.40", "control", "R[0x064C]"});
    EXPECT_NE(shown.find("R[0x0000064c] = 0xc6336414"), std::string::npos) << shown;
}

}  // namespace
}  // namespace netlab

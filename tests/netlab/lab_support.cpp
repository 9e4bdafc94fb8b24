/*
 * Keeps the network tests inside their test namespace, runs cameras and packet captures as child
 * processes, and turns captures into rows of text that tests can compare. LabTest::SetUp refuses
 * to go on unless the environment, the namespace and the interface addresses all fit. The camera
 * classes wait in their constructors until the camera is up. A Capture has to exist before the
 * commands it should record are sent; finishing it stops tshark and passes the file to
 * DecodeFields.
 */
#include "tests/netlab/lab_support.h"

#include "gvcp/command_channel.h"
#include "gvcp/discovery.h"
#include "platform/net/ipv4.h"
#include "platform/net/interface_list.h"
#include "tests/doubles/test_network.h"
#include "tests/support/patient_wait.h"
#include "ui/scan_operation.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace netlab {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> NonTestAddresses() {
    std::vector<std::string> found;
    const platform::InterfaceList list = platform::QueryInterfaceList();
    // An unreadable list yields an entry rather than an empty result, because SetUp takes empty to
    // mean that no outside address exists.
    if (!list) {
        return {"(no interface list)"};
    }
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const platform::Ipv4Value ip = ntohl(address->sin_addr.s_addr);
        if (!doubles::IsTestNetworkAddress(ip)) {
            found.push_back(std::string(entry->ifa_name) + " " + platform::FormatDottedIpv4(ip));
        }
    }
    return found;
}

}  // namespace

std::string LabPrefix() {
    const char* prefix = std::getenv("VANTREL_LAB");
    return prefix == nullptr ? std::string() : std::string(prefix);
}

// Each ASSERT returns from this function only. A derived SetUp that calls it has to check
// HasFatalFailure before it goes on, as FleetLab does.
void LabTest::SetUp() {
    ASSERT_FALSE(LabPrefix().empty()) << "run through tests/netlab/run_in_lab.sh";
    ASSERT_TRUE(doubles::InNamedNetworkNamespace())
        << "refusing to send: not inside a namespace made with 'ip netns add'";
    const auto outside = NonTestAddresses();
    // The message is evaluated only when the assertion fails, so front() is reached only with at
    // least one entry.
    ASSERT_TRUE(outside.empty()) << "refusing to send: address outside the test network: "
                                 << outside.front();
}

LabCamera::LabCamera(const std::string& name, const std::string& address, const std::string& mac,
                     const std::string& manufacturer, const std::string& model,
                     const std::vector<std::string>& options)
    : process_(ResetAndCommand(name, address, mac, manufacturer, model, options)) {
    ready_ = process_.WaitForOutput("ready", 10s);
}

std::vector<std::string> LabCamera::ResetAndCommand(const std::string& name,
                                                    const std::string& address,
                                                    const std::string& mac,
                                                    const std::string& manufacturer,
                                                    const std::string& model,
                                                    const std::vector<std::string>& options) {
    const std::string ns = LabPrefix() + "-" + name;
    RunToEnd({"ip", "-n", ns, "-4", "addr", "flush", "dev", "eth0"});
    RunToEnd({"ip", "-n", ns, "addr", "add", address, "broadcast", "+", "dev", "eth0"});
    std::vector<std::string> command{"ip", "netns", "exec", ns, VANTREL_FAKE_CAMERA, mac,
                                     manufacturer, model};
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

IndependentCamera::IndependentCamera()
    : process_({"ip", "netns", "exec", LabPrefix() + "-arv", "arv-fake-gv-camera-0.8", "-i",
                "eth0"},
               true) {
    gvcp::ChannelSettings settings;
    settings.replyWindow = 200ms;
    gvcp::CommandChannel channel(settings);
    constexpr int kTries = 25;
    // Readiness is found by asking: the loop ends at the first discovery reply, and ready_ stays
    // false if all 25 tries go unanswered.
    for (int attempt = 0; attempt < kTries && !ready_; ++attempt) {
        ready_ = ui::RunDiscovery(channel, true, kArv).replied;
    }
}

namespace {

// Decode reads these by position, 0 to 16, into the members of Decoded. Inserting or reordering a
// name here shifts the values unless Decode changes with it.
const std::vector<std::string> kFields{
    "frame.interface_name", "ip.src", "ip.dst", "gvcp.message_key_code", "gvcp.cmd.flags",
    "gvcp.cmd.flag.acq_required", "gvcp.cmd.flag.allowbroadcastacq", "gvcp.cmd.command",
    "gvcp.cmd.payloadlength", "gvcp.cmd.req_id", "gvcp.cmd.forceip.macaddress",
    "gvcp.cmd.forceip.ip", "gvcp.cmd.forceip.subnetmask", "gvcp.cmd.forceip.defaultgateway",
    "_ws.malformed", "_ws.expert.severity", "_ws.expert.message"};

}  // namespace

std::vector<std::map<std::string, std::string>> DecodeFields(
    const std::string& pcap, const std::string& filter, const std::vector<std::string>& fields) {
    // Tabs separate the fields, and a field that occurs several times in a packet is joined with
    // ";", which BelowWarning splits again.
    std::vector<std::string> command{"tshark", "-r", pcap, "-d", "udp.port==3956,gvcp", "-Y",
                                     filter, "-T", "fields", "-E", "separator=/t",
                                     "-E", "occurrence=a", "-E", "aggregator=;"};
    for (const std::string& field : fields) {
        command.insert(command.end(), {"-e", field});
    }
    int status = -1;
    const std::string table = RunToEnd(command, &status);
    EXPECT_EQ(status, 0) << table;

    std::vector<std::map<std::string, std::string>> rows;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> row;
        std::istringstream cells(line);
        for (const std::string& field : fields) {
            // Declared afresh for each field, so a line that runs out of cells gives empty strings
            // and every requested field still has a key.
            std::string cell;
            std::getline(cells, cell, '\t');
            row[field] = cell;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Decoded> Decode(const std::string& pcap) {
    std::vector<Decoded> rows;
    // The destination port keeps commands and leaves out acknowledges, which travel to the
    // requester's own port.
    for (auto& cells : DecodeFields(pcap, "udp.dstport==3956", kFields)) {
        const auto cell = [&cells](std::size_t index) { return cells[kFields[index]]; };
        rows.push_back(Decoded{cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6),
                               cell(7), cell(8), cell(9), cell(10), cell(11), cell(12), cell(13),
                               cell(14), cell(15), cell(16)});
    }
    return rows;
}

std::vector<Decoded> Matching(const std::vector<Decoded>& rows, const std::string& command,
                              const std::string& destination) {
    std::vector<Decoded> matching;
    for (const Decoded& row : rows) {
        if (row.command == command && row.destination == destination) {
            matching.push_back(row);
        }
    }
    return matching;
}

bool BelowWarning(const std::string& severities) {
    constexpr unsigned long kWarning = 0x00600000;  // tshark's PI_WARN severity
    std::istringstream list(severities);
    for (std::string severity; std::getline(list, severity, ';');) {
        // Values are read as decimal, and the limit is 6291456. "4194304;6291456" passes its first
        // entry and fails on the second; an empty string has no entries and gives true.
        if (std::stoul(severity) >= kWarning) {
            return false;
        }
    }
    return true;
}

void ExpectOncePerNic(const std::vector<Decoded>& copies) {
    // Must stay an ASSERT, because the lines below index both copies.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0].interfaceName, copies[1].interfaceName);
    for (const Decoded& copy : copies) {
        EXPECT_EQ(copy.source, copy.interfaceName == "eth0" ? "198.51.100.1" : "203.0.113.1");
    }
}

// The tshark command contains pcap_, so pcap_ has to be declared before process_ in the class.
// With -w, tshark prints packets only when -P is given, and -l flushes each line so that Stop can
// count them as they come.
Capture::Capture(const std::string& name)
    : pcap_("/tmp/" + LabPrefix() + "-" + name + ".pcapng"),
      // Each packet's destination port is printed once the capture holds it.
      process_({"tshark", "-l", "-P", "-T", "fields", "-e", "udp.dstport", "-i", "eth0", "-i",
                "eth1", "-f", "udp port 3956", "-w", pcap_},
               true, SIGINT) {
    // Waiting here keeps a command sent right after construction from being missed.
    started_ = process_.WaitForOutput("Capture started", 15s);
}

// The file goes with the object, so decode before it is destroyed; the rows returned are copies
// and outlive it.
Capture::~Capture() { ::unlink(pcap_.c_str()); }

void Capture::Stop(std::size_t expectedCommands) {
    if (expectedCommands > 0) {
        // What is missing after a patient wait is judged by the caller.
        process_.WaitForLines("3956", expectedCommands, testsupport::kPatientWait);
    } else {
        // Nothing should come, or the count is unknown: a datagram still on its way gets a
        // moment to be seen.
        std::this_thread::sleep_for(300ms);
    }
    // Comes before any decoding, so that tshark is no longer writing the file when it is read.
    process_.Stop();
}

std::vector<Decoded> Capture::Finish(std::size_t expectedCommands) {
    Stop(expectedCommands);
    return Decode(pcap_);
}

std::vector<std::map<std::string, std::string>> Capture::FinishFields(
    const std::vector<std::string>& fields, std::size_t expectedCommands) {
    Stop(expectedCommands);
    // Unlike Finish, this filter keeps both directions, so acknowledges appear among the rows
    // although `expectedCommands` counts only packets sent to port 3956.
    return DecodeFields(pcap_, "gvcp", fields);
}

}  // namespace netlab

/*
 * Runs one discovery and lists the cameras that answered, as a table with a summary line or as a
 * JSON document. The request is checked first, then the wait and the host are prepared, and only
 * then is the discovery sent. Its list of cameras is streamed to the reporter in the one form
 * asked for. Even a discovery that was stopped or failed while receiving has its cameras listed;
 * the exit status then tells what went wrong. The marks come from one table, which serves both the
 * rows and the summary.
 */
#include "cli/commands/scan.h"

#include "cli/command_options.h"
#include "cli/operation_words.h"
#include "cli/preparation.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/validation.h"
#include "cli/value_text.h"
#include "gvcp/static_address.h"
#include "operations/addressing.h"
#include "operations/scan.h"
#include "operations/scan_document.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <iterator>

namespace cli {
namespace {

// Joins the interfaces a camera was seen on with commas and no spaces, which keeps them one table
// cell. An interface without a name is shown by its index: "eth0" and a nameless one with index 7
// give "eth0,#7".
std::string InterfaceNames(const std::vector<operations::SeenOn>& seenOn) {
    std::string names;
    for (const operations::SeenOn& seen : seenOn) {
        if (!names.empty()) {
            names += ",";
        }
        if (seen.name.empty()) {
            names += '#';
            names += std::to_string(seen.index);
        } else {
            names += seen.name;
        }
    }
    return names;
}

// Each mark of the NOTES column, in its order, and what the summary line says of the cameras
// it marks.
struct ScanMark {
    // A pointer to the flag inside ScannedCamera, so that one loop can test every mark on a
    // camera.
    bool operations::ScannedCamera::*marked;
    const char* name;
    const char* summary;
};

// The order here is the order in the NOTES column and in the summary. A row added here reaches
// both without other changes, as the counters in WriteScanText take their number from this array.
constexpr ScanMark kScanMarks[] = {
    {&operations::ScannedCamera::offSubnet, "OFF-SUBNET",
     "not reachable from the subnet of the interface it answered on"},
    {&operations::ScannedCamera::hostOutsideMask, "HOST-OUTSIDE-MASK",
     "whose own mask leaves out the host's address, so it cannot answer a unicast command"},
    {&operations::ScannedCamera::noMask, "NO-MASK", "with mask 0.0.0.0, which holds no subnet"},
    {&operations::ScannedCamera::maskNotContiguous, "MASK-NOT-CONTIGUOUS",
     "whose mask is not ones followed by zeros"},
    {&operations::ScannedCamera::networkAddress, "NETWORK-ADDRESS",
     "holding the network address of its subnet"},
    {&operations::ScannedCamera::broadcastAddress, "BROADCAST-ADDRESS",
     "holding the broadcast address of its subnet"},
    {&operations::ScannedCamera::gatewayOutsideSubnet, "GATEWAY-OUTSIDE-SUBNET",
     "whose gateway lies outside its own subnet"},
    {&operations::ScannedCamera::duplicateAddress, "DUPLICATE-IP", "sharing an address"},
    {&operations::ScannedCamera::sharedMac, "SHARED-MAC",
     "devices answering with one MAC, which a command by MAC reaches together"},
};

// Joins the names of the marks that are set, as in "OFF-SUBNET,DUPLICATE-IP". A camera without
// marks gets "-", so the cell is not blank.
std::string Notes(const operations::ScannedCamera& camera) {
    std::string notes;
    for (const ScanMark& mark : kScanMarks) {
        if (camera.*mark.marked) {
            notes += notes.empty() ? mark.name : std::string(",") + mark.name;
        }
    }
    return notes.empty() ? "-" : notes;
}

// The twelve cells must keep the order of the headings in WriteScanText, since nothing but
// position ties a value to its column.
std::vector<std::string> Row(const operations::ScannedCamera& camera) {
    const gvcp::DiscoveryAck& ack = camera.ack;
    return {InterfaceNames(camera.seenOn), MacText(ack.mac), Dotted(ack.ip),
            Dotted(ack.mask), Dotted(ack.gateway), IpConfigText(ack.ipConfigCurrent),
            Shown(ack.manufacturer), Shown(ack.model), Shown(ack.deviceVersion),
            Shown(ack.serialNumber), Shown(ack.userDefinedName), Notes(camera)};
}

}  // namespace

void WriteScanText(const operations::CameraList& cameras, std::chrono::milliseconds wait,
                   const Reporter::Sink& sink) {
    if (cameras.empty()) {
        sink("no camera answered within " + std::to_string(wait.count()) + " ms\n");
        return;
    }
    Table table({"INTERFACE", "MAC", "IP", "MASK", "GATEWAY", "IP CONFIG", "MANUFACTURER",
                 "MODEL", "VERSION", "SERIAL", "NAME", "NOTES"});
    // One counter for each row of kScanMarks, at the same position; the braces start them all at
    // zero.
    std::array<std::size_t, std::size(kScanMarks)> marked{};
    for (std::size_t index = 0; index < cameras.size(); ++index) {
        const operations::ScannedCamera camera = cameras[index];
        table.Add(Row(camera));
        for (std::size_t mark = 0; mark < marked.size(); ++mark) {
            // A camera with two marks is counted under both, so the counts can add up to more than
            // the number of cameras.
            marked[mark] += camera.*kScanMarks[mark].marked ? 1 : 0;
        }
    }
    table.Write(sink);
    std::string text = Cameras(cameras.size());
    // Marks that no camera has are left out. If two cameras share an address, this adds ";
    // DUPLICATE-IP: 2 sharing an address".
    for (std::size_t mark = 0; mark < marked.size(); ++mark) {
        if (marked[mark] > 0) {
            text += std::string("; ") + kScanMarks[mark].name + ": " +
                    std::to_string(marked[mark]) + " " + kScanMarks[mark].summary;
        }
    }
    sink(text + "\n");
}

// The values are taken as plain text here; RunCommand checks them, so that refusals go through the
// reporter with its exit statuses.
CLI::App* DeclareCommand(CLI::App& app, ScanRequest& scan) {
    CLI::App* scanCommand = app.add_subcommand(
        "scan", "Broadcast one discovery out of every interface (or one, or to one address) and "
                "list every camera that answers.");
    AddText(*scanCommand, "--interface", scan.interfaceName,
            "Broadcast out of this interface only.", "NAME");
    AddText(*scanCommand, "--unicast", scan.unicast, "Ask only the camera at this address.",
            "ADDRESS");
    AddText(*scanCommand, "--wait", scan.wait,
            "Listen this long for answers (default 1000).", "MS");
    scanCommand->add_flag("--json", scan.json, "One JSON document on standard output.");
    return scanCommand;
}

ExitStatus RunCommand(const ScanRequest& request, const Environment& environment,
                      Reporter& reporter) {
    // Every value is checked before anything is sent, in the order of the usage line.
    if (request.interfaceName && request.unicast) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "--unicast asks one address, --interface broadcasts: give one");
    }
    // Left empty unless --unicast is given; DiscoverListed gets it either way, and an empty target
    // means a broadcast.
    std::optional<platform::Ipv4Value> target;
    if (request.unicast) {
        const auto checked = CheckUnicastTarget(*request.unicast);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        target = std::get<platform::Ipv4Value>(checked);
    }
    const auto prepared = PrepareToSend(environment, request.wait, kScanWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    // Both names refer into `prepared`, which has to outlive every use of them below.
    const auto& [wait, host] = std::get<Preparation>(prepared);

    const ListedDiscovery listed = DiscoverListed(environment, host, wait, target);
    const Discovery& discovery = listed.discovery;
    // A discovery that was not sent ends the command without a list, so it cannot be mistaken for
    // a scan that found no camera.
    if (!discovery.notSent.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, discovery.notSent);
    }
    // A copy, because the discovery is const and a warning about an early stop may have to be
    // added.
    std::vector<std::string> warnings = discovery.result.warnings;
    if (discovery.stopped) {
        warnings.push_back("stopped before the wait of " + std::to_string(wait.count()) +
                           " ms ended: cameras may be missing");
    }
    // Reported before the list, and given to the JSON document too, so the stop warning has to be
    // added above this line.
    reporter.Warn(warnings);
    // Only the form asked for is made, one camera at a time.
    reporter.WriteStreamed([&](const Reporter::Sink& sink) {
        if (reporter.Json()) {
            operations::WriteScanDocument(listed.cameras, wait, warnings, sink);
        } else {
            WriteScanText(listed.cameras, wait, sink);
        }
    });
    // The order decides which status wins: a stop comes before a receive failure, and both come
    // before the count of cameras. A scan stopped after two answers lists those two and still ends
    // as Interrupted.
    if (discovery.stopped) {
        return ExitStatus::Interrupted;
    }
    if (!discovery.receiveStatus) {
        return ExitStatus::SystemError;
    }
    // A scan that ran to its end but found no camera is NotDone, which lets a script tell the two
    // cases apart.
    return listed.cameras.empty() ? ExitStatus::NotDone : ExitStatus::Done;
}

}  // namespace cli

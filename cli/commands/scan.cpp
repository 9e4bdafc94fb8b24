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

namespace cli {
namespace {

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

std::string Notes(const operations::ScannedCamera& camera) {
    std::string notes;
    const auto mark = [&notes](bool marked, const char* name) {
        if (marked) {
            notes += notes.empty() ? name : std::string(",") + name;
        }
    };
    mark(camera.offSubnet, "OFF-SUBNET");
    mark(camera.hostOutsideMask, "HOST-OUTSIDE-MASK");
    mark(camera.duplicateAddress, "DUPLICATE-IP");
    mark(camera.sharedMac, "SHARED-MAC");
    return notes.empty() ? "-" : notes;
}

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
    std::size_t offSubnet = 0;
    std::size_t hostOutside = 0;
    std::size_t duplicates = 0;
    std::size_t sharedMacs = 0;
    for (std::size_t index = 0; index < cameras.size(); ++index) {
        const operations::ScannedCamera camera = cameras[index];
        table.Add(Row(camera));
        offSubnet += camera.offSubnet ? 1 : 0;
        hostOutside += camera.hostOutsideMask ? 1 : 0;
        duplicates += camera.duplicateAddress ? 1 : 0;
        sharedMacs += camera.sharedMac ? 1 : 0;
    }
    table.Write(sink);
    std::string text = Cameras(cameras.size());
    if (offSubnet > 0) {
        text += "; OFF-SUBNET: " + std::to_string(offSubnet) +
                " not reachable from the subnet of the interface it answered on";
    }
    if (hostOutside > 0) {
        text += "; HOST-OUTSIDE-MASK: " + std::to_string(hostOutside) +
                " whose own mask leaves out the host's address, so it cannot answer a unicast command";
    }
    if (duplicates > 0) {
        text += "; DUPLICATE-IP: " + std::to_string(duplicates) + " sharing an address";
    }
    if (sharedMacs > 0) {
        text += "; SHARED-MAC: " + std::to_string(sharedMacs) +
                " devices answering with one MAC, which a command by MAC reaches together";
    }
    sink(text + "\n");
}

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
    const auto& [wait, host] = std::get<Preparation>(prepared);

    const ListedDiscovery listed = DiscoverListed(environment, host, wait, target);
    const Discovery& discovery = listed.discovery;
    if (!discovery.notSent.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, discovery.notSent);
    }
    std::vector<std::string> warnings = discovery.result.warnings;
    if (discovery.stopped) {
        warnings.push_back("stopped before the wait of " + std::to_string(wait.count()) +
                           " ms ended: cameras may be missing");
    }
    reporter.Warn(warnings);
    // Only the form asked for is made, one camera at a time.
    reporter.WriteStreamed([&](const Reporter::Sink& sink) {
        if (reporter.Json()) {
            operations::WriteScanDocument(listed.cameras, wait, warnings, sink);
        } else {
            WriteScanText(listed.cameras, wait, sink);
        }
    });
    if (discovery.stopped) {
        return ExitStatus::Interrupted;
    }
    if (!discovery.receiveStatus) {
        return ExitStatus::SystemError;
    }
    return listed.cameras.empty() ? ExitStatus::NotDone : ExitStatus::Done;
}

}  // namespace cli

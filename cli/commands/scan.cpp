#include "cli/commands/scan.h"

#include "cli/command_options.h"
#include "cli/operation_words.h"
#include "cli/preparation.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/text_encoding.h"
#include "cli/validation.h"
#include "cli/value_text.h"
#include "gvcp/static_address.h"
#include "operations/addressing.h"
#include "operations/scan.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace cli {
namespace {

using nlohmann::json;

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

std::string ScanText(const ScanResult& result) {
    if (result.cameras.empty()) {
        return "no camera answered within " + std::to_string(result.wait.count()) + " ms\n";
    }
    Table table({"INTERFACE", "MAC", "IP", "MASK", "GATEWAY", "IP CONFIG", "MANUFACTURER",
                 "MODEL", "VERSION", "SERIAL", "NAME", "NOTES"});
    std::size_t offSubnet = 0;
    std::size_t hostOutside = 0;
    std::size_t duplicates = 0;
    std::size_t sharedMacs = 0;
    for (const operations::ScannedCamera& camera : result.cameras) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        table.Add({InterfaceNames(camera.seenOn), MacText(ack.mac), Dotted(ack.ip),
                   Dotted(ack.mask), Dotted(ack.gateway), IpConfigText(ack.ipConfigCurrent),
                   Shown(ack.manufacturer), Shown(ack.model), Shown(ack.deviceVersion),
                   Shown(ack.serialNumber), Shown(ack.userDefinedName), Notes(camera)});
        offSubnet += camera.offSubnet ? 1 : 0;
        hostOutside += camera.hostOutsideMask ? 1 : 0;
        duplicates += camera.duplicateAddress ? 1 : 0;
        sharedMacs += camera.sharedMac ? 1 : 0;
    }
    std::string text = table.Text() + Cameras(result.cameras.size());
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
    return text + "\n";
}

json Text(const std::optional<std::string>& bytes) {
    return bytes ? json(ToUtf8(*bytes)) : json(nullptr);
}

std::string ScanJson(const ScanResult& result) {
    json cameras = json::array();
    for (const operations::ScannedCamera& camera : result.cameras) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        json seenOn = json::array();
        for (const operations::SeenOn& seen : camera.seenOn) {
            seenOn.push_back(json{{"name", seen.name.empty() ? json(nullptr) : json(seen.name)},
                                  {"index", seen.index},
                                  {"address", Dotted(seen.address)},
                                  {"in_subnet", seen.inSubnet}});
        }
        cameras.push_back(json{
            {"mac", MacText(ack.mac)},
            {"ip", Dotted(ack.ip)},
            {"mask", Dotted(ack.mask)},
            {"gateway", Dotted(ack.gateway)},
            {"ip_config_current", IpConfigJson(ack.ipConfigCurrent)},
            {"ip_config_options", IpConfigJson(ack.ipConfigOptions)},
            {"manufacturer", ToUtf8(ack.manufacturer)},
            {"model", ToUtf8(ack.model)},
            {"device_version", Text(ack.deviceVersion)},
            {"manufacturer_info", Text(ack.manufacturerInfo)},
            {"serial_number", Text(ack.serialNumber)},
            {"user_defined_name", Text(ack.userDefinedName)},
            {"spec_version", std::to_string(ack.specVersionMajor) + "." +
                                 std::to_string(ack.specVersionMinor)},
            {"device_mode", ack.deviceMode},
            {"interfaces", seenOn},
            {"off_subnet", camera.offSubnet},
            {"host_outside_mask", camera.hostOutsideMask},
            {"duplicate_ip", camera.duplicateAddress},
            {"shared_mac", camera.sharedMac}});
    }
    return Document(json{{"cameras", cameras},
                         {"count", result.cameras.size()},
                         {"wait_ms", result.wait.count()},
                         {"warnings", result.warnings}});
}

}  // namespace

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

    const Discovery discovery = Discover(environment, host, wait, target);
    if (!discovery.notSent.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, discovery.notSent);
    }
    ScanResult result = discovery.result;
    if (discovery.stopped) {
        result.warnings.push_back("stopped before the wait of " + std::to_string(wait.count()) +
                                  " ms ended: cameras may be missing");
    }
    reporter.Warn(result.warnings);
    reporter.Write(ScanText(result), ScanJson(result));
    if (discovery.stopped) {
        return ExitStatus::Interrupted;
    }
    if (!discovery.receiveStatus) {
        return ExitStatus::SystemError;
    }
    return result.cameras.empty() ? ExitStatus::NotDone : ExitStatus::Done;
}

}  // namespace cli

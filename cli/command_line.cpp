#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <optional>

#ifndef VANTREL_VERSION
#error "VANTREL_VERSION names the version that --version prints"
#endif

namespace cli {
namespace {

// An option whose value stays absent unless the person gave it.
CLI::Option* AddText(CLI::App& command, const std::string& name, std::optional<std::string>& value,
                     const std::string& description, const std::string& typeName) {
    return command
        .add_option_function<std::string>(
            name, [&value](const std::string& given) { value = given; }, description)
        ->type_name(typeName);
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// --persistent takes IP MASK, or nothing with --from; TARGET is given unless --from is. A
// --persistent without values leaves one empty value behind, which is dropped here.
std::optional<std::string> ConfigShapeRefusal(ConfigRequest& config, bool targetGiven,
                                              bool persistentGiven) {
    if (config.persistent == std::vector<std::string>{""}) {
        config.persistent.clear();
    }
    if (config.fromFile) {
        if (!persistentGiven || !config.persistent.empty()) {
            return "--from goes with --persistent alone: config --persistent --from FILE.csv";
        }
        if (targetGiven) {
            return "give TARGET or --from FILE.csv, not both";
        }
        return std::nullopt;
    }
    if (persistentGiven && config.persistent.size() != 2) {
        return "--persistent needs IP MASK, or --from FILE.csv";
    }
    if (!targetGiven) {
        return "TARGET is required";
    }
    return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CLI::App app("Finds GigE Vision cameras on every network interface and gives them IPv4 "
                 "addresses, by GVCP discovery and the static-address command (UDP port 3956); "
                 "stores in a camera how it gets its address across a power cycle.",
                 kProgram);
    app.set_version_flag("--version", std::string(kProgram) + " " + VANTREL_VERSION);
    app.require_subcommand(0, 1);

    InterfacesRequest interfaces;
    CLI::App* interfacesCommand =
        app.add_subcommand("interfaces", "List the host's IPv4 interfaces.");
    interfacesCommand->add_flag("--json", interfaces.json, "One JSON document on standard output.");

    ScanRequest scan;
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

    SetRequest set;
    CLI::App* setCommand = app.add_subcommand(
        "set", "Give the camera with MAC a static IPv4 address, mask and gateway (broadcast, so "
               "it is reached whatever address it has), or every camera of a CSV file.");
    AddText(*setCommand, "MAC", set.mac,
            "Twelve hexadecimal digits, bare or in pairs between ':' or '-'.", "");
    AddText(*setCommand, "IP", set.ip, "The camera's new address.", "");
    AddText(*setCommand, "MASK", set.mask, "Its subnet mask.", "");
    AddText(*setCommand, "--gateway", set.gateway,
            "Its default gateway, inside its subnet (default 0.0.0.0: none).", "GW");
    AddText(*setCommand, "--from", set.fromFile,
            "One camera a line after a header line naming the columns mac, ip, mask and gateway "
            "(in any order; gateway may be left out). The whole file is checked before anything "
            "is sent; - reads standard input.",
            "FILE.csv");
    AddText(*setCommand, "--interface", set.interfaceName,
            "Broadcast out of this interface only.", "NAME");
    AddText(*setCommand, "--wait", set.wait,
            "Wait this long for each camera's answer (default 4000).", "MS");
    setCommand->add_flag("--json", set.json, "One JSON document on standard output.");

    ResetRequest reset;
    CLI::App* resetCommand = app.add_subcommand(
        "reset", "Send the camera with MAC the static address 0.0.0.0, which makes it restart "
                 "its own IP configuration; no answer is awaited.");
    resetCommand->add_option("MAC", reset.mac, "Twelve hexadecimal digits, bare or in pairs.")
        ->required();
    AddText(*resetCommand, "--interface", reset.interfaceName,
            "Broadcast out of this interface only.", "NAME");
    resetCommand->add_flag("--json", reset.json, "One JSON document on standard output.");

    // What the three register commands share: the camera, and how a MAC is looked for.
    const auto addTarget = [](CLI::App& command, std::string& target,
                              std::optional<std::string>& interfaceName,
                              std::optional<std::string>& wait, bool& json) {
        CLI::Option* targetOption =
            command
                .add_option("TARGET", target,
                            "The camera: its MAC (found by a discovery first) or its current "
                            "address.")
                ->required();
        AddText(command, "--interface", interfaceName,
                "Look for a camera named by its MAC out of this interface only.", "NAME");
        AddText(command, "--wait", wait,
                "Listen this long for the camera named by its MAC (default 1000).", "MS");
        command.add_flag("--json", json, "One JSON document on standard output.");
        return targetOption;
    };

    InfoRequest info;
    CLI::App* infoCommand = app.add_subcommand(
        "info", "Read what the camera says about its IP configuration: what it supports, what it "
                "is set to and its current and persistent addresses, link speed, heartbeat "
                "timeout, user-defined name and serial number.");
    addTarget(*infoCommand, info.target, info.interfaceName, info.wait, info.json);

    ConfigRequest config;
    CLI::App* configCommand = app.add_subcommand(
        "config", "Store how the camera gets its address from its next start on: a persistent "
                  "address, DHCP, or link-local only. Takes control of the camera, writes, reads "
                  "back and gives control back.");
    CLI::Option* configTarget =
        addTarget(*configCommand, config.target, config.interfaceName, config.wait, config.json);
    configTarget->required(false);
    CLI::Option* persistentOption =
        configCommand
            ->add_option("--persistent", config.persistent,
                         "Keep this address and mask (DHCP off, link-local as fallback).")
            ->expected(0, 2)
            ->allow_extra_args(false)
            ->option_text("IP MASK");
    AddText(*configCommand, "--from", config.fromFile,
            "With --persistent alone: store each camera's address from a file, one camera a "
            "line after a header line naming the columns mac, ip, mask and gateway (in any "
            "order; gateway may be left out). The whole file is checked before anything is "
            "sent; - reads standard input.",
            "FILE.csv");
    AddText(*configCommand, "--gateway", config.gateway,
            "The persistent default gateway, inside the subnet (default 0.0.0.0: none).", "GW");
    configCommand->add_flag("--dhcp", config.dhcp, "Ask a DHCP server (link-local as fallback).");
    configCommand->add_flag("--link-local-only", config.linkLocalOnly,
                            "Take a link-local address (169.254.0.0/16) only.");
    configCommand->add_flag(
        "--set-first", config.setFirst,
        "When the camera's address is not reachable from any interface, first give it the "
        "persistent address as its static address (by MAC, out of the interface it answers on).");

    NameRequest name;
    CLI::App* nameCommand = app.add_subcommand(
        "name", "Store the camera's user-defined name (at most 16 characters of printable ASCII); "
                "a scan shows it.");
    addTarget(*nameCommand, name.target, name.interfaceName, name.wait, name.json);
    nameCommand->add_option("NAME", name.name, "The name; \"\" clears it.")->required();

    AdoptRequest adopt;
    CLI::App* adoptCommand = app.add_subcommand(
        "adopt", "Scan, then give every camera whose address is not usable from the interface it "
                 "answered on (outside its subnet, 0.0.0.0, link-local, the subnet's network or "
                 "broadcast address, the host's own, or held by another camera with a lower MAC) "
                 "a free address of that interface's subnet with the static-address command, "
                 "and scan again to check. Free: no camera, no host address and nothing on the "
                 "link (asked by ARP probe) holds it.");
    AddText(*adoptCommand, "--interface", adopt.interfaceName,
            "Only the cameras on this interface.", "NAME");
    AddText(*adoptCommand, "--range", adopt.range,
            "Give addresses from this range, inside the subnet of one interface (default: the "
            "upper half of each interface's subnet). Without --interface it also picks the "
            "interface.",
            "FIRST-LAST");
    AddText(*adoptCommand, "--wait", adopt.wait,
            "Listen this long for answers to each scan (default 1000).", "MS");
    adoptCommand->add_flag("--persistent", adopt.persistent,
                           "Also store each new address in its camera as its persistent address "
                           "(under control, read back, as config --persistent does), so that "
                           "the camera keeps it after a restart.");
    adoptCommand->add_flag("--dry-run", adopt.dryRun,
                           "Show the plan only: nothing is sent but the scan and the ARP probes.");
    adoptCommand->add_flag("--no-probe", adopt.noProbe,
                           "Skip the ARP probe for addresses in use on the link (it needs "
                           "CAP_NET_RAW); an address held by a device that is no camera may "
                           "then be given out.");
    adoptCommand->add_flag("--json", adopt.json, "One JSON document on standard output.");

    DoctorRequest doctor;
    CLI::App* doctorCommand = app.add_subcommand(
        "doctor", "Check why a camera may be missing or its stream may break: the interfaces, "
                  "the kernel's filters and limits, where the answers to a discovery go, and "
                  "each camera found (route, answer, control, heartbeat, link speed and the "
                  "largest stream packet that arrives). Prints each check as ok, warning or "
                  "problem, with the fix; changes nothing on the host.");
    AddText(*doctorCommand, "--interface", doctor.interfaceName, "Check this interface only.",
            "NAME");
    AddText(*doctorCommand, "--camera", doctor.camera,
            "Check this camera only: its MAC or its address.", "TARGET");
    AddText(*doctorCommand, "--wait", doctor.wait,
            "Listen this long for answers to the discovery (default 1000).", "MS");
    doctorCommand->add_flag("--no-stream-test", doctor.noStreamTest,
                            "Skip the packet-size test, which takes control of each camera no "
                            "application controls and fires test packets.");
    doctorCommand->add_flag("--json", doctor.json, "One JSON document on standard output.");

    CommandLine result;
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.output = app.help();
        return result;
    } catch (const CLI::CallForAllHelp&) {
        result.output = app.help("", CLI::AppFormatMode::All);
        return result;
    } catch (const CLI::CallForVersion& version) {
        result.output = std::string(version.what()) + "\n";
        return result;
    } catch (const CLI::ParseError& refused) {
        result.error = OneLine(refused.what());
        result.status = ExitStatus::BadInput;
        return result;
    }

    if (interfacesCommand->parsed()) {
        result.request = interfaces;
    } else if (scanCommand->parsed()) {
        result.request = scan;
    } else if (setCommand->parsed()) {
        result.request = set;
    } else if (resetCommand->parsed()) {
        result.request = reset;
    } else if (infoCommand->parsed()) {
        result.request = info;
    } else if (configCommand->parsed()) {
        if (const auto refusal = ConfigShapeRefusal(config, configTarget->count() > 0,
                                                    persistentOption->count() > 0)) {
            result.error = *refusal;
            result.status = ExitStatus::BadInput;
            return result;
        }
        result.request = config;
    } else if (nameCommand->parsed()) {
        result.request = name;
    } else if (adoptCommand->parsed()) {
        result.request = adopt;
    } else if (doctorCommand->parsed()) {
        result.request = doctor;
    } else {
        result.output = app.help();  // no command: what the commands are
    }
    return result;
}

}  // namespace cli

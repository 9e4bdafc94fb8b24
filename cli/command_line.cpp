#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>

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

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CLI::App app("Finds GigE Vision cameras on every network interface and gives them IPv4 "
                 "addresses, by GVCP discovery and the static-address command (UDP port 3956).",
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
            "One camera a line after a header line: mac,ip,mask[,gateway]. The whole file is "
            "checked before anything is sent.",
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
    adoptCommand->add_flag("--dry-run", adopt.dryRun,
                           "Show the plan only: nothing is sent but the scan and the ARP probes.");
    adoptCommand->add_flag("--no-probe", adopt.noProbe,
                           "Skip the ARP probe for addresses in use on the link (it needs "
                           "CAP_NET_RAW); an address held by a device that is no camera may "
                           "then be given out.");
    adoptCommand->add_flag("--json", adopt.json, "One JSON document on standard output.");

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
    } else if (adoptCommand->parsed()) {
        result.request = adopt;
    } else {
        result.output = app.help();  // no command: what the commands are
    }
    return result;
}

}  // namespace cli

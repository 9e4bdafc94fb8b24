#include "cli/commands/adopt.h"

#include "cli/command_options.h"
#include "cli/preparation.h"
#include "cli/operation_words.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/validation.h"
#include "operations/adopt.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>

namespace cli {
namespace {

std::string RangeText(const operations::AddressRange& range) {
    return Dotted(range.first) + "-" + Dotted(range.last);
}

std::string SubnetsOf(const std::string& name, const std::vector<platform::Ipv4Interface>& host) {
    std::string subnets;
    for (const platform::Ipv4Interface& entry : host) {
        if (entry.name == name && entry.broadcast) {
            subnets += (subnets.empty() ? "" : ", ") + SubnetText(entry.address, entry.mask);
        }
    }
    return subnets;
}

std::string RefusalText(const operations::PlanError& error, const std::vector<platform::Ipv4Interface>& host) {
    switch (error.refusal) {
        case operations::PlanRefusal::NoInterface:
            return "no interface of the host is up and can broadcast";
        case operations::PlanRefusal::UnknownInterface:
            return "no interface " + Quoted(error.interfaceName) + " that is up and can broadcast";
        case operations::PlanRefusal::EmptyRange:
            return "--range " + RangeText(error.range) + " is empty: its first address comes after "
                   "its last";
        case operations::PlanRefusal::RangeOutsideSubnet:
            return error.interfaceName.empty()
                       ? "--range " + RangeText(error.range) +
                             " lies inside the subnet of no interface (see vantrel-cli interfaces)"
                       : "--range " + RangeText(error.range) + " lies outside the subnet of " +
                             error.interfaceName + " (" + SubnetsOf(error.interfaceName, host) + ")";
        case operations::PlanRefusal::TooFewAddresses:
            return error.interfaceName + ": " + std::to_string(error.needed) +
                   (error.needed == 1 ? " camera" : " cameras") + " to adopt, but only " +
                   std::to_string(error.available) +
                   (error.available == 1 ? " free address in " : " free addresses in ") +
                   RangeText(error.range) + "; no camera was changed";
        case operations::PlanRefusal::StillAnswered:
            return error.interfaceName + ": something on the link answered for every address " +
                   "offered, in " + std::to_string(operations::kMostProbeRounds) +
                   " rounds of ARP probes (a device answering for all addresses?); no camera was "
                   "changed. Give another --range, or --no-probe";
    }
    return "no plan";
}

std::string ProbeFailureText(const hostnet::LinkProbeFailure& failure,
                             const std::vector<platform::Ipv4Interface>& host) {
    const std::string name = InterfaceName(failure.interfaceIndex, host);
    std::string why;
    if (failure.unsupported) {
        why = "this system gives vantrel-cli no packet socket to send them from";
    } else if (failure.notEthernet) {
        why = name + " has no Ethernet address";
    } else if (failure.status.ErrorNumber() == EPERM || failure.status.ErrorNumber() == EACCES) {
        why = "a packet socket needs CAP_NET_RAW (" + failure.status.Text() +
              "); run as root or with that capability";
    } else {
        why = failure.status.Text();
    }
    return "cannot probe the link of " + name + " for addresses in use: " + why +
           ". Nothing was sent; give --no-probe to adopt without the probe";
}

// The worst of what became of the cameras: a system error, then an interruption, then a camera
// left as it was. A dry run ends as the real run would before its first command.
ExitStatus ExitStatusOf(const operations::AdoptResult& result, bool checkFailed) {
    bool systemError = checkFailed;
    bool interrupted = result.stopped;
    bool notDone = !result.plan.sharedMac.empty() ||
                   std::any_of(result.inUse.begin(), result.inUse.end(),
                               [](const operations::InUseCheck& check) { return check.LeavesAlone(); });
    for (const operations::AdoptOutcome& outcome : result.outcomes) {
        const ExitStatus status = outcome.kind == operations::AdoptOutcome::Kind::NotSent ? ExitStatus::SystemError
                                  : outcome.kind != operations::AdoptOutcome::Kind::Adopted ? ExitStatus::NotDone
                                  : outcome.persistent ? cli::ExitStatusOf(*outcome.persistent)
                                                       : ExitStatus::Done;
        systemError = systemError || status == ExitStatus::SystemError;
        interrupted = interrupted || status == ExitStatus::Interrupted;
        notDone = notDone || status == ExitStatus::NotDone;
    }
    return systemError   ? ExitStatus::SystemError
           : interrupted ? ExitStatus::Interrupted
           : notDone     ? ExitStatus::NotDone
                         : ExitStatus::Done;
}

}  // namespace

CLI::App* DeclareCommand(CLI::App& app, AdoptRequest& adopt) {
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
    return adoptCommand;
}

ExitStatus RunCommand(const AdoptRequest& request, const Environment& environment,
                      Reporter& reporter) {
    // Every value, the interface and the range are checked before anything is sent.
    operations::AdoptRequest adopt;
    if (request.range) {
        adopt.range = operations::ParseAddressRange(*request.range);
        if (!adopt.range) {
            return reporter.Refuse(ExitStatus::BadInput,
                                   "--range " + Quoted(*request.range) +
                                       " is not FIRST-LAST, two dotted IPv4 addresses");
        }
    }
    const auto prepared = PrepareToSend(environment, request.wait, kScanWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    const auto& [wait, host] = std::get<Preparation>(prepared);
    if (const auto reasons = CannotBroadcast(host); !reasons.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, reasons);
    }
    adopt.host = host;
    adopt.interfaceName = request.interfaceName;
    adopt.persistent = request.persistent;
    adopt.dryRun = request.dryRun;
    adopt.probe = !request.noProbe;

    operations::AdoptSettings settings;
    settings.channel = environment.channel;
    settings.registers = RegistersOf(environment);
    settings.scanWait = wait;
    settings.setWait = kSetWait;
    settings.parallelSets = environment.parallelSets;
    settings.openLinkProbes = environment.openLinkProbes;
    settings.openPathByMac = environment.openPathByMac;
    settings.steering = SteeringOf(environment);
    const operations::AdoptResult result = operations::Adopt(adopt, settings);

    using Refusal = operations::AdoptResult::Refusal;
    if (result.before && result.refusal != Refusal::ScanNotSent) {
        reporter.Warn(Worded(*result.before, host, wait).result.warnings);
    }
    switch (result.refusal) {
        case Refusal::OutOfScope:
        case Refusal::NoPlan:
            return reporter.Refuse(ExitStatus::BadInput, RefusalText(*result.planError, host.interfaces));
        case Refusal::NoLinkProbe:
            return reporter.Refuse(ExitStatus::SystemError,
                                   ProbeFailureText(result.probeFailure, host.interfaces));
        case Refusal::ScanNotSent:
            return reporter.Refuse(ExitStatus::SystemError,
                                   Worded(*result.before, host, wait).notSent);
        case Refusal::ScanStopped:
            return reporter.Refuse(ExitStatus::Interrupted, "stopped during the scan; no camera was changed");
        case Refusal::ScanIncomplete:
            return reporter.Refuse(ExitStatus::SystemError,
                                   "the list of cameras is incomplete; no camera was changed");
        case Refusal::ProbeStopped:
            return reporter.Refuse(ExitStatus::Interrupted,
                                   "stopped during the ARP probe; no camera was changed");
        case Refusal::ProbeFailed:
            return reporter.Refuse(ExitStatus::SystemError,
                                   "the ARP probe failed: " + result.probeStatus.Text() +
                                       "; no camera was changed");
        case Refusal::InUseCheckStopped:
            return reporter.Refuse(ExitStatus::Interrupted,
                                   "stopped while asking the cameras whether they are in use; no "
                                   "camera was changed");
        case Refusal::None: break;
    }

    for (const operations::AdoptOutcome& outcome : result.outcomes) {
        if (outcome.persistent) {
            WarnIfNotReleased(*outcome.persistent, reporter);
        }
    }
    std::vector<std::string> warnings = CommandWarnings(result.notSent, host.interfaces);
    bool checkFailed = false;
    if (result.after) {
        const Discovery after = Worded(*result.after, host, wait);
        for (const std::string& reason : after.notSent) {
            warnings.push_back("no scan checks the new addresses: " + reason);
        }
        warnings.insert(warnings.end(), after.result.warnings.begin(), after.result.warnings.end());
        checkFailed = !after.notSent.empty() || !after.receiveStatus;
    }
    reporter.Warn(warnings);
    reporter.Write(AdoptText(result), AdoptJson(result));
    return ExitStatusOf(result, checkFailed);
}

}  // namespace cli

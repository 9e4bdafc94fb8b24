#include "ui/address_work.h"

#include "gvcp/addresses.h"
#include "gvcp/status.h"
#include "operations/scan.h"
#include "platform/net/ipv4.h"

#include <algorithm>
#include <cstdio>

namespace ui {
namespace {

std::string Dotted(platform::Ipv4Value address) { return platform::FormatDottedIpv4(address); }

std::string AddressingWords(const operations::Assignment& assignment) {
    return Dotted(assignment.ip) + " / " + Dotted(assignment.mask) + ", gateway " +
           (assignment.gateway == 0 ? std::string("none") : Dotted(assignment.gateway));
}

std::string StatusWords(gvcp::Status status) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status));
    const auto name = gvcp::StatusName(status);
    return name ? std::string(code) + " " + std::string(*name) : std::string(code);
}

std::string SourceWords(const operations::AckSource& source) {
    const std::string name = source.interfaceName.empty()
                                 ? "interface #" + std::to_string(source.interfaceIndex)
                                 : source.interfaceName;
    return name + " from " + Dotted(source.sender);
}

}  // namespace

std::string SetOutcomeWords(const operations::SetOutcome& outcome, std::chrono::milliseconds wait) {
    std::string line = outcome.line > 0 ? "Line " + std::to_string(outcome.line) + ": " : "";
    line += gvcp::FormatMacAddress(outcome.assignment.mac, ":") + ": ";
    switch (outcome.kind) {
        case operations::SetOutcome::Kind::Done:
            line += "now " + AddressingWords(outcome.assignment) + " (acknowledged).";
            break;
        case operations::SetOutcome::Kind::Refused:
            line += "refused " + AddressingWords(outcome.assignment) + " with status " +
                    StatusWords(outcome.status) + ".";
            break;
        case operations::SetOutcome::Kind::NoAnswer:
            line += "no acknowledge within " + std::to_string(wait.count()) +
                    " ms; refresh the list to see whether it took the address.";
            break;
        case operations::SetOutcome::Kind::NotSent:
            line += outcome.stopped      ? "not changed: stopped before it was sent."
                    : outcome.waitFailed ? "sent, but the wait for its answer failed: " +
                                               outcome.failure.Text() + "."
                                         : "not sent: " + outcome.failure.Text() + ".";
            break;
    }
    if (outcome.MayShareMac()) {
        std::string sources;
        for (const operations::AckSource& source : outcome.acknowledgedBy) {
            sources += (sources.empty() ? "" : ", ") + SourceWords(source);
        }
        line += " Two devices may share this MAC: acknowledged on " + sources + ".";
    }
    return line;
}

ActionWork AddressWork(const gvcp::ChannelSettings& channel,
                       const std::vector<platform::Ipv4Interface>& host,
                       std::optional<platform::Ipv4Interface> nic,
                       std::vector<operations::PlannedCamera> cameras, std::size_t parallelSets) {
    return [channel, host, nic, cameras = std::move(cameras),
            parallelSets](const operations::Steering& steering) {
        const gvcp::ChannelSettings settings =
            operations::ChannelFor(channel, channel.replyWindow, nic, steering.stopRequested);
        std::vector<operations::CommandCopyNotSent> notSent;
        const std::vector<operations::SetOutcome> outcomes = operations::AddressAll(
            cameras, settings, std::max<std::size_t>(1, std::min(parallelSets, cameras.size())), notSent,
            host, gvcp::Collect::All, steering.progress);
        ActionReport report;
        std::size_t changed = 0;
        bool stopped = false;
        for (const operations::SetOutcome& outcome : outcomes) {
            using Kind = operations::SetOutcome::Kind;
            changed += outcome.kind == Kind::Done ? 1 : 0;
            stopped = stopped || outcome.stopped;
            report.failed = report.failed || outcome.kind != Kind::Done || outcome.MayShareMac();
            report.changedCameras = report.changedCameras || outcome.kind == Kind::Done ||
                                    outcome.kind == Kind::NoAnswer;
            report.text += SetOutcomeWords(outcome, channel.replyWindow) + "\n";
        }
        if (stopped) {
            report.text += "Cancelled: " + std::to_string(changed) + " of " +
                           std::to_string(outcomes.size()) +
                           " cameras took their address before the rest were left as they were.\n";
        }
        return report;
    };
}

}  // namespace ui

/*
 * Carries out the giving of addresses to cameras as one piece of work that ends in a report. It
 * checks the new addresses first unless the caller already did, sends the commands, looks for the
 * cameras with a discovery, and turns each outcome into a line of text. One stop request runs
 * through all the steps. A refusal or a failed check before sending ends the work with nothing
 * sent.
 */
#include "ui/address_work.h"

#include "gvcp/addresses.h"
#include "operations/scan.h"
#include "ui/address_check_words.h"
#include "ui/adopt_words.h"

#include <algorithm>

namespace ui {
namespace {

operations::AddressCheckSettings CheckSettings(const AddressWorkSettings& settings,
                                               const std::function<bool()>& stopRequested) {
    operations::AddressCheckSettings check;
    check.channel = settings.channel;
    check.scanWait = settings.scanWait;
    // Without a way to open probes, the field keeps the value that AddressCheckSettings gives it
    // by default.
    if (settings.openLinkProbes) {
        check.openLinkProbes = settings.openLinkProbes;
    }
    check.stopRequested = stopRequested;
    return check;
}

operations::Host HostOf(const AddressWorkSettings& settings) { return {settings.host, settings.nic}; }

// Nothing sent: why, a line for each camera refused.
ActionReport NotSentReport(const operations::CheckBeforeSending& checked) {
    ActionReport report;
    report.failed = true;
    // The stop comes first because CheckBeforeFailureWords returns nothing for it, and the report
    // would then fall through to the refusals and could stay empty.
    if (checked.stopped) {
        report.text = "Cancelled: nothing was sent.\n";
        return report;
    }
    if (const auto failure = CheckBeforeFailureWords(checked)) {
        report.text = *failure + "\n";
        return report;
    }
    // Reached when the checks themselves worked, so the refusals are the reason; each gets its own
    // line.
    for (const operations::AddressRefusal& refusal : checked.refusals) {
        report.text += (refusal.line > 0 ? "Line " + std::to_string(refusal.line) + ": " : std::string()) +
                       gvcp::FormatMacAddress(refusal.assignment.mac, ":") + ": not sent: " +
                       AddressRefusalWords(refusal) + ".\n";
    }
    return report;
}

}  // namespace

operations::CheckBeforeSending CheckAddressesFirst(const AddressWorkSettings& settings,
                                                   const std::vector<operations::PlannedCamera>& cameras,
                                                   const std::function<bool()>& stopRequested) {
    return operations::CheckAddressesBeforeSending(cameras, HostOf(settings),
                                                   CheckSettings(settings, stopRequested));
}

ActionWork AddressWork(AddressWorkSettings settings, std::vector<operations::PlannedCamera> cameras,
                       bool checkedBefore) {
    // The work owns its settings and cameras, because it runs later, off the window's thread, when
    // the caller's own may be gone.
    return [settings = std::move(settings), cameras = std::move(cameras),
            checkedBefore](const operations::Steering& steering) {
        std::optional<hostnet::LinkProbeFailure> notProbed;
        if (!checkedBefore) {
            const operations::CheckBeforeSending checked =
                CheckAddressesFirst(settings, cameras, steering.stopRequested);
            if (!checked.MaySend()) {
                return NotSentReport(checked);
            }
            // Missing probes do not hold back the sending; their reason is kept and told at the
            // end of the report.
            if (!checked.probed) {
                notProbed = checked.notProbed;
            }
        }
        const gvcp::ChannelSettings channel = operations::ChannelFor(
            settings.channel, settings.channel.replyWindow, settings.nic, steering.stopRequested);
        std::vector<operations::CommandCopyNotSent> notSent;
        // The number sent at once is held between 1 and the number of cameras: a setting of 4 with
        // 2 cameras gives 2, and a setting of 0 gives 1.
        const std::vector<operations::SetOutcome> outcomes = operations::AddressAll(
            cameras, channel, std::max<std::size_t>(1, std::min(settings.parallelSets, cameras.size())),
            notSent, settings.host, gvcp::Collect::All, steering.progress);
        // Judges the outcomes just collected, so it has to follow the sending; its cameras supply
        // the lines of the report.
        const operations::CheckAfterSending after = operations::CheckAddressesAfterSending(
            outcomes, HostOf(settings), CheckSettings(settings, steering.stopRequested));

        ActionReport report;
        std::size_t acknowledged = 0;
        bool stopped = false;
        for (const operations::CheckedSet& checked : after.cameras) {
            using Kind = operations::CheckedSet::Kind;
            // Counts acknowledges, not cameras found: one that acknowledged but was not seen at
            // its new address still counts here, though it makes the report a failure below.
            acknowledged += checked.sent.kind == operations::SetOutcome::Kind::Done ? 1 : 0;
            stopped = stopped || checked.sent.stopped;
            // One camera is enough to mark the whole report as failed, even a done one if two
            // devices may share its MAC.
            report.failed = report.failed || !checked.IsDone() || checked.sent.MayShareMac();
            report.changedCameras =
                report.changedCameras || (checked.kind != Kind::Refused && checked.kind != Kind::NotSent);
            report.text += CheckedSetWords(checked, settings.channel.replyWindow, after.after) + "\n";
        }
        // Still empty when the caller made the checks beforehand, so this work then says nothing
        // about probing.
        if (notProbed) {
            report.text += (cameras.size() == 1 ? "The new address was not probed: "
                                                : "The new addresses were not probed: ") +
                           ProbeFailureText(*notProbed) + ".\n";
        }
        // Added once, after the lines of the cameras: with 5 outcomes, 2 of them acknowledged
        // before the stop, it says "2 of 5".
        if (stopped) {
            report.text += "Cancelled: " + std::to_string(acknowledged) + " of " +
                           std::to_string(outcomes.size()) +
                           " cameras acknowledged their address before the rest were left as they were.\n";
        }
        return report;
    };
}

}  // namespace ui

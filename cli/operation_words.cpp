/*
 * Turns the values that operations return into warnings, one-line reasons, interface names and
 * exit statuses. Worded() does the most: it takes a discovery's outcome and gives back either the
 * reason nothing went out or a result whose warnings stand in a fixed order, namely interfaces not
 * scanned, copies not sent, datagrams dropped, wait cut short. The functions keep no state between
 * calls, and only WarnIfNotReleased() writes to a reporter; the others leave the printing to their
 * caller.
 */
#include "cli/operation_words.h"

#include "cli/interface_states.h"
#include "cli/render_text.h"
#include "cli/validation.h"

#include <algorithm>

namespace cli {

std::string DroppedWarning(std::uint32_t dropped, int queueBytes) {
    return "the system dropped " + std::to_string(dropped) +
           " datagrams for a full receive queue of " + std::to_string(queueBytes) +
           " bytes, so cameras may be missing; run with CAP_NET_ADMIN or raise "
           "net.core.rmem_max";
}

std::string InterfaceName(platform::InterfaceIndex index,
                          const std::vector<platform::Ipv4Interface>& host) {
    // A linear search by index, as `host` is a plain list. An index that is not in it still gets a
    // printable name, so index 7 without an entry becomes "#7".
    const auto found = std::find_if(host.begin(), host.end(),
                                    [&](const auto& entry) { return entry.index == index; });
    if (found != host.end()) {
        return found->name;
    }
    std::string unnamed(1, '#');
    unnamed += std::to_string(index);
    return unnamed;
}

std::vector<std::string> CopyWarnings(const std::vector<operations::CopyNotSent>& notSent,
                                      const std::string& what,
                                      const std::vector<platform::Ipv4Interface>& host) {
    std::vector<std::string> warnings;
    for (const operations::CopyNotSent& copy : notSent) {
        warnings.push_back(what + " did not leave through " +
                           InterfaceName(copy.interfaceIndex, host) + ": " + copy.status.Text());
    }
    return warnings;
}

std::vector<std::string> CommandWarnings(const std::vector<operations::CommandCopyNotSent>& notSent,
                                         const std::vector<platform::Ipv4Interface>& host) {
    std::vector<std::string> warnings;
    for (const operations::CommandCopyNotSent& one : notSent) {
        // Wraps the single copy in a list of one so that CopyWarnings() does the wording. Each
        // unsent copy therefore gives exactly one warning, and the MAC tells apart commands that
        // failed on the same interface.
        const auto words = CopyWarnings({one.copy}, "the command for " + MacText(one.mac), host);
        warnings.insert(warnings.end(), words.begin(), words.end());
    }
    return warnings;
}

std::string NotSentText(const operations::SetOutcome& outcome) {
    // Tested before the failure, so a stop is worded as a stop whatever `failure` holds.
    if (outcome.stopped) {
        return "stopped by Ctrl+C before it was sent";
    }
    return outcome.waitFailed ? "the wait for its answer failed: " + outcome.failure.Text()
                              : outcome.failure.Text();
}

std::string AckSourceName(const operations::AckSource& source) {
    if (!source.interfaceName.empty()) {
        return source.interfaceName;
    }
    std::string unnamed(1, '#');
    unnamed += std::to_string(source.interfaceIndex);
    return unnamed;
}

Discovery Worded(const operations::DiscoveryOutcome& found, const operations::Host& host,
                 std::chrono::milliseconds wait) {
    Discovery discovery;
    ScanResult& result = discovery.result;
    result.wait = wait;
    // Both reasons for not sending return at once, so `result` then holds the wait and no
    // warnings, and `receiveStatus` and `stopped` keep their defaults. Callers can take a
    // non-empty `notSent` to mean that nothing went out.
    switch (found.notSent) {
        case operations::Discovery::NotSent::NoBroadcastInterface:
            discovery.notSent = NoBroadcastInterface(host.interfaces);
            return discovery;
        case operations::Discovery::NotSent::SendFailed:
            discovery.notSent = {"cannot send the discovery: " + found.sendStatus.Text()};
            return discovery;
        case operations::Discovery::NotSent::No: break;
    }
    // Interfaces passed over matter only when the discovery was meant for all of them; with one
    // named interface or a unicast address these warnings would mislead.
    if (found.broadcastToAll) {
        result.warnings = NotScannedWarnings(host.interfaces);
    }
    const std::vector<std::string> sendWarnings =
        CopyWarnings(found.copiesNotSent, "the discovery", host.interfaces);
    result.warnings.insert(result.warnings.end(), sendWarnings.begin(), sendWarnings.end());
    if (found.droppedBySystem > 0) {
        result.warnings.push_back(DroppedWarning(found.droppedBySystem, found.receiveBufferBytes));
    }
    discovery.receiveStatus = found.receiveStatus;
    discovery.stopped = found.stopped;
    // A failed wait is reported twice on purpose: as a warning for the reader, and as
    // `receiveStatus` for a caller that has to act on it.
    if (!found.receiveStatus) {
        result.warnings.push_back("the wait for answers ended early: " +
                                  found.receiveStatus.Text());
    }
    return discovery;
}

ExitStatus ExitStatusOf(const gvcp::SettingOutcome& outcome) {
    switch (outcome.kind) {
        case gvcp::SettingOutcome::Kind::Done: return ExitStatus::Done;
        case gvcp::SettingOutcome::Kind::Interrupted: return ExitStatus::Interrupted;
        case gvcp::SettingOutcome::Kind::Failed:
            // A failed change splits in two: a command the system itself refused is a SystemError,
            // while a refusal or silence from the camera is NotDone, like the remaining kinds.
            return outcome.command.SystemRefused()
                       ? ExitStatus::SystemError
                       : ExitStatus::NotDone;
        default: return ExitStatus::NotDone;
    }
}

void WarnIfNotReleased(const gvcp::SettingOutcome& outcome, Reporter& reporter) {
    // The release outcome counts only if control was held. A change that ended before taking
    // control has nothing to give back and must not warn.
    if (outcome.controlHeld && !outcome.release.Done()) {
        reporter.Warn({"control of the camera was not given back (" +
                       CommandOutcomeText(outcome.release) +
                       "); the camera takes it back when its heartbeat timeout passes"});
    }
}

}  // namespace cli

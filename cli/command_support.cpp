/*
 * Holds the steps that commands share around the network work: writing results and refusals,
 * reading the wait and the host, running a discovery, and passing the environment's values to the
 * operations layer. Messages go to the error stream and results to the output stream; with JSON a
 * refusal goes to both. Functions that return a variant have already reported the refusal when
 * they give an ExitStatus, so a caller just returns it.
 */
#include "cli/command_support.h"

#include "cli/command_line.h"
#include "cli/interface_states.h"
#include "cli/operation_words.h"
#include "cli/render_json.h"
#include "cli/render_text.h"

#include <algorithm>

namespace cli {
namespace {

// The kind that goes into the JSON error. A status not named here falls through to "system_error",
// so a new one needs a branch of its own.
std::string ErrorKind(ExitStatus status) {
    if (status == ExitStatus::BadInput) {
        return "bad_input";
    }
    if (status == ExitStatus::Interrupted) {
        return "interrupted";
    }
    return status == ExitStatus::NotDone ? "not_done" : "system_error";
}

}  // namespace

ExitStatus Reporter::Refuse(ExitStatus status, const std::vector<std::string>& messages) {
    // The progress may have left an unfinished line on the terminal; without the clearing, the
    // message would run on from it.
    if (progress_ != nullptr) {
        progress_->Clear();
    }
    for (const std::string& message : messages) {
        err_ << kProgram << ": " << linePrefix_ << message << "\n";
    }
    if (json_) {
        // The JSON gets the bare messages, without the program's name or the line prefix.
        out_ << ErrorJson(ErrorKind(status), messages);
    }
    return status;
}

// Warnings go to the error stream in JSON mode too, so they never mix with the document. An empty
// list leaves the progress as it stands.
void Reporter::Warn(const std::vector<std::string>& warnings) {
    if (progress_ != nullptr && !warnings.empty()) {
        progress_->Clear();
    }
    for (const std::string& warning : warnings) {
        err_ << kProgram << ": warning: " << linePrefix_ << warning << "\n";
    }
}

void Reporter::Write(const std::string& text, const std::string& json) {
    // Standard output may share the terminal's line with the progress.
    if (progress_ != nullptr) {
        progress_->Clear();
    }
    // The document goes out whole, since a prefix on its lines would make it invalid JSON.
    if (json_) {
        out_ << json;
        return;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further newline, find gives npos and the minimum falls back to the last
        // character. For "a\nbc" the first round has end 1 and writes "a\n", the second has end 3
        // and writes "bc"; no newline is added. Empty text never enters the loop, so size() - 1
        // cannot wrap around.
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1);
        out_ << linePrefix_ << text.substr(start, end + 1 - start);
        start = end + 1;
    }
}

gvcp::ChannelSettings SettingsFor(const Environment& environment, std::chrono::milliseconds wait,
                                  const std::optional<platform::Ipv4Interface>& only) {
    return operations::ChannelFor(environment.channel, wait, only, environment.stopRequested);
}

std::variant<operations::Host, ExitStatus> ReadHost(const Environment& environment,
                                        const std::optional<std::string>& interfaceName,
                                        Reporter& reporter) {
    platform::Ipv4InterfaceQuery query = environment.queryInterfaces();
    if (!query.status) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "cannot list the host's interfaces: " + query.status.Text());
    }
    operations::Host host{std::move(query.interfaces), std::nullopt};
    // The name is looked up in the list just read. Without a name `only` stays empty, which stands
    // for no limit to one interface.
    if (interfaceName) {
        const auto checked = CheckInterface(*interfaceName, host.interfaces);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        host.only = std::get<platform::Ipv4Interface>(checked);
    }
    return host;
}

std::vector<std::string> CannotBroadcast(const operations::Host& host) {
    // An empty list means that a broadcast can go out; otherwise it holds the reasons, ready for
    // Refuse.
    return operations::CanBroadcast(host) ? std::vector<std::string>{}
                                          : NoBroadcastInterface(host.interfaces);
}

std::variant<std::chrono::milliseconds, ExitStatus> ReadWait(
    const std::optional<std::string>& text, std::chrono::milliseconds otherwise,
    Reporter& reporter) {
    // The default is returned as it is, without passing through CheckWait.
    if (!text) {
        return otherwise;
    }
    const auto checked = CheckWait(*text);
    if (const auto* refusal = RefusalOf(checked)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    return std::get<std::chrono::milliseconds>(checked);
}

std::variant<Preparation, ExitStatus> PrepareToSend(const Environment& environment,
                                                    const std::optional<std::string>& waitText,
                                                    std::chrono::milliseconds otherwise,
                                                    const std::optional<std::string>& interfaceName,
                                                    Reporter& reporter) {
    // The wait comes first because it needs nothing from the system: a bad value is refused before
    // the interfaces are queried.
    const auto wait = ReadWait(waitText, otherwise, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&wait)) {
        return *refused;
    }
    // Not const, so that the interface list can be moved into the Preparation below.
    auto read = ReadHost(environment, interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&read)) {
        return *refused;
    }
    return Preparation{std::get<std::chrono::milliseconds>(wait), std::move(std::get<operations::Host>(read))};
}

Discovery Discover(const Environment& environment, const operations::Host& host,
                   std::chrono::milliseconds wait, std::optional<platform::Ipv4Value> unicast) {
    return Worded(operations::Discover(SettingsFor(environment, wait, host.only), host, unicast),
                  host, wait);
}

Discovery Worded(const operations::Discovery& found, const operations::Host& host,
                 std::chrono::milliseconds wait) {
    Discovery discovery;
    ScanResult& result = discovery.result;
    result.wait = wait;
    // A discovery that was not sent returns early with its reasons in `notSent`; its result then
    // holds the wait but no cameras and no warnings.
    switch (found.notSent) {
        case operations::Discovery::NotSent::NoBroadcastInterface:
            discovery.notSent = NoBroadcastInterface(host.interfaces);
            return discovery;
        case operations::Discovery::NotSent::SendFailed:
            discovery.notSent = {"cannot send the discovery: " + found.sendStatus.Text()};
            return discovery;
        case operations::Discovery::NotSent::No: break;
    }
    // Skipped interfaces are worth a warning only when the broadcast was meant for all of them,
    // not when one interface or one address was asked for.
    if (found.broadcastToAll) {
        result.warnings = NotScannedWarnings(host.interfaces);
    }
    const std::vector<std::string> sendWarnings =
        CopyWarnings(found.copiesNotSent, "the discovery", host.interfaces);
    result.warnings.insert(result.warnings.end(), sendWarnings.begin(), sendWarnings.end());
    if (found.droppedBySystem > 0) {
        result.warnings.push_back(DroppedWarning(found.droppedBySystem, found.receiveBufferBytes));
    }
    result.cameras = found.cameras;
    discovery.receiveStatus = found.receiveStatus;
    discovery.stopped = found.stopped;
    // A failed receive is no refusal: the cameras heard until then stay in the result, and the
    // warning says that the list may be short.
    if (!found.receiveStatus) {
        result.warnings.push_back("the wait for answers ended early: " +
                                  found.receiveStatus.Text());
    }
    return discovery;
}

operations::RegisterSettings RegistersOf(const Environment& environment) {
    // Filled by position, here and in SteeringOf, so the values must keep the order of the
    // struct's fields.
    return operations::RegisterSettings{environment.channel.destinationPort,
                                        environment.registerTryWindow,
                                        environment.registerLongestTryWindow,
                                        environment.registerTries};
}

operations::Steering SteeringOf(const Environment& environment) {
    return operations::Steering{environment.stopRequested, environment.abandonRequested,
                                environment.windDown, environment.progress};
}

ExitStatus ExitStatusOf(const gvcp::SettingOutcome& outcome) {
    switch (outcome.kind) {
        case gvcp::SettingOutcome::Kind::Done: return ExitStatus::Done;
        case gvcp::SettingOutcome::Kind::Interrupted: return ExitStatus::Interrupted;
        // A command that this host could not send is a system error; one that went out and still
        // failed is NotDone, as are the kinds left to the default.
        case gvcp::SettingOutcome::Kind::Failed:
            return outcome.command.kind == gvcp::CommandOutcome::Kind::SendFailed
                       ? ExitStatus::SystemError
                       : ExitStatus::NotDone;
        default: return ExitStatus::NotDone;
    }
}

void WarnIfNotReleased(const gvcp::SettingOutcome& outcome, Reporter& reporter) {
    // The release matters only if control was held at all. The warning leaves the exit status
    // alone, as the camera frees itself in time.
    if (outcome.controlHeld && !outcome.release.Done()) {
        reporter.Warn({"control of the camera was not given back (" +
                       CommandOutcomeText(outcome.release) +
                       "); the camera takes it back when its heartbeat timeout passes"});
    }
}

}  // namespace cli

#include "cli/command_support.h"

#include "cli/command_line.h"
#include "cli/interface_states.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "gvcp/ack_header.h"
#include "gvcp/discovery.h"
#include "gvcp/static_address.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace cli {
namespace {

std::string DroppedWarning(std::uint32_t dropped, int queueBytes) {
    return "the system dropped " + std::to_string(dropped) +
           " datagrams for a full receive queue of " + std::to_string(queueBytes) +
           " bytes, so cameras may be missing; run with CAP_NET_ADMIN or raise "
           "net.core.rmem_max";
}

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
    for (const std::string& message : messages) {
        err_ << kProgram << ": " << linePrefix_ << message << "\n";
    }
    if (json_) {
        out_ << ErrorJson(ErrorKind(status), messages);
    }
    return status;
}

void Reporter::Warn(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
        err_ << kProgram << ": warning: " << linePrefix_ << warning << "\n";
    }
}

void Reporter::Write(const std::string& text, const std::string& json) {
    if (json_) {
        out_ << json;
        return;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1);
        out_ << linePrefix_ << text.substr(start, end + 1 - start);
        start = end + 1;
    }
}

std::string InterfaceName(platform::InterfaceIndex index,
                          const std::vector<platform::Ipv4Interface>& host) {
    const auto found = std::find_if(host.begin(), host.end(),
                                    [&](const auto& entry) { return entry.index == index; });
    if (found != host.end()) {
        return found->name;
    }
    std::string unnamed(1, '#');
    unnamed += std::to_string(index);
    return unnamed;
}

std::vector<std::string> SendWarnings(const gvcp::SendResult& sent, const std::string& what,
                                      const std::vector<platform::Ipv4Interface>& host) {
    std::vector<std::string> warnings;
    for (const auto& copy : sent.failedCopies) {
        warnings.push_back(what + " did not leave through " +
                           InterfaceName(copy.interfaceIndex, host) + ": " + copy.status.Text());
    }
    return warnings;
}

gvcp::ChannelSettings SettingsFor(const Environment& environment, std::chrono::milliseconds wait,
                                  const std::optional<platform::Ipv4Interface>& only) {
    gvcp::ChannelSettings settings = environment.channel;
    settings.replyWindow = wait;
    settings.stopRequested = environment.stopRequested;
    if (only) {
        const platform::InterfaceIndex index = only->index;
        settings.broadcastInterfaces = [index] {
            return std::vector<platform::InterfaceIndex>{index};
        };
    }
    return settings;
}

std::variant<Host, ExitStatus> ReadHost(const Environment& environment,
                                        const std::optional<std::string>& interfaceName,
                                        Reporter& reporter) {
    platform::Ipv4InterfaceQuery query = environment.queryInterfaces();
    if (!query.status) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "cannot list the host's interfaces: " + query.status.Text());
    }
    Host host{std::move(query.interfaces), std::nullopt};
    if (interfaceName) {
        const auto checked = CheckInterface(*interfaceName, host.interfaces);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        host.only = std::get<platform::Ipv4Interface>(checked);
    }
    return host;
}

std::vector<std::string> CannotBroadcast(const Host& host) {
    return host.only ? std::vector<std::string>{} : NoBroadcastInterface(host.interfaces);
}

std::variant<std::chrono::milliseconds, ExitStatus> ReadWait(
    const std::optional<std::string>& text, std::chrono::milliseconds otherwise,
    Reporter& reporter) {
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
    const auto wait = ReadWait(waitText, otherwise, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&wait)) {
        return *refused;
    }
    auto read = ReadHost(environment, interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&read)) {
        return *refused;
    }
    return Preparation{std::get<std::chrono::milliseconds>(wait), std::move(std::get<Host>(read))};
}

Discovery Discover(const Environment& environment, const Host& host,
                   std::chrono::milliseconds wait, std::optional<platform::Ipv4Value> unicast) {
    Discovery discovery;
    ScanResult& result = discovery.result;
    result.wait = wait;
    if (!unicast && !host.only) {
        // Sent all the same, the broadcast would leave the way routing picks: into a tunnel, or
        // nowhere.
        discovery.notSent = CannotBroadcast(host);
        if (!discovery.notSent.empty()) {
            return discovery;
        }
        result.warnings = NotScannedWarnings(host.interfaces);
    }
    gvcp::CommandChannel channel(SettingsFor(environment, result.wait, host.only));
    const auto command = gvcp::FrameDiscoveryCommand(channel.TakeRequestId());
    const gvcp::SendResult sent =
        channel.SendCommand(command, !unicast, unicast ? *unicast : 0);
    if (!sent.status) {
        discovery.notSent = {"cannot send the discovery: " + sent.status.Text()};
        return discovery;
    }
    const std::vector<std::string> sendWarnings = SendWarnings(sent, "the discovery", host.interfaces);
    result.warnings.insert(result.warnings.end(), sendWarnings.begin(), sendWarnings.end());

    const gvcp::Replies replies = channel.WaitForReplies(gvcp::kDiscoveryReplyRule, gvcp::Collect::All);
    if (replies.droppedBySystem > 0) {
        result.warnings.push_back(DroppedWarning(replies.droppedBySystem, channel.ReceiveBufferBytes()));
    }
    std::vector<Sighting> sightings;
    for (const gvcp::Reply& reply : replies.replies) {
        // The reply rule let through only acknowledges long enough to be read.
        sightings.push_back(Sighting{*gvcp::ParseDiscoveryAck(reply.datagram),
                                     reply.arrival.interfaceIndex});
    }
    result.cameras = MergeSightings(sightings, host.interfaces);
    discovery.receiveStatus = replies.receiveStatus;
    discovery.stopped = replies.stopped;
    if (!replies.receiveStatus) {
        result.warnings.push_back("the wait for answers ended early: " +
                                  replies.receiveStatus.Text());
    }
    return discovery;
}

SetOutcome AddressOne(gvcp::CommandChannel& channel, std::size_t line,
                      const Assignment& assignment, std::vector<std::string>& warnings,
                      const std::vector<platform::Ipv4Interface>& host, gvcp::Collect collect) {
    SetOutcome outcome{line, assignment, SetOutcome::Kind::NoAnswer, gvcp::Status::Success, {},
                       false, {}};
    const auto command =
        gvcp::BuildStaticAddressCommand(channel.TakeRequestId(), assignment.mac, assignment.ip,
                                        assignment.mask, assignment.gateway);
    const gvcp::SendResult sent = channel.SendCommand(command, true, 0);
    if (!sent.status) {
        outcome.kind = SetOutcome::Kind::NotSent;
        outcome.failure = sent.status.Text();
        return outcome;
    }
    const std::vector<std::string> sendWarnings =
        SendWarnings(sent, "the command for " + MacText(assignment.mac), host);
    warnings.insert(warnings.end(), sendWarnings.begin(), sendWarnings.end());

    const gvcp::Replies replies = channel.WaitForReplies(gvcp::kStaticAddressReplyRule, collect);
    if (!replies.receiveStatus) {
        outcome.kind = SetOutcome::Kind::NotSent;
        outcome.failure = "the wait for its answer failed: " + replies.receiveStatus.Text();
    } else if (!replies.replies.empty()) {
        const gvcp::Status status = gvcp::ParseAckHeader(replies.replies.front().datagram)->status;
        outcome.kind = status == gvcp::Status::Success ? SetOutcome::Kind::Done
                                                        : SetOutcome::Kind::Refused;
        outcome.status = status;
    }
    if (collect == gvcp::Collect::All) {
        for (const gvcp::Reply& reply : replies.replies) {
            const AckSource source{InterfaceName(reply.arrival.interfaceIndex, host),
                                   reply.sender};
            if (std::find(outcome.acknowledgedBy.begin(), outcome.acknowledgedBy.end(), source) ==
                outcome.acknowledgedBy.end()) {
                outcome.acknowledgedBy.push_back(source);
            }
        }
    }
    return outcome;
}

// Each camera in turn on a few workers, each with a socket of its own: a camera's answer goes
// to the port its command came from, so no answer reaches another camera's wait.
std::vector<SetOutcome> AddressAll(const std::vector<PlannedCamera>& cameras,
                                   const gvcp::ChannelSettings& settings, std::size_t workers,
                                   std::vector<std::string>& warnings,
                                   const std::vector<platform::Ipv4Interface>& host,
                                   gvcp::Collect collect) {
    std::vector<SetOutcome> outcomes(cameras.size());
    std::vector<std::vector<std::string>> workerWarnings(std::max<std::size_t>(workers, 1));
    std::atomic<std::size_t> next{0};
    // An acknowledge of a command that went out is awaited in full, so that its outcome is known;
    // a stop keeps the next command from going out.
    gvcp::ChannelSettings awaitWhole = settings;
    awaitWhole.stopRequested = nullptr;
    const auto work = [&](std::size_t worker) {
        gvcp::CommandChannel channel(awaitWhole);
        for (std::size_t index = next++; index < cameras.size(); index = next++) {
            if (settings.stopRequested && settings.stopRequested()) {
                outcomes[index] = SetOutcome{cameras[index].line, cameras[index].assignment,
                                             SetOutcome::Kind::NotSent, gvcp::Status::Success,
                                             "stopped by Ctrl+C before it was sent", true, {}};
                continue;
            }
            outcomes[index] = AddressOne(channel, cameras[index].line, cameras[index].assignment,
                                         workerWarnings[worker], host, collect);
        }
    };
    {
        std::vector<std::jthread> running;
        for (std::size_t worker = 0; worker < workerWarnings.size(); ++worker) {
            running.emplace_back(work, worker);
        }
    }
    for (const auto& list : workerWarnings) {
        warnings.insert(warnings.end(), list.begin(), list.end());
    }
    return outcomes;
}

gvcp::RegisterClientSettings RegisterClientFor(platform::Ipv4Value camera,
                                               const Environment& environment) {
    return gvcp::RegisterClientSettings{camera,
                                        environment.channel.destinationPort,
                                        environment.registerTryWindow,
                                        environment.registerTries,
                                        environment.registerLongestTryWindow,
                                        environment.stopRequested};
}

gvcp::Stops StopsFor(const Environment& environment, std::function<void()> noticed) {
    return gvcp::Stops{environment.stopRequested, environment.abandonRequested,
                       environment.windDown, std::move(noticed)};
}

ExitStatus ExitStatusOf(const gvcp::SettingOutcome& outcome) {
    switch (outcome.kind) {
        case gvcp::SettingOutcome::Kind::Done: return ExitStatus::Done;
        case gvcp::SettingOutcome::Kind::Interrupted: return ExitStatus::Interrupted;
        case gvcp::SettingOutcome::Kind::Failed:
            return outcome.command.kind == gvcp::CommandOutcome::Kind::SendFailed
                       ? ExitStatus::SystemError
                       : ExitStatus::NotDone;
        default: return ExitStatus::NotDone;
    }
}

void WarnIfNotReleased(const gvcp::SettingOutcome& outcome, Reporter& reporter) {
    if (outcome.controlHeld && !outcome.release.Done()) {
        reporter.Warn({"control of the camera was not given back (" +
                       CommandOutcomeText(outcome.release) +
                       "); the camera takes it back when its heartbeat timeout passes"});
    }
}

}  // namespace cli

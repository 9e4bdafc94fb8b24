#include "cli/commands.h"

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/validation.h"
#include "gvcp/ack_header.h"
#include "gvcp/discovery.h"
#include "gvcp/static_address.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace cli {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kScanWait = 1000ms;
constexpr std::chrono::milliseconds kSetWait = 4000ms;

// Writes a command's outcome the way it was asked for, and gives its exit status.
class Reporter {
public:
    Reporter(bool json, std::ostream& out, std::ostream& err) : json_(json), out_(out), err_(err) {}

    ExitStatus Refuse(ExitStatus status, const std::vector<std::string>& messages) {
        for (const std::string& message : messages) {
            err_ << kProgram << ": " << message << "\n";
        }
        if (json_) {
            out_ << ErrorJson(status == ExitStatus::BadInput ? "bad_input" : "system_error",
                              messages);
        }
        return status;
    }
    ExitStatus Refuse(ExitStatus status, const std::string& message) {
        return Refuse(status, std::vector<std::string>{message});
    }

    void Warn(const std::vector<std::string>& warnings) {
        for (const std::string& warning : warnings) {
            err_ << kProgram << ": warning: " << warning << "\n";
        }
    }

    void Write(const std::string& text, const std::string& json) { out_ << (json_ ? json : text); }

private:
    bool json_;
    std::ostream& out_;
    std::ostream& err_;
};

std::string InterfaceName(platform::InterfaceIndex index,
                          const std::vector<platform::Ipv4Interface>& host) {
    const auto found = std::find_if(host.begin(), host.end(),
                                    [&](const auto& entry) { return entry.index == index; });
    return found != host.end() ? found->name : "#" + std::to_string(index);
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

std::string DroppedWarning(std::uint32_t dropped, int queueBytes) {
    return "the system dropped " + std::to_string(dropped) +
           " datagrams for a full receive queue of " + std::to_string(queueBytes) +
           " bytes, so cameras may be missing; run with CAP_NET_ADMIN or raise "
           "net.core.rmem_max";
}

// The settings of one command: its reply window, and the one interface a broadcast leaves by
// when the person named one.
gvcp::ChannelSettings SettingsFor(const Environment& environment, std::chrono::milliseconds wait,
                                  const std::optional<platform::Ipv4Interface>& only) {
    gvcp::ChannelSettings settings = environment.channel;
    settings.replyWindow = wait;
    if (only) {
        const platform::InterfaceIndex index = only->index;
        settings.broadcastInterfaces = [index] {
            return std::vector<platform::InterfaceIndex>{index};
        };
    }
    return settings;
}

// What the commands share before they send: the host's interfaces and the one named.
struct Host {
    std::vector<platform::Ipv4Interface> interfaces;
    std::optional<platform::Ipv4Interface> only;
};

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

ExitStatus RunInterfaces(const Environment& environment, Reporter& reporter) {
    const auto host = ReadHost(environment, std::nullopt, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&host)) {
        return *refused;
    }
    InterfacesResult result{std::get<Host>(host).interfaces};
    std::stable_sort(result.interfaces.begin(), result.interfaces.end(),
                     [](const auto& a, const auto& b) { return a.index < b.index; });
    reporter.Write(InterfacesText(result), InterfacesJson(result));
    return ExitStatus::Done;
}

ExitStatus RunScan(const ScanRequest& request, const Environment& environment,
                   Reporter& reporter) {
    // Every value is checked before anything is sent, in the order of the usage line.
    if (request.interfaceName && request.unicast) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "--unicast asks one address, --interface broadcasts: give one");
    }
    std::optional<gvcp::Ipv4Address> target;
    if (request.unicast) {
        const auto checked = CheckUnicastTarget(*request.unicast);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        target = std::get<gvcp::Ipv4Address>(checked);
    }
    const auto wait = ReadWait(request.wait, kScanWait, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&wait)) {
        return *refused;
    }
    const auto read = ReadHost(environment, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&read)) {
        return *refused;
    }
    const Host& host = std::get<Host>(read);

    ScanResult result;
    result.wait = std::get<std::chrono::milliseconds>(wait);
    gvcp::CommandChannel channel(SettingsFor(environment, result.wait, host.only));
    const auto command = gvcp::FrameDiscoveryCommand(channel.TakeRequestId());
    const gvcp::SendResult sent =
        channel.SendCommand(command, !target, target ? target->value : 0);
    if (!sent.status) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "cannot send the discovery: " + sent.status.Text());
    }
    result.warnings = SendWarnings(sent, "the discovery", host.interfaces);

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
    if (!replies.receiveStatus) {
        result.warnings.push_back("the wait for answers ended early: " +
                                  replies.receiveStatus.Text());
    }

    reporter.Warn(result.warnings);
    reporter.Write(ScanText(result), ScanJson(result));
    if (!replies.receiveStatus) {
        return ExitStatus::SystemError;
    }
    return result.cameras.empty() ? ExitStatus::NotDone : ExitStatus::Done;
}

// One camera's static-address command and its acknowledge, on a channel of its own.
SetOutcome AddressOne(gvcp::CommandChannel& channel, std::size_t line,
                      const Assignment& assignment, std::vector<std::string>& warnings,
                      const std::vector<platform::Ipv4Interface>& host) {
    SetOutcome outcome{line, assignment, SetOutcome::Kind::NoAnswer, gvcp::Status::Success, {}};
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

    const gvcp::Replies replies =
        channel.WaitForReplies(gvcp::kStaticAddressReplyRule, gvcp::Collect::First);
    if (!replies.receiveStatus) {
        outcome.kind = SetOutcome::Kind::NotSent;
        outcome.failure = "the wait for its answer failed: " + replies.receiveStatus.Text();
    } else if (!replies.replies.empty()) {
        const gvcp::Status status = gvcp::ParseAckHeader(replies.replies.front().datagram)->status;
        outcome.kind = status == gvcp::Status::Success ? SetOutcome::Kind::Done
                                                        : SetOutcome::Kind::Refused;
        outcome.status = status;
    }
    return outcome;
}

// Each camera in turn on a few workers, each with a socket of its own: a camera's answer goes
// to the port its command came from, so no answer reaches another camera's wait.
std::vector<SetOutcome> AddressAll(const std::vector<PlannedCamera>& cameras,
                                   const gvcp::ChannelSettings& settings, std::size_t workers,
                                   std::vector<std::string>& warnings,
                                   const std::vector<platform::Ipv4Interface>& host) {
    std::vector<SetOutcome> outcomes(cameras.size());
    std::vector<std::vector<std::string>> workerWarnings(std::max<std::size_t>(workers, 1));
    std::atomic<std::size_t> next{0};
    const auto work = [&](std::size_t worker) {
        gvcp::CommandChannel channel(settings);
        for (std::size_t index = next++; index < cameras.size(); index = next++) {
            outcomes[index] = AddressOne(channel, cameras[index].line, cameras[index].assignment,
                                         workerWarnings[worker], host);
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

FileText ReadFromDisk(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return FileText{std::nullopt, std::strerror(errno)};
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        return FileText{std::nullopt, std::strerror(errno)};
    }
    return FileText{text.str(), {}};
}

ExitStatus RunSet(const SetRequest& request, const Environment& environment, Reporter& reporter) {
    const bool anyPositional = request.mac || request.ip || request.mask;
    if (request.fromFile && (anyPositional || request.gateway)) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "give MAC IP MASK [--gateway GW] or --from FILE, not both");
    }
    if (!request.fromFile && !(request.mac && request.ip && request.mask)) {
        return reporter.Refuse(ExitStatus::BadInput, "set needs MAC IP MASK, or --from FILE");
    }

    std::vector<PlannedCamera> cameras;
    if (request.fromFile) {
        const FileText file = environment.readFile ? environment.readFile(*request.fromFile)
                                                   : ReadFromDisk(*request.fromFile);
        if (!file.text) {
            return reporter.Refuse(ExitStatus::BadInput,
                                   "cannot read " + *request.fromFile + ": " + file.failure);
        }
        BatchPlan plan = PlanBatch(ReadCsv(*file.text));
        if (!plan.errors.empty()) {
            std::vector<std::string> messages;
            for (const CsvLineError& error : plan.errors) {
                messages.push_back(*request.fromFile + ":" + std::to_string(error.line) + ": " +
                                   error.message);
            }
            return reporter.Refuse(ExitStatus::BadInput, messages);
        }
        cameras = std::move(plan.cameras);
    } else {
        const std::optional<std::string_view> gateway =
            request.gateway ? std::optional<std::string_view>(*request.gateway) : std::nullopt;
        const auto checked = CheckAssignment(*request.mac, *request.ip, *request.mask, gateway);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        cameras.push_back(PlannedCamera{0, std::get<Assignment>(checked)});
    }
    const auto wait = ReadWait(request.wait, kSetWait, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&wait)) {
        return *refused;
    }
    const auto read = ReadHost(environment, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&read)) {
        return *refused;
    }
    const Host& host = std::get<Host>(read);

    SetResult result;
    result.batch = request.fromFile.has_value();
    result.wait = std::get<std::chrono::milliseconds>(wait);
    result.cameras = AddressAll(cameras, SettingsFor(environment, result.wait, host.only),
                                std::min(environment.parallelSets, cameras.size()),
                                result.warnings, host.interfaces);

    reporter.Warn(result.warnings);
    reporter.Write(SetText(result), SetJson(result));
    const auto any = [&result](SetOutcome::Kind kind) {
        return std::any_of(result.cameras.begin(), result.cameras.end(),
                           [kind](const SetOutcome& camera) { return camera.kind == kind; });
    };
    if (any(SetOutcome::Kind::NotSent)) {
        return ExitStatus::SystemError;
    }
    return any(SetOutcome::Kind::Done) && !any(SetOutcome::Kind::Refused) &&
                   !any(SetOutcome::Kind::NoAnswer)
               ? ExitStatus::Done
               : ExitStatus::NotDone;
}

ExitStatus RunReset(const ResetRequest& request, const Environment& environment,
                    Reporter& reporter) {
    const auto mac = CheckMac(request.mac);
    if (const auto* refusal = RefusalOf(mac)) {
        return reporter.Refuse(ExitStatus::BadInput, *refusal);
    }
    const auto read = ReadHost(environment, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&read)) {
        return *refused;
    }
    const Host& host = std::get<Host>(read);

    ResetResult result{std::get<gvcp::MacAddress>(mac), {}};
    gvcp::CommandChannel channel(SettingsFor(environment, kSetWait, host.only));
    // The camera drops its address, so there is nothing to wait for.
    const auto command =
        gvcp::BuildStaticAddressCommand(channel.TakeRequestId(), result.mac, {}, {}, {});
    const gvcp::SendResult sent = channel.SendCommand(command, true, 0, gvcp::ReplyExpected::No);
    if (!sent.status) {
        return reporter.Refuse(ExitStatus::SystemError,
                               "cannot send the reset: " + sent.status.Text());
    }
    result.warnings = SendWarnings(sent, "the reset", host.interfaces);
    reporter.Warn(result.warnings);
    reporter.Write(ResetText(result), ResetJson(result));
    return ExitStatus::Done;
}

bool WantsJson(const Request& request) {
    return std::visit([](const auto& command) { return command.json; }, request);
}

}  // namespace

ExitStatus Run(const Request& request, const Environment& environment, std::ostream& out,
               std::ostream& err) {
    Reporter reporter(WantsJson(request), out, err);
    return std::visit(
        [&](const auto& command) {
            using Command = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Command, InterfacesRequest>) {
                return RunInterfaces(environment, reporter);
            } else if constexpr (std::is_same_v<Command, ScanRequest>) {
                return RunScan(command, environment, reporter);
            } else if constexpr (std::is_same_v<Command, SetRequest>) {
                return RunSet(command, environment, reporter);
            } else {
                return RunReset(command, environment, reporter);
            }
        },
        request);
}

}  // namespace cli

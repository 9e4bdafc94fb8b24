#include "cli/commands.h"

#include "cli/adopt_command.h"
#include "cli/batch.h"
#include "cli/batch_input.h"
#include "cli/camera_commands.h"
#include "cli/command_line.h"
#include "cli/preparation.h"
#include "cli/config_batch.h"
#include "cli/doctor_command.h"
#include "cli/operation_words.h"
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
#include <thread>
#include <vector>

namespace cli {
namespace {

using namespace std::chrono_literals;

ExitStatus RunInterfaces(const Environment& environment, Reporter& reporter) {
    const auto host = ReadHost(environment, std::nullopt, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&host)) {
        return *refused;
    }
    InterfacesResult result{std::get<operations::Host>(host).interfaces};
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

ExitStatus RunSet(const SetRequest& request, const Environment& environment, Reporter& reporter) {
    const bool anyPositional = request.mac || request.ip || request.mask;
    if (request.fromFile && (anyPositional || request.gateway)) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "give MAC IP MASK [--gateway GW] or --from FILE, not both");
    }
    if (!request.fromFile && !(request.mac && request.ip && request.mask)) {
        return reporter.Refuse(ExitStatus::BadInput, "set needs MAC IP MASK, or --from FILE");
    }

    std::vector<operations::PlannedCamera> cameras;
    if (request.fromFile) {
        auto read = ReadBatch(*request.fromFile, environment, reporter);
        if (const auto* refused = std::get_if<ExitStatus>(&read)) {
            return *refused;
        }
        cameras = std::move(std::get<std::vector<operations::PlannedCamera>>(read));
    } else {
        const std::optional<std::string_view> gateway =
            request.gateway ? std::optional<std::string_view>(*request.gateway) : std::nullopt;
        const auto checked = CheckAssignment(*request.mac, *request.ip, *request.mask, gateway);
        if (const auto* refusal = RefusalOf(checked)) {
            return reporter.Refuse(ExitStatus::BadInput, *refusal);
        }
        cameras.push_back(operations::PlannedCamera{0, std::get<operations::Assignment>(checked)});
    }
    const auto prepared = PrepareToSend(environment, request.wait, kSetWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    const auto& [wait, host] = std::get<Preparation>(prepared);
    if (const auto reasons = CannotBroadcast(host); !reasons.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, reasons);
    }
    if (const auto refused =
            RefuseHostAddresses(cameras, request.fromFile.value_or(""), host, reporter)) {
        return *refused;
    }

    SetResult result;
    result.batch = request.fromFile.has_value();
    result.wait = wait;
    // Every acknowledge is awaited: a second one, from another interface or sender, is the only
    // sign that another device answers to the same MAC.
    std::vector<operations::CommandCopyNotSent> notSent;
    result.cameras = operations::AddressAll(
        cameras, SettingsFor(environment, result.wait, host.only),
        std::min(environment.parallelSets, cameras.size()), notSent, host.interfaces,
        gvcp::Collect::All, environment.progress);
    result.warnings = CommandWarnings(notSent, host.interfaces);
    const auto any = [&result](const auto& holds) {
        return std::any_of(result.cameras.begin(), result.cameras.end(), holds);
    };
    const auto anyKind = [&any](operations::SetOutcome::Kind kind) {
        return any([kind](const operations::SetOutcome& camera) { return camera.kind == kind; });
    };
    result.interrupted = any([](const operations::SetOutcome& camera) { return camera.stopped; });

    reporter.Warn(result.warnings);
    reporter.Write(SetText(result), SetJson(result));
    if (result.interrupted) {
        return ExitStatus::Interrupted;
    }
    if (anyKind(operations::SetOutcome::Kind::NotSent)) {
        return ExitStatus::SystemError;
    }
    const bool shared = any([](const operations::SetOutcome& camera) { return camera.MayShareMac(); });
    return anyKind(operations::SetOutcome::Kind::Done) && !anyKind(operations::SetOutcome::Kind::Refused) &&
                   !anyKind(operations::SetOutcome::Kind::NoAnswer) && !shared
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
    const operations::Host& host = std::get<operations::Host>(read);
    if (const auto reasons = CannotBroadcast(host); !reasons.empty()) {
        return reporter.Refuse(ExitStatus::SystemError, reasons);
    }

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
    result.warnings = CopyWarnings(operations::CopiesNotSent(sent), "the reset", host.interfaces);
    reporter.Warn(result.warnings);
    reporter.Write(ResetText(result), ResetJson(result));
    return ExitStatus::Done;
}

bool WantsJson(const Request& request) {
    return std::visit([](const auto& command) { return command.json; }, request);
}

}  // namespace

ExitStatus Run(const Request& request, const Environment& given, std::ostream& out,
               std::ostream& err) {
    Reporter reporter(WantsJson(request), out, err);
    // Never within a JSON document's run, nor into a file or a pipe.
    std::optional<ProgressLine> line;
    Environment steered = given;
    if (ShowsProgress(request) && !WantsJson(request) && given.errIsTerminal &&
        given.errIsTerminal()) {
        line.emplace(err);
        steered.progress = &*line;
        reporter.ClearsFirst(&*line);
    }
    const Environment& environment = steered;
    return std::visit(
        [&](const auto& command) {
            using Command = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Command, InterfacesRequest>) {
                return RunInterfaces(environment, reporter);
            } else if constexpr (std::is_same_v<Command, ScanRequest>) {
                return RunScan(command, environment, reporter);
            } else if constexpr (std::is_same_v<Command, SetRequest>) {
                return RunSet(command, environment, reporter);
            } else if constexpr (std::is_same_v<Command, ResetRequest>) {
                return RunReset(command, environment, reporter);
            } else if constexpr (std::is_same_v<Command, InfoRequest>) {
                return RunInfo(command, environment, reporter);
            } else if constexpr (std::is_same_v<Command, ConfigRequest>) {
                return command.fromFile ? RunConfigBatch(command, environment, reporter)
                                        : RunConfig(command, environment, reporter);
            } else if constexpr (std::is_same_v<Command, NameRequest>) {
                return RunName(command, environment, reporter);
            } else if constexpr (std::is_same_v<Command, DoctorRequest>) {
                return RunDoctor(command, environment, reporter);
            } else {
                return RunAdopt(command, environment, reporter);
            }
        },
        request);
}

bool ShowsProgress(const Request& request) {
    const auto* set = std::get_if<SetRequest>(&request);
    return std::holds_alternative<AdoptRequest>(request) ||
           std::holds_alternative<ConfigRequest>(request) ||
           (set != nullptr && set->fromFile.has_value());
}

bool StopsWhenAsked(const Request& request) {
    const auto* set = std::get_if<SetRequest>(&request);
    return TakesControl(request) || std::holds_alternative<ScanRequest>(request) ||
           std::holds_alternative<AdoptRequest>(request) ||
           (set != nullptr && set->fromFile.has_value());
}

bool TakesControl(const Request& request) {
    const auto* adopt = std::get_if<AdoptRequest>(&request);
    const auto* doctor = std::get_if<DoctorRequest>(&request);
    return std::holds_alternative<ConfigRequest>(request) ||
           std::holds_alternative<NameRequest>(request) || (adopt != nullptr && adopt->persistent) ||
           (doctor != nullptr && !doctor->noStreamTest);
}

}  // namespace cli

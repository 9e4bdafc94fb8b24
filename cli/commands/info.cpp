#include "cli/commands/info.h"

#include "cli/camera_reach_words.h"
#include "cli/command_options.h"
#include "cli/operation_words.h"
#include "cli/render_json.h"
#include "cli/render_text.h"
#include "cli/results.h"
#include "cli/validation.h"

#include <CLI/CLI.hpp>

namespace cli {

CLI::App* DeclareCommand(CLI::App& app, InfoRequest& info) {
    CLI::App* infoCommand = app.add_subcommand(
        "info", "Read what the camera says about its IP configuration: what it supports, what it "
                "is set to and its current and persistent addresses, link speed, heartbeat "
                "timeout, user-defined name and serial number.");
    AddTarget(*infoCommand, info.target, info.interfaceName, info.wait, info.json);
    return infoCommand;
}

ExitStatus RunCommand(const InfoRequest& request, const Environment& environment,
                      Reporter& reporter) {
    auto prepared = ReachCamera(request.target, request.interfaceName, request.wait, false,
                            std::nullopt, environment, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    operations::Reached& reached = std::get<operations::Reached>(prepared);
    const operations::InfoReading reading = operations::ReadInfo(reached);
    const InfoResult result{reached.camera, reading.info};
    if (!result.info.reachable) {
        return reporter.Refuse(result.info.ipCapability.outcome.kind ==
                                       gvcp::CommandOutcome::Kind::SendFailed
                                   ? ExitStatus::SystemError
                                   : ExitStatus::NotDone,
                               CameraText(result.camera) + ": " +
                                   CommandOutcomeText(result.info.ipCapability.outcome));
    }
    if (const auto refused = RefuseIdentity(reading.end, {result.camera.ip, reached.stated},
                                            reading.endMac, reporter)) {
        return *refused;
    }
    reporter.Write(InfoText(result), InfoJson(result));
    return gvcp::AnythingRead(result.info) ? ExitStatus::Done : ExitStatus::NotDone;
}

}  // namespace cli

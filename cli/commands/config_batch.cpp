/*
 * Runs the single camera's config for the cameras of a file, one after the other, and sums up the
 * results. The file, the options and the host are checked before the first camera is handled, so a
 * refusal there leaves the cameras as they were. The loop then keeps one RowOutcome per camera,
 * and the summary, the JSON document and the exit status are all worked out from these rows. After
 * an interruption the remaining cameras are still listed, but as not started.
 */
#include "cli/commands/config_batch.h"

#include "cli/batch_input.h"
#include "cli/commands/config.h"
#include "cli/operation_words.h"
#include "cli/preparation.h"
#include "cli/render_json.h"
#include "cli/validation.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace cli {
namespace {

using nlohmann::json;

// What became of one line of the file.
struct RowOutcome {
    // Points into the vector of cameras in RunConfigBatch, which is const and outlives the rows.
    const operations::PlannedCamera* camera = nullptr;
    std::optional<ExitStatus> status;  // none: not started, Ctrl+C came first
    std::string json;                  // the single camera's document, with --json
};

// The copy keeps the options that hold for the whole file, such as the interface, the wait and
// --set-first. Clearing `fromFile` is essential: RunCommand would otherwise hand the row back to
// RunConfigBatch without end. The addresses go back to text, so each row passes the same checks as
// typed values.
ConfigRequest RowRequest(const ConfigRequest& batch, const operations::Assignment& assignment) {
    ConfigRequest row = batch;
    row.fromFile.reset();
    row.target = MacText(assignment.mac);
    row.persistent = {Dotted(assignment.ip), Dotted(assignment.mask)};
    row.gateway = Dotted(assignment.gateway);
    return row;
}

// The three add up to the number of rows. A camera interrupted midway has a status other than Done
// and counts as not stored.
struct Counts {
    std::size_t stored = 0;
    std::size_t notStored = 0;
    std::size_t notStarted = 0;
};

Counts CountsOf(const std::vector<RowOutcome>& rows) {
    Counts counts;
    for (const RowOutcome& row : rows) {
        // The conditional picks one of the counters itself, not a copy, and the increment acts on
        // it. Rows of Done, Interrupted and no status give 1 stored, 1 not stored and 1 not
        // started.
        ++(!row.status                     ? counts.notStarted
           : *row.status == ExitStatus::Done ? counts.stored
                                             : counts.notStored);
    }
    return counts;
}

std::string SummaryText(const std::vector<RowOutcome>& rows, bool interrupted) {
    const Counts counts = CountsOf(rows);
    return std::string(interrupted ? "stopped by Ctrl+C: " : "") + std::to_string(counts.stored) +
           " stored, " + std::to_string(counts.notStored) + " not stored, " +
           std::to_string(counts.notStarted) + " not started, of " +
           std::to_string(rows.size()) + (rows.size() == 1 ? " camera\n" : " cameras\n");
}

std::string BatchJson(const std::vector<RowOutcome>& rows, bool interrupted) {
    json cameras = json::array();
    for (const RowOutcome& row : rows) {
        // The row's document is parsed again so that it nests as an object and not as a quoted
        // string. The test for empty is needed because parsing an empty text throws.
        cameras.push_back(
            json{{"line", row.camera->line},
                 {"mac", MacText(row.camera->assignment.mac)},
                 {"exit_status", row.status ? json(ToInt(*row.status)) : json(nullptr)},
                 {"result", row.json.empty() ? json(nullptr) : json::parse(row.json)}});
    }
    const Counts counts = CountsOf(rows);
    return operations::Document(json{{"cameras", cameras},
                             {"summary", {{"stored", counts.stored},
                                          {"not_stored", counts.notStored},
                                          {"not_started", counts.notStarted}}},
                             {"interrupted", interrupted}});
}

// The exit status of the whole file: Ctrl+C first, then the worst of the cameras.
ExitStatus BatchStatus(const std::vector<RowOutcome>& rows, bool interrupted) {
    if (interrupted) {
        return ExitStatus::Interrupted;
    }
    ExitStatus worst = ExitStatus::Done;
    // SystemError replaces whatever came before; other failures, BadInput among them, only turn
    // Done into NotDone. So NotDone, SystemError, BadInput gives SystemError. Rows without a
    // status occur only after an interruption, which has returned above.
    for (const RowOutcome& row : rows) {
        if (row.status == ExitStatus::SystemError) {
            worst = ExitStatus::SystemError;
        } else if (row.status != ExitStatus::Done && worst == ExitStatus::Done) {
            worst = ExitStatus::NotDone;
        }
    }
    return worst;
}

}  // namespace

ExitStatus RunConfigBatch(const ConfigRequest& request, const Environment& environment,
                          Reporter& reporter) {
    // These options would apply one value or another mode to the whole file. --set-first is not
    // refused and reaches each row.
    if (request.gateway || request.dhcp || request.linkLocalOnly) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "config --persistent --from takes each camera's address, mask and "
                               "gateway from the file: give no --gateway, --dhcp or "
                               "--link-local-only");
    }
    auto read = ReadBatch(*request.fromFile, environment, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&read)) {
        return *refused;
    }
    const auto cameras = std::move(std::get<std::vector<operations::PlannedCamera>>(read));
    // The checks every camera's config makes before it sends, made for the whole file first.
    const auto prepared =
        PrepareToSend(environment, request.wait, kScanWait, request.interfaceName, reporter);
    if (const auto* refused = std::get_if<ExitStatus>(&prepared)) {
        return *refused;
    }
    // Comes after the preparation because it compares the file's addresses with the host found
    // there.
    if (const auto refused = RefuseHostAddresses(cameras, *request.fromFile,
                                                 std::get<Preparation>(prepared).host, reporter)) {
        return *refused;
    }

    std::vector<RowOutcome> rows;
    bool interrupted = false;
    // The file's progress is camera by camera; each camera's own steps are not shown.
    Environment eachCamera = environment;
    eachCamera.progress = nullptr;
    const operations::Steering steering = SteeringOf(environment);
    for (const operations::PlannedCamera& camera : cameras) {
        // Added before the check for a stop, so a camera that is not started still has its row.
        // The reference holds for this pass only, since the next addition may move the rows.
        RowOutcome& row = rows.emplace_back(RowOutcome{&camera, std::nullopt, {}});
        // The stop function may be unset and is tested before it is called. Once `interrupted` is
        // true, the remaining cameras all take this branch.
        if (interrupted || (environment.stopRequested && environment.stopRequested())) {
            interrupted = true;
            reporter.Write("line " + std::to_string(camera.line) + ": " +
                               MacText(camera.assignment.mac) + ": not started\n",
                           {});
            continue;
        }
        // The row is already added, so its size is the camera's position counted from 1: the third
        // of five reports 3 and 5.
        steering.Report(operations::ProgressEvent{operations::Stage::Camera, rows.size(),
                                                  cameras.size()});
        // Catches this camera's JSON in a stream of its own, to be placed inside the one document
        // written at the end.
        std::ostringstream document;
        Reporter rowReporter = reporter.ForLine(camera.line, document);
        row.status = RunCommand(RowRequest(request, camera.assignment), eachCamera, rowReporter);
        row.json = document.str();
        interrupted = row.status == ExitStatus::Interrupted;
    }
    reporter.Write(SummaryText(rows, interrupted), BatchJson(rows, interrupted));
    return BatchStatus(rows, interrupted);
}

}  // namespace cli

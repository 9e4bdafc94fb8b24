/*
 * Reads a batch file or standard input into planned cameras, and checks planned cameras against
 * the host's own addresses. ReadBatch gets the text from ReadFromDisk, or from the environment's
 * own reader if one is set, passes it through ReadCsv and PlanBatch, and reports the errors
 * together. RefuseHostAddresses is a separate step on the resulting cameras, for which the host
 * must be known. Refusals go to the Reporter, and its exit status comes back in place of a result.
 */
#include "cli/batch_input.h"

#include "cli/batch_words.h"
#include "cli/validation.h"
#include "operations/batch_plan.h"
#include "operations/csv_limits.h"
#include "operations/csv_table.h"
#include "platform/console/input_file.h"

#include <string_view>
#include <vector>

namespace cli {
namespace {

std::string SourceName(const std::string& path) {
    return path == kStandardInput ? std::string("standard input") : path;
}

std::string Located(const std::string& path, std::size_t line, const std::string& message) {
    std::string located = SourceName(path);
    if (line > 0) {
        located += ':';
        located += std::to_string(line);
    }
    located += ": ";
    located += message;
    return located;
}

}  // namespace

FileText ReadFromDisk(const std::string& path, const Environment& environment) {
    // The path is compared as written, so a file really named "-" has to be given as "./-".
    const platform::InputFile input =
        path == kStandardInput ? platform::InputFile() : platform::InputFile(path);
    if (!input.OpenFailure().empty()) {
        return FileText{std::nullopt, input.OpenFailure()};
    }
    operations::CsvIntake intake;
    std::vector<char> piece(64 * 1024);
    // The callback may be unset, which counts as no stop, so it is tested before it is called.
    const auto stopAsked = [&environment] {
        return environment.stopRequested && environment.stopRequested();
    };
    const FileText stopped{std::nullopt, {}, true};
    // The loop ends by a return; the break after a piece of data leaves just the switch and goes
    // on to the next read.
    for (;;) {
        if (stopAsked()) {
            return stopped;
        }
        const platform::InputPiece read =
            input.Read(piece.data(), piece.size(), environment.channel.stopWake);
        switch (read.kind) {
            case platform::InputPiece::Kind::Data:
                // Once the intake wants no more, the text so far is returned like a whole file,
                // without a failure. The refusal itself is left to ReadCsv and PlanBatch, which
                // can name the line.
                if (!intake.Take(std::string_view(piece.data(), read.length))) {
                    return FileText{std::move(intake.Text()), {}};
                }
                break;
            case platform::InputPiece::Kind::End:
                // A stop may end a read as the input's end does (Windows ends a console's read
                // at Ctrl+C).
                return stopAsked() ? stopped : FileText{std::move(intake.Text()), {}};
            case platform::InputPiece::Kind::Stopped:
                return stopped;
            case platform::InputPiece::Kind::Failed:
                return FileText{std::nullopt, read.failure};
        }
    }
}

std::variant<std::vector<operations::PlannedCamera>, ExitStatus> ReadBatch(const std::string& path,
                                                                const Environment& environment,
                                                                Reporter& reporter) {
    const FileText file =
        environment.readFile ? environment.readFile(path) : ReadFromDisk(path, environment);
    // A stopped read has no text either, so this test must come first, or an interruption would be
    // reported as an unreadable file.
    if (file.stopped) {
        return reporter.Refuse(ExitStatus::Interrupted,
                               "stopped while reading " + SourceName(path) + "; no camera was changed");
    }
    if (!file.text) {
        return reporter.Refuse(ExitStatus::BadInput,
                               "cannot read " + SourceName(path) + ": " + file.failure);
    }
    operations::BatchPlan plan = operations::PlanBatch(operations::ReadCsv(*file.text));
    if (!plan.errors.empty()) {
        std::vector<std::string> messages;
        for (const operations::BatchLineError& error : plan.errors) {
            messages.push_back(Located(path, error.line, BatchErrorText(error)));
        }
        return reporter.Refuse(ExitStatus::BadInput, messages);
    }
    // The move is spelled out because a member of a local object is not moved by itself on return;
    // without it the list would be copied.
    return std::move(plan.cameras);
}

std::optional<ExitStatus> RefuseHostAddresses(const std::vector<operations::PlannedCamera>& cameras,
                                              const std::string& path, const operations::Host& host,
                                              Reporter& reporter) {
    std::vector<std::string> messages;
    for (const operations::PlannedCamera& camera : cameras) {
        if (const auto refusal = HostAddressRefusal(camera.assignment.ip, camera.assignment.mask,
                                                       host.interfaces)) {
            messages.push_back(camera.line > 0 ? Located(path, camera.line, *refusal) : *refusal);
        }
    }
    if (messages.empty()) {
        return std::nullopt;
    }
    return reporter.Refuse(ExitStatus::BadInput, messages);
}

}  // namespace cli

#include "cli/batch_input.h"

#include "cli/batch_words.h"
#include "cli/validation.h"
#include "operations/batch_plan.h"
#include "operations/csv_table.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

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

FileText ReadFromDisk(const std::string& path) {
    std::ostringstream text;
    if (path == kStandardInput) {
        text << std::cin.rdbuf();
        return std::cin.bad() ? FileText{std::nullopt, std::strerror(errno)}
                              : FileText{text.str(), {}};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return FileText{std::nullopt, std::strerror(errno)};
    }
    text << file.rdbuf();
    if (file.bad()) {
        return FileText{std::nullopt, std::strerror(errno)};
    }
    return FileText{text.str(), {}};
}

std::variant<std::vector<operations::PlannedCamera>, ExitStatus> ReadBatch(const std::string& path,
                                                                const Environment& environment,
                                                                Reporter& reporter) {
    const FileText file = environment.readFile ? environment.readFile(path) : ReadFromDisk(path);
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

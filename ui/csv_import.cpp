/*
 * Reads a CSV file within limits and turns its text into a plan of cameras or a list of refusals,
 * never both. ReadFileFromDisk yields the text; PlanImport parses and checks it, then compares
 * each new address with the host's interfaces.
 */
#include "ui/csv_import.h"

#include "operations/batch_plan.h"
#include "operations/csv_limits.h"
#include "operations/csv_table.h"
#include "operations/value_checks.h"
#include "ui/value_words.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace ui {

FileText ReadFileFromDisk(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return FileText{std::nullopt, std::strerror(errno)};
    }
    // Only as much as shows why a file is refused: a device that never ends, or a file of
    // zeros, is not held whole.
    operations::CsvIntake intake;
    std::vector<char> piece(64 * 1024);
    // The last, shorter read fails yet still delivers bytes, which gcount reveals: 100,000 bytes
    // arrive as 65,536 and then 34,464. The read after that delivers none and ends the loop.
    while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) || file.gcount() > 0) {
        if (!intake.Take(std::string_view(piece.data(), static_cast<std::size_t>(file.gcount())))) {
            break;
        }
    }
    // Reaching the end of the file also fails a read, so only bad, a real input error, counts as a
    // failure.
    if (file.bad()) {
        return FileText{std::nullopt, std::strerror(errno)};
    }
    return FileText{std::move(intake.Text()), {}};
}

std::variant<std::vector<operations::PlannedCamera>, std::vector<std::string>> PlanImport(
    const std::string& text, const std::vector<platform::Ipv4Interface>& host) {
    operations::BatchPlan plan = operations::PlanBatch(operations::ReadCsv(text));
    std::vector<std::string> refusals;
    for (const operations::BatchLineError& error : plan.errors) {
        refusals.push_back(BatchLineWords(error));
    }
    // Host addresses are checked only once every line has passed, so the two kinds of refusal
    // never appear together.
    if (refusals.empty()) {
        for (const operations::PlannedCamera& camera : plan.cameras) {
            if (const auto refusal = operations::HostAddressRefusal(
                    camera.assignment.ip, camera.assignment.mask, host)) {
                operations::BatchLineError error;
                error.line = camera.line;
                error.fault = operations::BatchFault::BadValue;
                error.value = *refusal;
                refusals.push_back(BatchLineWords(error));
            }
        }
    }
    if (!refusals.empty()) {
        return refusals;
    }
    return std::move(plan.cameras);
}

}  // namespace ui

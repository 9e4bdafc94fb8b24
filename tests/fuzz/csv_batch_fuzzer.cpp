// Any file given to set --from or config --persistent --from: the reader and the batch planner
// never crash; a file read without error reads back the same when its records are written out
// again; a planned camera's assignment is valid, formats back to itself, and no MAC or address
// is planned twice.
#include "cli/batch_words.h"
#include "cli/validation.h"
#include "cli/value_text.h"
#include "operations/batch_plan.h"
#include "operations/csv_table.h"
#include "tests/fuzz/property.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace {

using fuzz::Require;

// Every field in quotes, so that whatever it holds reads back as it is; a first record of two
// fields makes the comma the separator whatever the fields hold.
std::string Written(const operations::CsvDocument& document) {
    std::string text = "\"#\",\"#\"\n";
    for (const operations::CsvRecord& record : document.records) {
        for (std::size_t at = 0; at < record.fields.size(); ++at) {
            text += at == 0 ? "\"" : ",\"";
            for (const char character : record.fields[at]) {
                text += character == '"' ? std::string("\"\"") : std::string(1, character);
            }
            text += '"';
        }
        text += '\n';
    }
    return text;
}

void CheckRecords(std::string_view text, const operations::CsvDocument& document) {
    const std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                              static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    std::size_t previous = 0;
    for (const operations::CsvRecord& record : document.records) {
        Require(record.line > previous && record.line <= lines,
                "records start on lines of the file, in order");
        Require(!record.fields.empty(), "a record has a field");
        previous = record.line;
    }
    for (const operations::CsvLineError& error : document.errors) {
        Require(error.line <= lines, "an error names a line of the file, or the whole file");
    }
}

void CheckPlan(const operations::CsvDocument& document, const operations::BatchPlan& plan) {
    for (const operations::BatchLineError& error : plan.errors) {
        Require(!cli::BatchErrorText(error).empty(), "every refusal says why");
    }
    Require(!plan.errors.empty() || !plan.cameras.empty(), "a plan without a camera says why");
    Require(std::is_sorted(plan.errors.begin(), plan.errors.end(),
                           [](const operations::BatchLineError& a, const operations::BatchLineError& b) { return a.line < b.line; }),
            "refusals come in line order");
    std::set<gvcp::MacAddress> macs;
    std::set<platform::Ipv4Value> addresses;
    for (const operations::PlannedCamera& camera : plan.cameras) {
        Require(std::any_of(document.records.begin(), document.records.end(),
                            [&](const operations::CsvRecord& record) { return record.line == camera.line; }),
                "a planned camera comes from a record of the file");
        Require(macs.insert(camera.assignment.mac).second, "no MAC is planned twice");
        Require(addresses.insert(camera.assignment.ip).second, "no address is planned twice");
        const operations::Assignment& assignment = camera.assignment;
        const auto again = cli::CheckAssignment(cli::MacText(assignment.mac), cli::Dotted(assignment.ip),
                                                cli::Dotted(assignment.mask), cli::Dotted(assignment.gateway));
        const auto* reread = std::get_if<operations::Assignment>(&again);
        Require(reread != nullptr && reread->mac == assignment.mac && reread->ip == assignment.ip &&
                    reread->mask == assignment.mask && reread->gateway == assignment.gateway,
                "a planned assignment formats back to itself");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const operations::CsvDocument document = operations::ReadCsv(text);
    CheckRecords(text, document);
    CheckPlan(document, operations::PlanBatch(document));

    if (document.errors.empty()) {
        // Quoting may lengthen a line past the limits, which guard the reading, not the form.
        constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
        const operations::CsvDocument reread =
            operations::ReadCsv(Written(document), operations::CsvLimits{kAny, kAny, kAny});
        Require(reread.errors.empty(), "records written out read back without error");
        Require(reread.records.size() == document.records.size() + 1,
                "records written out read back as many records");
        for (std::size_t at = 0; at < document.records.size(); ++at) {
            Require(reread.records[at + 1].fields == document.records[at].fields,
                    "records written out read back with the same fields");
        }
    }
    return 0;
}

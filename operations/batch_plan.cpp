/*
 * Turns a parsed CSV document into a list of cameras with their assignments, or into errors tied
 * to lines. The header is read first and fixes where each column stands; a refused header ends the
 * work, as no record could be interpreted. Each record then passes the field count, the value
 * check and the search for duplicates in that order, and stops at its first fault. Later records
 * are still checked, so one run reports faults from the whole document.
 */
#include "operations/batch_plan.h"

#include "gvcp/addresses.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <variant>

namespace operations {
namespace {

enum class Column { Mac, Ip, Mask, Gateway };

struct ColumnName {
    Column column;
    std::string_view name;
    bool required;
};

// The names must be lower case, because ReadHeader lowers the header's text before comparing.
// Missing columns are reported in this order.
constexpr std::array<ColumnName, 4> kColumns{{{Column::Mac, "mac", true},
                                              {Column::Ip, "ip", true},
                                              {Column::Mask, "mask", true},
                                              {Column::Gateway, "gateway", false}}};

std::string Lowered(std::string_view text) {
    // The characters pass through unsigned char below because std::tolower is undefined for
    // negative values other than EOF.
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char character) { return std::tolower(character); });
    return lowered;
}

BatchLineError Fault(std::size_t line, BatchFault fault) {
    BatchLineError error;
    error.line = line;
    error.fault = fault;
    return error;
}

BatchLineError ColumnFault(std::size_t line, BatchFault fault, std::string_view column) {
    BatchLineError error = Fault(line, fault);
    error.column = std::string(column);
    return error;
}

// Where each column stands in a record.
struct Layout {
    std::map<Column, std::size_t> positions;
    std::vector<std::string> columns;  // the header's names, lowered
    std::size_t shortest = 0;          // a record may leave out optional columns at its end
};

// The header's columns, or why it names none of use.
std::variant<Layout, std::vector<BatchLineError>> ReadHeader(const CsvRecord& header) {
    std::vector<BatchLineError> refusals;
    // A MAC in the first field means the document starts with a camera instead of a header. That
    // fault is returned alone, since each field would otherwise be reported as an unknown column.
    if (!header.fields.empty() && gvcp::ParseMacAddress(header.fields.front())) {
        refusals.push_back(Fault(header.line, BatchFault::HeaderIsACamera));
        return refusals;
    }
    Layout layout;
    for (std::size_t position = 0; position < header.fields.size(); ++position) {
        const std::string name = Lowered(header.fields[position]);
        layout.columns.push_back(name);
        const auto known = std::find_if(kColumns.begin(), kColumns.end(),
                                        [&](const ColumnName& column) { return column.name == name; });
        if (known == kColumns.end()) {
            refusals.push_back(
                ColumnFault(header.line, BatchFault::UnknownColumn, header.fields[position]));
            continue;
        }
        if (!layout.positions.emplace(known->column, position).second) {
            refusals.push_back(ColumnFault(header.line, BatchFault::ColumnTwice, known->name));
            continue;
        }
        if (known->required) {
            // Positions rise, so the last required column decides. With "mac,ip,mask,gateway" a
            // record needs 3 fields and may have 4; with "gateway,mac,ip,mask" it needs all 4.
            layout.shortest = position + 1;
        }
    }
    for (const ColumnName& column : kColumns) {
        if (column.required && !layout.positions.contains(column.column)) {
            refusals.push_back(ColumnFault(header.line, BatchFault::NoColumn, column.name));
        }
    }
    if (!refusals.empty()) {
        return refusals;
    }
    return layout;
}

}  // namespace

// Valid records are added even when others fail, so a plan with cameras may still have errors;
// `errors` tells whether the document was accepted in full.
BatchPlan PlanBatch(const CsvDocument& document) {
    BatchPlan plan;
    for (const CsvLineError& error : document.errors) {
        BatchLineError read = Fault(error.line, BatchFault::Csv);
        read.csv = error.fault;
        plan.errors.push_back(std::move(read));
    }
    // The reader's errors come first, in line order; the planner's may name earlier lines.
    const auto inLineOrder = [&plan] {
        // A stable sort keeps errors of one line in the order they were found. The plan is moved
        // out afterwards, so calling this must be the last use of `plan`.
        std::stable_sort(plan.errors.begin(), plan.errors.end(),
                         [](const BatchLineError& a, const BatchLineError& b) { return a.line < b.line; });
        return std::move(plan);
    };

    if (document.records.empty()) {
        // Emptiness is reported only if the reader found no fault, which would already explain the
        // absence of records.
        if (plan.errors.empty()) {
            plan.errors.push_back(Fault(1, BatchFault::Empty));
        }
        return plan;
    }
    const CsvRecord& header = document.records.front();
    auto read = ReadHeader(header);
    if (auto* refusals = std::get_if<std::vector<BatchLineError>>(&read)) {
        plan.errors.insert(plan.errors.end(), std::make_move_iterator(refusals->begin()),
                           std::make_move_iterator(refusals->end()));
        return inLineOrder();
    }
    const Layout& layout = std::get<Layout>(read);
    const auto field = [&layout](const CsvRecord& record, Column column) -> std::optional<std::string_view> {
        const auto position = layout.positions.find(column);
        // Gives none both when the header lacks the column and when the record ends before it. A
        // field that is present but empty comes back as empty text instead.
        if (position == layout.positions.end() || position->second >= record.fields.size()) {
            return std::nullopt;
        }
        return record.fields[position->second];
    };

    std::map<gvcp::MacAddress, std::size_t> macLines;
    std::map<platform::Ipv4Value, std::size_t> ipLines;
    for (auto record = document.records.begin() + 1; record != document.records.end(); ++record) {
        const std::size_t width = record->fields.size();
        // This check lets the required fields be dereferenced below: each stands before
        // `shortest`, so a record that passes has it.
        if (width < layout.shortest || width > layout.columns.size()) {
            BatchLineError error = Fault(record->line, BatchFault::FieldCount);
            error.columns = layout.columns;
            error.shortest = layout.shortest;
            error.found = width;
            plan.errors.push_back(std::move(error));
            continue;
        }
        const auto checked = CheckAssignment(*field(*record, Column::Mac), *field(*record, Column::Ip),
                                             *field(*record, Column::Mask),
                                             field(*record, Column::Gateway));
        if (const auto* refusal = RefusalOf(checked)) {
            BatchLineError error = Fault(record->line, BatchFault::BadValue);
            error.value = *refusal;
            plan.errors.push_back(std::move(error));
            continue;
        }
        const Assignment& assignment = std::get<Assignment>(checked);
        const auto [mac, newMac] = macLines.emplace(assignment.mac, record->line);
        if (!newMac) {
            BatchLineError error = Fault(record->line, BatchFault::MacTwice);
            error.mac = assignment.mac;
            error.earlierLine = mac->second;
            plan.errors.push_back(std::move(error));
            continue;
        }
        // A record refused here has already claimed its MAC, so a later record with that MAC is
        // refused as well. One refused for its MAC claims no IP.
        const auto [ip, newIp] = ipLines.emplace(assignment.ip, record->line);
        if (!newIp) {
            BatchLineError error = Fault(record->line, BatchFault::IpTwice);
            error.ip = assignment.ip;
            error.earlierLine = ip->second;
            plan.errors.push_back(std::move(error));
            continue;
        }
        plan.cameras.push_back(PlannedCamera{record->line, assignment});
    }
    // Reported only when nothing else is wrong, as with a header and no records; otherwise the
    // other errors already explain why no camera was planned.
    if (plan.cameras.empty() && plan.errors.empty()) {
        plan.errors.push_back(Fault(header.line, BatchFault::NoCamera));
    }
    return inLineOrder();
}

}  // namespace operations

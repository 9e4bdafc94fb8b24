/*
 * Turns a parsed CSV document into the cameras to address and the errors found, each tied to a
 * line. PlanBatch starts from the reader's own errors, has ReadHeader turn the first record into a
 * Layout, then uses that Layout to pick the fields of each later record for CheckAssignment. Two
 * maps of the MACs and IPs already seen catch duplicates across lines. A bad header ends the
 * planning, while a bad camera line costs just that line, so one run can report faults on several
 * lines. A plan may hold cameras and errors together, so a caller has to look at the errors first.
 */
#include "cli/batch.h"

#include "gvcp/addresses.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

namespace cli {
namespace {

enum class Column { Mac, Ip, Mask, Gateway };

struct ColumnName {
    Column column;
    std::string_view name;
    bool required;
};

constexpr std::array<ColumnName, 4> kColumns{{{Column::Mac, "mac", true},
                                              {Column::Ip, "ip", true},
                                              {Column::Mask, "mask", true},
                                              {Column::Gateway, "gateway", false}}};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char holds for bytes above 127 where char is signed.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char character) { return std::tolower(character); });
    return lowered;
}

// Where each column stands in a record.
struct Layout {
    std::map<Column, std::size_t> positions;
    std::size_t width = 0;    // the header's fields
    std::size_t shortest = 0;  // a record may leave out optional columns at its end
    std::string names;        // "mac,ip,mask[,gateway]"
};

// The header's columns, or why it names none of use.
std::variant<Layout, std::vector<std::string>> ReadHeader(const CsvRecord& header) {
    std::vector<std::string> refusals;
    // A file without a header starts with a camera, whose first field parses as a MAC. Caught
    // here, it gets one clear message instead of an unknown-column refusal for field after field.
    if (!header.fields.empty() && gvcp::ParseMacAddress(header.fields.front())) {
        refusals.push_back("the first line must be a header (mac,ip,mask,gateway), not a camera");
        return refusals;
    }
    Layout layout;
    layout.width = header.fields.size();
    for (std::size_t position = 0; position < header.fields.size(); ++position) {
        const std::string name = Lowered(header.fields[position]);
        const auto known = std::find_if(kColumns.begin(), kColumns.end(),
                                        [&](const ColumnName& column) { return column.name == name; });
        if (known == kColumns.end()) {
            refusals.push_back("unknown column " + Quoted(header.fields[position]) +
                               " in the header (the columns are mac, ip, mask and gateway)");
            continue;
        }
        // emplace keeps the first position when the column is already there, and its false marks
        // the repeat.
        if (!layout.positions.emplace(known->column, position).second) {
            refusals.push_back("the header names column " + std::string(known->name) + " twice");
            continue;
        }
        if (known->required) {
            // Positions rise through the loop, so the last required column decides:
            // mac,ip,mask,gateway gives 3 of 4 fields, while mac,gateway,ip,mask gives 4 of 4, and
            // there no field may be left out.
            layout.shortest = position + 1;
        }
    }
    for (const ColumnName& column : kColumns) {
        if (column.required && !layout.positions.contains(column.column)) {
            refusals.push_back("the header has no column " + std::string(column.name));
        }
    }
    if (!refusals.empty()) {
        return refusals;
    }
    for (std::size_t position = 0; position < layout.width; ++position) {
        const std::string& field = header.fields[position];
        layout.names += (position == layout.shortest ? "[," : position == 0 ? "" : ",") +
                        Lowered(field);
    }
    if (layout.shortest < layout.width) {
        layout.names += "]";
    }
    return layout;
}

std::string ExpectedFields(const Layout& layout) {
    const std::string count = layout.shortest == layout.width
                                  ? std::to_string(layout.width)
                                  : std::to_string(layout.shortest) + " or " +
                                        std::to_string(layout.width);
    return "expected " + count + " fields (" + layout.names + ")";
}

}  // namespace

BatchPlan PlanBatch(const CsvDocument& document) {
    BatchPlan plan;
    plan.errors = document.errors;
    const auto refuse = [&plan](std::size_t line, std::string message) {
        plan.errors.push_back(CsvLineError{line, std::move(message)});
    };
    // The reader's errors come first, in line order; the planner's may name earlier lines.
    const auto inLineOrder = [&plan] {
        // The sort is stable so that several errors on one line, such as the refusals of a header,
        // keep the order they were found in.
        std::stable_sort(plan.errors.begin(), plan.errors.end(),
                         [](const CsvLineError& a, const CsvLineError& b) { return a.line < b.line; });
        // The plan is captured by reference and moved out, so this has to be the last use of it.
        return std::move(plan);
    };

    if (document.records.empty()) {
        if (plan.errors.empty()) {
            refuse(1, "no header line and no camera");
        }
        return plan;
    }
    const CsvRecord& header = document.records.front();
    const auto read = ReadHeader(header);
    if (const auto* refusals = std::get_if<std::vector<std::string>>(&read)) {
        for (const std::string& refusal : *refusals) {
            refuse(header.line, refusal);
        }
        return inLineOrder();
    }
    const Layout& layout = std::get<Layout>(read);
    // Gives nothing for a column the header lacks or one the record leaves out at its end. The
    // view points into the document's record and holds no copy.
    const auto field = [&layout](const CsvRecord& record, Column column) -> std::optional<std::string_view> {
        const auto position = layout.positions.find(column);
        if (position == layout.positions.end() || position->second >= record.fields.size()) {
            return std::nullopt;
        }
        return record.fields[position->second];
    };

    std::map<gvcp::MacAddress, std::size_t> macLines;
    std::map<platform::Ipv4Value, std::size_t> ipLines;
    for (auto record = document.records.begin() + 1; record != document.records.end(); ++record) {
        const std::size_t width = record->fields.size();
        // This has to come before the fields are read: with at least `shortest` of them, mac, ip
        // and mask are present and the dereferences below have a value.
        if (width < layout.shortest || width > layout.width) {
            refuse(record->line, ExpectedFields(layout) + ", found " + std::to_string(width));
            continue;
        }
        const auto checked = CheckAssignment(*field(*record, Column::Mac), *field(*record, Column::Ip),
                                             *field(*record, Column::Mask),
                                             field(*record, Column::Gateway));
        if (const auto* refusal = RefusalOf(checked)) {
            refuse(record->line, *refusal);
            continue;
        }
        const operations::Assignment& assignment = std::get<operations::Assignment>(checked);
        const auto [mac, newMac] = macLines.emplace(assignment.mac, record->line);
        if (!newMac) {
            refuse(record->line, "MAC " + MacText(assignment.mac) + " is already on line " +
                                     std::to_string(mac->second));
            continue;
        }
        const auto [ip, newIp] = ipLines.emplace(assignment.ip, record->line);
        if (!newIp) {
            refuse(record->line, "IP " + Dotted(assignment.ip) + " is already on line " +
                                     std::to_string(ip->second));
            continue;
        }
        plan.cameras.push_back(operations::PlannedCamera{record->line, assignment});
    }
    // Said when the header stands alone. If camera lines were refused, their own errors already
    // explain the empty plan.
    if (plan.cameras.empty() && plan.errors.empty()) {
        refuse(header.line, "no camera after the header line");
    }
    return inLineOrder();
}

}  // namespace cli

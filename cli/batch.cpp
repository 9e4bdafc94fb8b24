#include "cli/batch.h"

#include "gvcp/addresses.h"

#include <algorithm>
#include <map>
#include <optional>

namespace cli {

BatchPlan PlanBatch(const CsvDocument& document) {
    BatchPlan plan;
    plan.errors = document.errors;
    const auto refuse = [&plan](std::size_t line, std::string message) {
        plan.errors.push_back(CsvLineError{line, std::move(message)});
    };

    if (document.records.empty()) {
        if (plan.errors.empty()) {
            refuse(1, "no header line and no camera");
        }
        return plan;
    }
    // A file without its header would lose its first camera unseen.
    const CsvRecord& header = document.records.front();
    if (!header.fields.empty() && gvcp::ParseMacAddress(header.fields.front())) {
        refuse(header.line, "the first line must be a header (mac,ip,mask,gateway), not a camera");
    }

    std::map<gvcp::MacAddress, std::size_t> macLines;
    std::map<gvcp::Ipv4Address, std::size_t> ipLines;
    for (auto record = document.records.begin() + 1; record != document.records.end(); ++record) {
        const std::vector<std::string>& fields = record->fields;
        if (fields.size() < 3 || fields.size() > 4) {
            refuse(record->line, "expected 3 or 4 fields (mac,ip,mask[,gateway]), found " +
                                     std::to_string(fields.size()));
            continue;
        }
        const std::optional<std::string_view> gateway =
            fields.size() == 4 ? std::optional<std::string_view>(fields[3]) : std::nullopt;
        const auto checked = CheckAssignment(fields[0], fields[1], fields[2], gateway);
        if (const auto* refusal = RefusalOf(checked)) {
            refuse(record->line, *refusal);
            continue;
        }
        const Assignment& assignment = std::get<Assignment>(checked);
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
        plan.cameras.push_back(PlannedCamera{record->line, assignment});
    }
    if (plan.cameras.empty() && plan.errors.empty()) {
        refuse(header.line, "no camera after the header line");
    }
    std::stable_sort(plan.errors.begin(), plan.errors.end(),
                     [](const CsvLineError& a, const CsvLineError& b) { return a.line < b.line; });
    return plan;
}

}  // namespace cli

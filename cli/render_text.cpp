#include "cli/render_text.h"

#include "cli/text_encoding.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace cli {
namespace {

// Columns padded to their widest cell, counted in characters, not bytes.
class Table {
public:
    explicit Table(std::vector<std::string> header) { rows_.push_back(std::move(header)); }
    void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

    std::string Text() const {
        std::vector<std::size_t> widths(rows_.front().size(), 0);
        for (const auto& row : rows_) {
            for (std::size_t column = 0; column < row.size(); ++column) {
                widths[column] = std::max(widths[column], Width(row[column]));
            }
        }
        std::string text;
        for (const auto& row : rows_) {
            std::string line;
            for (std::size_t column = 0; column < row.size(); ++column) {
                line += row[column];
                if (column + 1 < row.size()) {
                    line.append(widths[column] - Width(row[column]) + 2, ' ');
                }
            }
            text += line + "\n";
        }
        return text;
    }

private:
    static std::size_t Width(std::string_view utf8) {
        return static_cast<std::size_t>(std::count_if(
            utf8.begin(), utf8.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
    }
    std::vector<std::vector<std::string>> rows_;
};

std::string Shown(const std::string& bytes) {
    const std::string text = Printable(ToUtf8(bytes));
    return text.empty() ? "-" : text;
}

std::string Shown(const std::optional<std::string>& bytes) {
    return bytes ? Shown(*bytes) : "-";
}

std::string InterfaceNames(const std::vector<SeenOn>& seenOn) {
    std::string names;
    for (const SeenOn& seen : seenOn) {
        if (!names.empty()) {
            names += ",";
        }
        names += seen.name.empty() ? "#" + std::to_string(seen.index) : seen.name;
    }
    return names;
}

std::string Notes(const ScannedCamera& camera) {
    std::string notes;
    if (camera.offSubnet) {
        notes = "OFF-SUBNET";
    }
    if (camera.duplicateAddress) {
        notes += notes.empty() ? "DUPLICATE-IP" : ",DUPLICATE-IP";
    }
    return notes.empty() ? "-" : notes;
}

std::string Cameras(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " camera" : " cameras");
}

std::string AssignmentText(const Assignment& assignment) {
    return Dotted(assignment.ip) + " mask " + Dotted(assignment.mask) + " gateway " +
           Dotted(assignment.gateway);
}

}  // namespace

std::string IpConfigText(gvcp::IpConfig config) {
    std::string text;
    const auto add = [&text](bool set, const char* name) {
        if (set) {
            text += text.empty() ? name : std::string(", ") + name;
        }
    };
    add(config.Persistent(), "persistent");
    add(config.Dhcp(), "DHCP");
    add(config.LinkLocal(), "link-local");
    return text.empty() ? "none" : text;
}

std::string StatusText(gvcp::Status status) {
    char value[8];
    std::snprintf(value, sizeof value, "0x%04X", static_cast<unsigned>(status));
    const auto name = gvcp::StatusName(status);
    return name ? std::string(value) + " " + std::string(*name) : std::string(value);
}

std::string InterfacesText(const InterfacesResult& result) {
    Table table({"NAME", "INDEX", "ADDRESS", "MASK", "BROADCAST"});
    for (const platform::Ipv4Interface& entry : result.interfaces) {
        table.Add({entry.name, std::to_string(entry.index), Dotted({entry.address}),
                   Dotted({entry.mask}), entry.broadcast ? "yes" : "no"});
    }
    return table.Text();
}

std::string ScanText(const ScanResult& result) {
    if (result.cameras.empty()) {
        return "no camera answered within " + std::to_string(result.wait.count()) + " ms\n";
    }
    Table table({"INTERFACE", "MAC", "IP", "MASK", "GATEWAY", "IP CONFIG", "MANUFACTURER",
                 "MODEL", "VERSION", "SERIAL", "NAME", "NOTES"});
    std::size_t offSubnet = 0;
    std::size_t duplicates = 0;
    for (const ScannedCamera& camera : result.cameras) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        table.Add({InterfaceNames(camera.seenOn), MacText(ack.mac), Dotted(ack.ip),
                   Dotted(ack.mask), Dotted(ack.gateway), IpConfigText(ack.ipConfigCurrent),
                   Shown(ack.manufacturer), Shown(ack.model), Shown(ack.deviceVersion),
                   Shown(ack.serialNumber), Shown(ack.userDefinedName), Notes(camera)});
        offSubnet += camera.offSubnet ? 1 : 0;
        duplicates += camera.duplicateAddress ? 1 : 0;
    }
    std::string text = table.Text() + Cameras(result.cameras.size());
    if (offSubnet > 0) {
        text += "; OFF-SUBNET: " + std::to_string(offSubnet) +
                " not reachable from the subnet of the interface it answered on";
    }
    if (duplicates > 0) {
        text += "; DUPLICATE-IP: " + std::to_string(duplicates) + " sharing an address";
    }
    return text + "\n";
}

std::string SetText(const SetResult& result) {
    std::string text;
    std::size_t counts[4] = {};
    for (const SetOutcome& camera : result.cameras) {
        ++counts[static_cast<int>(camera.kind)];
        std::string line = camera.line > 0 ? "line " + std::to_string(camera.line) + ": " : "";
        line += MacText(camera.assignment.mac) + ": ";
        switch (camera.kind) {
            case SetOutcome::Kind::Done:
                line += "done, now " + AssignmentText(camera.assignment);
                break;
            case SetOutcome::Kind::Refused:
                line += "refused " + AssignmentText(camera.assignment) + ", status " +
                        StatusText(camera.status);
                break;
            case SetOutcome::Kind::NoAnswer:
                line += "no answer within " + std::to_string(result.wait.count()) + " ms";
                break;
            case SetOutcome::Kind::NotSent:
                line += "not sent: " + camera.failure;
                break;
        }
        text += line + "\n";
    }
    if (result.batch) {
        text += std::to_string(counts[0]) + " done, " + std::to_string(counts[1]) +
                " refused, " + std::to_string(counts[2]) + " without answer, " +
                std::to_string(counts[3]) + " not sent, of " + Cameras(result.cameras.size()) +
                "\n";
    }
    return text;
}

std::string ResetText(const ResetResult& result) {
    return MacText(result.mac) +
           ": reset sent (address 0.0.0.0); the camera restarts its own IP configuration, and no "
           "answer is awaited\n";
}

}  // namespace cli

#include "cli/render_text.h"

#include "cli/interface_states.h"
#include "cli/operation_words.h"
#include "cli/register_names.h"
#include "cli/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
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

std::string InterfaceNames(const std::vector<operations::SeenOn>& seenOn) {
    std::string names;
    for (const operations::SeenOn& seen : seenOn) {
        if (!names.empty()) {
            names += ",";
        }
        if (seen.name.empty()) {
            names += '#';
            names += std::to_string(seen.index);
        } else {
            names += seen.name;
        }
    }
    return names;
}

std::string Notes(const operations::ScannedCamera& camera) {
    std::string notes;
    const auto mark = [&notes](bool marked, const char* name) {
        if (marked) {
            notes += notes.empty() ? name : std::string(",") + name;
        }
    };
    mark(camera.offSubnet, "OFF-SUBNET");
    mark(camera.hostOutsideMask, "HOST-OUTSIDE-MASK");
    mark(camera.duplicateAddress, "DUPLICATE-IP");
    mark(camera.sharedMac, "SHARED-MAC");
    return notes.empty() ? "-" : notes;
}

std::string Cameras(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " camera" : " cameras");
}

std::string AssignmentText(const operations::Assignment& assignment) {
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
    Table table({"NAME", "INDEX", "ADDRESS", "MASK", "STATE", "BROADCAST"});
    for (const platform::Ipv4Interface& entry : result.interfaces) {
        table.Add({entry.name, std::to_string(entry.index), Dotted(entry.address),
                   Dotted(entry.mask), InterfaceStateText(entry), entry.broadcast ? "yes" : "no"});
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
    std::size_t hostOutside = 0;
    std::size_t duplicates = 0;
    std::size_t sharedMacs = 0;
    for (const operations::ScannedCamera& camera : result.cameras) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        table.Add({InterfaceNames(camera.seenOn), MacText(ack.mac), Dotted(ack.ip),
                   Dotted(ack.mask), Dotted(ack.gateway), IpConfigText(ack.ipConfigCurrent),
                   Shown(ack.manufacturer), Shown(ack.model), Shown(ack.deviceVersion),
                   Shown(ack.serialNumber), Shown(ack.userDefinedName), Notes(camera)});
        offSubnet += camera.offSubnet ? 1 : 0;
        hostOutside += camera.hostOutsideMask ? 1 : 0;
        duplicates += camera.duplicateAddress ? 1 : 0;
        sharedMacs += camera.sharedMac ? 1 : 0;
    }
    std::string text = table.Text() + Cameras(result.cameras.size());
    if (offSubnet > 0) {
        text += "; OFF-SUBNET: " + std::to_string(offSubnet) +
                " not reachable from the subnet of the interface it answered on";
    }
    if (hostOutside > 0) {
        text += "; HOST-OUTSIDE-MASK: " + std::to_string(hostOutside) +
                " whose own mask leaves out the host's address, so it cannot answer a unicast command";
    }
    if (duplicates > 0) {
        text += "; DUPLICATE-IP: " + std::to_string(duplicates) + " sharing an address";
    }
    if (sharedMacs > 0) {
        text += "; SHARED-MAC: " + std::to_string(sharedMacs) +
                " devices answering with one MAC, which a command by MAC reaches together";
    }
    return text + "\n";
}

std::string SetText(const SetResult& result) {
    std::string text;
    std::size_t counts[4] = {};
    std::size_t shared = 0;
    for (const operations::SetOutcome& camera : result.cameras) {
        ++counts[static_cast<int>(camera.kind)];
        std::string line = camera.line > 0 ? "line " + std::to_string(camera.line) + ": " : "";
        line += MacText(camera.assignment.mac) + ": ";
        switch (camera.kind) {
            case operations::SetOutcome::Kind::Done:
                line += "done, now " + AssignmentText(camera.assignment);
                break;
            case operations::SetOutcome::Kind::Refused:
                line += "refused " + AssignmentText(camera.assignment) + ", status " +
                        StatusText(camera.status);
                break;
            case operations::SetOutcome::Kind::NoAnswer:
                line += "no answer within " + std::to_string(result.wait.count()) + " ms";
                break;
            case operations::SetOutcome::Kind::NotSent:
                line += "not sent: " + NotSentText(camera);
                break;
        }
        if (camera.MayShareMac()) {
            ++shared;
            std::string sources;
            for (const operations::AckSource& source : camera.acknowledgedBy) {
                sources += (sources.empty() ? "" : ", ") + AckSourceName(source) + " from " +
                           Dotted(source.sender);
            }
            line += "; two devices may share this MAC: acknowledged on " + sources;
        }
        text += line + "\n";
    }
    if (result.batch) {
        text += (result.interrupted ? "stopped by Ctrl+C: " : "") + std::to_string(counts[0]) +
                " done, " + std::to_string(counts[1]) + " refused, " +
                std::to_string(counts[2]) + " without answer, " + std::to_string(counts[3]) +
                " not sent, of " + Cameras(result.cameras.size()) +
                (shared > 0 ? "; " + std::to_string(shared) + " may share a MAC with another device"
                            : "") +
                "\n";
    }
    return text;
}

std::string ResetText(const ResetResult& result) {
    return MacText(result.mac) +
           ": reset sent (address 0.0.0.0); the camera restarts its own IP configuration, and no "
           "answer is awaited\n";
}

namespace {

std::string ReadingText(const gvcp::RegisterReading& reading,
                        const std::function<std::string(std::uint32_t)>& shown) {
    return reading.value ? shown(*reading.value)
                         : "(not read: " + CommandOutcomeText(reading.outcome) + ")";
}

std::string AddressText(const gvcp::RegisterReading& ip, const gvcp::RegisterReading& mask,
                        const gvcp::RegisterReading& gateway) {
    for (const gvcp::RegisterReading* reading : {&ip, &mask, &gateway}) {
        if (!reading->value) {
            return "(not read: " + CommandOutcomeText(reading->outcome) + ")";
        }
    }
    return Dotted(*ip.value) + " mask " + Dotted(*mask.value) + " gateway " +
           Dotted(*gateway.value);
}

std::string TextReadingText(const gvcp::TextReading& reading) {
    if (reading.text) {
        return Shown(*reading.text);
    }
    return reading.supported ? "(not read: " + CommandOutcomeText(reading.outcome) + ")"
                             : "not supported";
}

std::string ModeText(const gvcp::IpConfigurationRequest& request) {
    switch (request.mode) {
        case gvcp::IpMode::Persistent:
            return "persistent IP " + Dotted(request.ip) + " mask " + Dotted(request.mask) +
                   " gateway " + Dotted(request.gateway);
        case gvcp::IpMode::Dhcp: return "DHCP (link-local as fallback)";
        case gvcp::IpMode::LinkLocalOnly: return "link-local only";
    }
    return {};
}

}  // namespace

std::string CameraText(const operations::CameraAt& camera) {
    return camera.mac ? MacText(*camera.mac) + " at " + Dotted(camera.ip) : Dotted(camera.ip);
}

std::string CommandOutcomeText(const gvcp::CommandOutcome& outcome) {
    using Kind = gvcp::CommandOutcome::Kind;
    switch (outcome.kind) {
        case Kind::Done: return "done";
        case Kind::Refused: return "refused with " + StatusText(outcome.status);
        case Kind::NoAnswer: return "no answer";
        case Kind::SendFailed: return "not sent: " + outcome.system.Text();
        case Kind::MalformedAnswer: return "a malformed acknowledge";
        case Kind::NotFramed: return "not framed";
        case Kind::Stopped: return "not sent: stopped on request";
    }
    return {};
}

std::string SettingOutcomeText(const gvcp::SettingOutcome& outcome) {
    using Kind = gvcp::SettingOutcome::Kind;
    const std::string onRegister =
        RegisterName(outcome.step) + " (" + RegisterHex(outcome.step) + ")";
    switch (outcome.kind) {
        case Kind::Done: return "done";
        case Kind::Unreachable: return "the camera did not answer; nothing was changed";
        case Kind::Unsupported:
            return "the camera does not support it (its capability register reads " +
                   RegisterHex(outcome.capability) + "); nothing was changed";
        case Kind::HeldByAnother:
            return "another application controls the camera; nothing was changed";
        case Kind::OtherCamera:
            return "once control was taken, the MAC registers read " + MacText(outcome.found) +
                   ": another device answers at this address; nothing was written";
        case Kind::Failed: return "the command on the " + onRegister + " failed: " +
                                  CommandOutcomeText(outcome.command);
        case Kind::NotKept:
            return "the camera acknowledged every write but reads back another " + onRegister;
        case Kind::Interrupted: return "interrupted before the next write";
        case Kind::ControlLost:
            return "control of the camera was lost (its heartbeat went unanswered) before the "
                   "next write";
    }
    return {};
}

std::string InfoText(const InfoResult& result) {
    const gvcp::CameraInfo& info = result.info;
    const auto bits = [](std::uint32_t value) { return IpConfigText({value}); };
    const std::string offers =
        info.ipCapability.value == 0u ? std::string("not stated")
                                      : ReadingText(info.ipCapability, bits);
    Table table({"camera", CameraText(result.camera)});
    table.Add({"IP config", ReadingText(info.ipConfiguration, bits) + " (offers: " + offers + ")"});
    table.Add({"current", AddressText(info.currentIp, info.currentMask, info.currentGateway)});
    table.Add({"persistent",
               AddressText(info.persistentIp, info.persistentMask, info.persistentGateway)});
    table.Add({"link speed", ReadingText(info.linkSpeed, [](std::uint32_t value) {
                   return std::to_string(value) + " Mbit/s";
               })});
    table.Add({"heartbeat", ReadingText(info.heartbeatTimeout, [](std::uint32_t value) {
                   return std::to_string(value) + " ms";
               })});
    table.Add({"name", TextReadingText(info.userDefinedName)});
    table.Add({"serial", TextReadingText(info.serialNumber)});
    return table.Text();
}

std::string ConfigText(const ConfigResult& result) {
    std::string text;
    if (result.setFirst) {
        text += MacText(result.setFirst->assignment.mac) + ": set first, now " +
                AssignmentText(result.setFirst->assignment) + "\n";
    }
    text += CameraText(result.camera) + ": ";
    if (result.outcome.Done()) {
        return text + "stored " + ModeText(result.request) +
               ", read back; the camera uses it from its next start\n";
    }
    const auto piece = [&result](gvcp::RegisterAddress address) {
        using namespace gvcp::bootstrap;
        switch (address) {
            case kPersistentIpAddress: return PieceName{"persistent IP " + Dotted(result.request.ip)};
            case kPersistentSubnetMask: return PieceName{"mask"};
            case kPersistentDefaultGateway: return PieceName{"gateway"};
            default: return PieceName{"the configuration bits", true};
        }
    };
    return text + ModeText(result.request) + " " + UnfinishedText(result.outcome, piece) + "\n";
}

std::string NameText(const NameResult& result) {
    std::string name(1, '"');
    name += result.name;
    name += '"';
    if (result.outcome.Done()) {
        return CameraText(result.camera) + ": name " + name + " stored, read back\n";
    }
    const auto piece = [](gvcp::RegisterAddress address) {
        const gvcp::RegisterAddress first = gvcp::bootstrap::kUserDefinedName;
        if (address == first) {
            return PieceName{"the old name"};
        }
        return PieceName{"bytes " + std::to_string(address - first + 1) + "-" +
                             std::to_string(address - first + gvcp::kRegisterSize) + " of the name",
                         true};
    };
    return CameraText(result.camera) + ": name " + name + " " +
           UnfinishedText(result.outcome, piece) + "\n";
}

std::string UnfinishedText(const gvcp::SettingOutcome& outcome,
                           const std::function<PieceName(gvcp::RegisterAddress)>& piece) {
    const std::string why = SettingOutcomeText(outcome);
    std::vector<PieceName> written, before, unknown, other;
    for (const gvcp::PieceLeft& left : outcome.left) {
        switch (left.held) {
            case gvcp::Held::Written: written.push_back(piece(left.address)); break;
            case gvcp::Held::Before: before.push_back(piece(left.address)); break;
            case gvcp::Held::Unknown: unknown.push_back(piece(left.address)); break;
            case gvcp::Held::Other: other.push_back(piece(left.address)); break;
        }
    }
    if (written.empty() && unknown.empty() && other.empty()) {
        return "not stored: " + why +
               (outcome.left.empty() ? ""
                                     : std::string("; what it had written is put back") +
                                           (outcome.readBack ? ", read back" : ""));
    }
    const auto joined = [](const std::vector<PieceName>& names) {
        std::string text;
        for (std::size_t index = 0; index < names.size(); ++index) {
            text += (index == 0 ? "" : index + 1 == names.size() ? " and " : ", ") +
                    names[index].text;
        }
        return text;
    };
    const auto plural = [](const std::vector<PieceName>& names) {
        return names.size() > 1 || names.front().plural;
    };
    std::vector<std::string> parts;
    if (!written.empty()) {
        parts.push_back(joined(written) + (plural(written) ? " are" : " is") + " in the camera");
    }
    if (!unknown.empty()) {
        parts.push_back(joined(unknown) + ": state unknown (no acknowledge)");
    }
    if (!other.empty()) {
        parts.push_back(joined(other) + ": neither the old value nor the new");
    }
    if (!before.empty()) {
        parts.push_back(joined(before) + (plural(before) ? " are not" : " is not"));
    }
    std::string text = (!written.empty()   ? "partly stored: "
                        : !unknown.empty() ? "state unknown: "
                                           : "not stored: ") +
                       why + "; ";
    for (std::size_t index = 0; index < parts.size(); ++index) {
        text += (index == 0 ? "" : ", ") + parts[index];
    }
    if (outcome.readBack) {
        text += ", read back";
    }
    if (outcome.abandoned) {
        text += "; left so on a second Ctrl+C";
    }
    return text;
}

namespace {

std::string WhyText(const operations::Adoption& adoption) {
    const std::string subnet = SubnetText(adoption.newAddress, adoption.newMask);
    switch (adoption.reason) {
        case operations::AdoptReason::NoAddress: return "no address";
        case operations::AdoptReason::LinkLocal: return "link-local, " + adoption.interfaceName + " is not";
        case operations::AdoptReason::OutsideSubnet:
            return "outside the subnet of " + adoption.interfaceName + ", " + subnet;
        case operations::AdoptReason::NetworkAddress: return "the network address of " + subnet;
        case operations::AdoptReason::BroadcastAddress: return "the broadcast address of " + subnet;
        case operations::AdoptReason::HostAddress: return "the host's own address";
        case operations::AdoptReason::SharedAddress: return "held too by a camera with a lower MAC";
    }
    return "-";
}

std::string InUseCell(const operations::InUseCheck& check) {
    switch (check.state) {
        case operations::InUseCheck::State::NotChecked: return "not checked";
        case operations::InUseCheck::State::Free: return "no";
        case operations::InUseCheck::State::InUse: return "yes";
        case operations::InUseCheck::State::CannotTell: return "cannot tell";
    }
    return "-";
}

std::string OutcomeText(const operations::AdoptOutcome& outcome, const operations::Adoption& adoption,
                        std::chrono::milliseconds wait) {
    switch (outcome.kind) {
        case operations::AdoptOutcome::Kind::LeftAlone: return "left alone";
        case operations::AdoptOutcome::Kind::Acknowledged:
            return "done, not checked by a scan (stopped)";
        case operations::AdoptOutcome::Kind::Stopped: return "not sent (stopped)";
        case operations::AdoptOutcome::Kind::Adopted:
            if (!outcome.persistent) {
                return "adopted, seen at " + Dotted(adoption.newAddress);
            }
            return "adopted, seen at " + Dotted(adoption.newAddress) +
                   (outcome.persistent->Done()
                        ? std::string("; stored as its persistent address")
                        : "; its persistent address not stored: " +
                              SettingOutcomeText(*outcome.persistent));
        case operations::AdoptOutcome::Kind::Refused: return "refused, status " + StatusText(outcome.status);
        case operations::AdoptOutcome::Kind::NoAnswer:
            return "no answer within " + std::to_string(wait.count()) + " ms";
        case operations::AdoptOutcome::Kind::NotSeen: return "done, but not seen at its new address";
        case operations::AdoptOutcome::Kind::NotSent: return "not sent: " + NotSentText(outcome.sent);
    }
    return "-";
}

std::string AddressList(const std::set<platform::Ipv4Value>& addresses) {
    std::string list;
    for (const platform::Ipv4Value address : addresses) {
        list += (list.empty() ? "" : ", ") + Dotted(address);
    }
    return list;
}

}  // namespace

std::string AdoptText(const operations::AdoptResult& result) {
    const operations::AdoptPlan& plan = result.plan;
    const std::string usable = Cameras(plan.kept.size()) + " already usable";
    if (plan.adoptions.empty() && plan.sharedMac.empty()) {
        return "nothing to adopt: " + (plan.kept.empty() ? "no camera answered" : usable) + "\n";
    }
    std::vector<std::string> header{"MAC", "INTERFACE", "ADDRESS", "NEW ADDRESS", "MASK", "WHY",
                                    "IN USE"};
    if (!result.outcomes.empty()) {
        header.push_back("OUTCOME");
    }
    Table table(header);
    for (std::size_t i = 0; i < plan.adoptions.size(); ++i) {
        const operations::Adoption& adoption = plan.adoptions[i];
        std::vector<std::string> row{MacText(adoption.camera.mac), adoption.interfaceName,
                                     Dotted(adoption.camera.address),
                                     Dotted(adoption.newAddress), Dotted(adoption.newMask),
                                     WhyText(adoption),
                                     i < result.inUse.size() ? InUseCell(result.inUse[i]) : "-"};
        if (i < result.outcomes.size()) {
            row.push_back(OutcomeText(result.outcomes[i], adoption, result.setWait));
        }
        table.Add(std::move(row));
    }
    std::string text = plan.adoptions.empty() ? "" : table.Text();
    std::size_t notChecked = 0;
    for (std::size_t i = 0; i < result.inUse.size() && i < plan.adoptions.size(); ++i) {
        const operations::InUseCheck& check = result.inUse[i];
        const operations::FoundCamera& camera = plan.adoptions[i].camera;
        notChecked += check.state == operations::InUseCheck::State::NotChecked ? 1 : 0;
        if (check.LeavesAlone()) {
            text += MacText(camera.mac) + " at " + Dotted(camera.address) + ": left alone, " +
                    InUseText(check, camera) + "\n";
        }
    }
    if (notChecked > 0) {
        text += "in use: not checked for " + Cameras(notChecked) +
                " the host cannot reach by unicast; adopt moves " +
                (notChecked == 1 ? "it" : "them") + " all the same\n";
    }
    for (const operations::FoundCamera& camera : plan.sharedMac) {
        text += MacText(camera.mac) + " at " + Dotted(camera.address) +
                ": left alone, another device answers with the same MAC and a command by MAC "
                "would re-address both\n";
    }
    if (!plan.kept.empty()) {
        text += usable + ", left as they are\n";
    }
    if (!plan.adoptions.empty()) {
        if (!result.probed) {
            text += "ARP probe skipped (--no-probe): nothing on the links was asked\n";
        } else if (result.answered.empty()) {
            text += "ARP probe: no device on the links holds a new address\n";
        } else {
            text += "ARP probe: passed over what devices on the links hold: " +
                    AddressList(result.answered) + "\n";
        }
    }
    if (result.dryRun) {
        if (result.persistent && !plan.adoptions.empty()) {
            text += "--persistent: each camera would also keep its new address as its persistent "
                    "one\n";
        }
        const bool asked = std::any_of(result.inUse.begin(), result.inUse.end(),
                                       [](const operations::InUseCheck& check) {
                                           return check.path != operations::CheckPath::None;
                                       });
        return text + (asked ? "dry run: nothing was sent but the scan, the ARP probes and the "
                               "reads of control registers\n"
                             : "dry run: nothing was sent but the scan and the ARP probes\n");
    }
    const auto adopted = std::count_if(
        result.outcomes.begin(), result.outcomes.end(),
        [](const operations::AdoptOutcome& outcome) { return outcome.kind == operations::AdoptOutcome::Kind::Adopted; });
    text += std::to_string(adopted) + " of " +
            Cameras(plan.adoptions.size() + plan.sharedMac.size()) + " adopted";
    if (result.persistent) {
        const auto stored = std::count_if(
            result.outcomes.begin(), result.outcomes.end(), [](const operations::AdoptOutcome& outcome) {
                return outcome.persistent && outcome.persistent->Done();
            });
        text += ", " + std::to_string(stored) + " with the address stored as persistent";
    }
    if (result.stopped) {
        text += "; stopped (Ctrl+C): nothing more was sent";
    }
    return text + "\n";
}

std::string LinkFailureText(const hostnet::LinkProbeFailure& failure) {
    if (failure.unsupported) {
        return "this system gives vantrel-cli no packet socket to send one from";
    }
    if (failure.notEthernet) {
        return "the interface has no Ethernet address";
    }
    const int error = failure.status.ErrorNumber();
    if (error == EPERM || error == EACCES) {
        return "a packet socket needs CAP_NET_RAW (" + failure.status.Text() +
               "); run as root or with that capability";
    }
    return failure.status.Text();
}

std::string InUseText(const operations::InUseCheck& check, const operations::FoundCamera& camera) {
    using Basis = operations::InUseCheck::Basis;
    const std::string address = Dotted(camera.address);
    switch (check.basis) {
        case Basis::Unreachable: return "in use: not checked (the host cannot reach it by unicast)";
        case Basis::Privilege: {
            char value[16];
            std::snprintf(value, sizeof value, "0x%08X", static_cast<unsigned>(check.privilege));
            return check.state == operations::InUseCheck::State::InUse
                       ? "in use: another application controls it (its control register reads " +
                             std::string(value) + ")"
                       : "not in use (its control register reads " + std::string(value) + ")";
        }
        case Basis::AccessDenied:
            return "in use: it refuses reads (" + StatusText(gvcp::Status::AccessDenied) +
                   "), so another application holds exclusive control";
        case Basis::NoPathByMac:
            return "in use: cannot tell: another device answers at " + address +
                   " too, and no frame can be sent to its MAC: " + LinkFailureText(check.pathFailure);
        case Basis::AnotherDevice:
            return "in use: cannot tell: the device that answers at " + address + " is " +
                   MacText(*check.answeredBy);
        case Basis::ReadFailed:
            return "in use: cannot tell: reading its registers: " + CommandOutcomeText(check.command);
    }
    return "in use: cannot tell";
}

}  // namespace cli

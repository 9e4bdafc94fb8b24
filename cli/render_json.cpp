#include "cli/render_json.h"

#include "cli/operation_words.h"
#include "cli/register_names.h"
#include "cli/render_text.h"
#include "cli/text_encoding.h"
#include "hostnet/subnet.h"

#include <nlohmann/json.hpp>

#include <map>

namespace cli {
namespace {

using nlohmann::json;

json Text(const std::optional<std::string>& bytes) {
    return bytes ? json(ToUtf8(*bytes)) : json(nullptr);
}

json IpConfigJson(gvcp::IpConfig config) {
    return json{{"bits", config.bits},
                {"persistent", config.Persistent()},
                {"dhcp", config.Dhcp()},
                {"link_local", config.LinkLocal()}};
}

json StatusJson(gvcp::Status status) {
    const auto name = gvcp::StatusName(status);
    return json{{"code", static_cast<unsigned>(status)},
                {"name", name ? json(std::string(*name)) : json(nullptr)}};
}

json AssignmentJson(const operations::Assignment& assignment) {
    return json{{"mac", MacText(assignment.mac)},
                {"ip", Dotted(assignment.ip)},
                {"mask", Dotted(assignment.mask)},
                {"gateway", Dotted(assignment.gateway)}};
}

const char* OutcomeName(operations::SetOutcome::Kind kind) {
    switch (kind) {
        case operations::SetOutcome::Kind::Done: return "done";
        case operations::SetOutcome::Kind::Refused: return "refused";
        case operations::SetOutcome::Kind::NoAnswer: return "no_answer";
        case operations::SetOutcome::Kind::NotSent: return "not_sent";
    }
    return "not_sent";
}

json Reading(const gvcp::RegisterReading& reading) {
    return reading.value ? json(*reading.value) : json(nullptr);
}

json AddressJson(const gvcp::RegisterReading& ip, const gvcp::RegisterReading& mask,
                 const gvcp::RegisterReading& gateway) {
    if (!ip.value || !mask.value || !gateway.value) {
        return nullptr;
    }
    return json{{"ip", Dotted(*ip.value)},
                {"mask", Dotted(*mask.value)},
                {"gateway", Dotted(*gateway.value)}};
}

const char* CommandOutcomeName(gvcp::CommandOutcome::Kind kind) {
    using Kind = gvcp::CommandOutcome::Kind;
    switch (kind) {
        case Kind::Done: return "done";
        case Kind::Refused: return "refused";
        case Kind::NoAnswer: return "no_answer";
        case Kind::SendFailed: return "not_sent";
        case Kind::MalformedAnswer: return "malformed_answer";
        case Kind::NotFramed: return "not_framed";
        case Kind::Stopped: return "stopped";
    }
    return "not_sent";
}

json CommandOutcomeJson(const gvcp::CommandOutcome& outcome) {
    json entry{{"outcome", CommandOutcomeName(outcome.kind)}};
    if (outcome.kind == gvcp::CommandOutcome::Kind::Refused) {
        entry["status"] = StatusJson(outcome.status);
    }
    if (outcome.kind == gvcp::CommandOutcome::Kind::SendFailed) {
        entry["error"] = outcome.system.Text();
    }
    return entry;
}

json TextReadingJson(const gvcp::TextReading& reading) {
    return json{{"supported", reading.supported},
                {"value", reading.text ? json(ToUtf8(*reading.text)) : json(nullptr)}};
}

const char* SettingOutcomeName(gvcp::SettingOutcome::Kind kind) {
    using Kind = gvcp::SettingOutcome::Kind;
    switch (kind) {
        case Kind::Done: return "done";
        case Kind::Unreachable: return "unreachable";
        case Kind::Unsupported: return "unsupported";
        case Kind::HeldByAnother: return "held_by_another_application";
        case Kind::OtherCamera: return "other_camera";
        case Kind::Failed: return "failed";
        case Kind::NotKept: return "not_kept";
        case Kind::Interrupted: return "interrupted";
        case Kind::ControlLost: return "control_lost";
    }
    return "failed";
}

const char* HeldName(gvcp::Held held) {
    switch (held) {
        case gvcp::Held::Before: return "old_value";
        case gvcp::Held::Written: return "new_value";
        case gvcp::Held::Unknown: return "unknown";
        case gvcp::Held::Other: return "other_value";
    }
    return "unknown";
}

// What every change to a camera reports: which camera, the outcome and its details.
json SettingJson(const operations::CameraAt& camera, const gvcp::SettingOutcome& outcome) {
    using Kind = gvcp::SettingOutcome::Kind;
    json document{{"mac", camera.mac ? json(MacText(*camera.mac)) : json(nullptr)},
                  {"ip", Dotted(camera.ip)},
                  {"outcome", SettingOutcomeName(outcome.kind)},
                  {"message", SettingOutcomeText(outcome)}};
    if (outcome.kind == Kind::Failed || outcome.kind == Kind::NotKept) {
        document["register"] = json{{"address", RegisterHex(outcome.step)},
                                    {"name", RegisterName(outcome.step)}};
    }
    if (outcome.kind == Kind::Failed || outcome.kind == Kind::HeldByAnother) {
        document["command"] = CommandOutcomeJson(outcome.command);
    }
    if (outcome.kind == Kind::Unsupported) {
        document["capability"] = outcome.capability;
    }
    if (outcome.kind == Kind::OtherCamera) {
        document["mac_read"] = MacText(outcome.found);
    }
    json left = json::array();
    for (const gvcp::PieceLeft& piece : outcome.left) {
        left.push_back(json{{"register", json{{"address", RegisterHex(piece.address)},
                                              {"name", RegisterName(piece.address)}}},
                            {"holds", HeldName(piece.held)}});
    }
    // What a change that did not complete left in the camera, register by register.
    document["written"] = left;
    document["written_read_back"] = outcome.readBack;
    document["control_released"] = outcome.controlHeld ? json(outcome.release.Done()) : json(nullptr);
    return document;
}

const char* ModeName(gvcp::IpMode mode) {
    switch (mode) {
        case gvcp::IpMode::Persistent: return "persistent";
        case gvcp::IpMode::Dhcp: return "dhcp";
        case gvcp::IpMode::LinkLocalOnly: return "link_local_only";
    }
    return "persistent";
}

}  // namespace

// Interface names and the system's messages need not be UTF-8: what is not becomes U+FFFD
// rather than ending the program.
std::string JsonDocument(json document) {
    document["format_version"] = kJsonFormatVersion;
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string InfoJson(const InfoResult& result) {
    const gvcp::CameraInfo& info = result.info;
    const auto config = [](const gvcp::RegisterReading& reading) {
        return reading.value ? IpConfigJson({*reading.value}) : json(nullptr);
    };
    json unread = json::array();
    const std::pair<gvcp::RegisterAddress, const gvcp::CommandOutcome*> reads[] = {
        {gvcp::bootstrap::kNetworkInterfaceCapability, &info.ipCapability.outcome},
        {gvcp::bootstrap::kNetworkInterfaceConfiguration, &info.ipConfiguration.outcome},
        {gvcp::bootstrap::kCurrentIpAddress, &info.currentIp.outcome},
        {gvcp::bootstrap::kCurrentSubnetMask, &info.currentMask.outcome},
        {gvcp::bootstrap::kCurrentDefaultGateway, &info.currentGateway.outcome},
        {gvcp::bootstrap::kPersistentIpAddress, &info.persistentIp.outcome},
        {gvcp::bootstrap::kPersistentSubnetMask, &info.persistentMask.outcome},
        {gvcp::bootstrap::kPersistentDefaultGateway, &info.persistentGateway.outcome},
        {gvcp::bootstrap::kLinkSpeed, &info.linkSpeed.outcome},
        {gvcp::bootstrap::kGvcpCapability, &info.gvcpCapability.outcome},
        {gvcp::bootstrap::kHeartbeatTimeout, &info.heartbeatTimeout.outcome},
        {gvcp::bootstrap::kUserDefinedName, &info.userDefinedName.outcome},
        {gvcp::bootstrap::kSerialNumber, &info.serialNumber.outcome}};
    for (const auto& [address, outcome] : reads) {
        if (!outcome->Done()) {
            json entry = CommandOutcomeJson(*outcome);
            entry["register"] = json{{"address", RegisterHex(address)}, {"name", RegisterName(address)}};
            unread.push_back(entry);
        }
    }
    return JsonDocument(json{
        {"mac", result.camera.mac ? json(MacText(*result.camera.mac)) : json(nullptr)},
        {"ip", Dotted(result.camera.ip)},
        // A capability register reading 0 states nothing.
        {"ip_config_options", info.ipCapability.value == 0u ? json(nullptr) : config(info.ipCapability)},
        {"ip_config_current", config(info.ipConfiguration)},
        {"current", AddressJson(info.currentIp, info.currentMask, info.currentGateway)},
        {"persistent", AddressJson(info.persistentIp, info.persistentMask, info.persistentGateway)},
        {"link_speed_mbps", Reading(info.linkSpeed)},
        {"heartbeat_timeout_ms", Reading(info.heartbeatTimeout)},
        {"gvcp_capability", Reading(info.gvcpCapability)},
        {"user_defined_name", TextReadingJson(info.userDefinedName)},
        {"serial_number", TextReadingJson(info.serialNumber)},
        {"unread", unread}});
}

std::string ConfigJson(const ConfigResult& result) {
    json document = SettingJson(result.camera, result.outcome);
    document["mode"] = ModeName(result.request.mode);
    if (result.request.mode == gvcp::IpMode::Persistent) {
        document["persistent"] = json{{"ip", Dotted(result.request.ip)},
                                      {"mask", Dotted(result.request.mask)},
                                      {"gateway", Dotted(result.request.gateway)}};
    }
    document["set_first"] = nullptr;
    if (result.setFirst) {
        document["set_first"] = AssignmentJson(result.setFirst->assignment);
        document["set_first"]["outcome"] = OutcomeName(result.setFirst->kind);
    }
    return JsonDocument(document);
}

std::string NameJson(const NameResult& result) {
    json document = SettingJson(result.camera, result.outcome);
    document["name"] = result.name;
    return JsonDocument(document);
}

std::string InterfacesJson(const InterfacesResult& result) {
    json interfaces = json::array();
    for (const platform::Ipv4Interface& entry : result.interfaces) {
        const auto prefix = hostnet::PrefixLength(entry.mask);
        interfaces.push_back(json{{"name", entry.name},
                                  {"index", entry.index},
                                  {"address", Dotted(entry.address)},
                                  {"mask", Dotted(entry.mask)},
                                  {"prefix_length", prefix ? json(*prefix) : json(nullptr)},
                                  {"up", entry.up},
                                  {"carrier", entry.carrier},
                                  {"loopback", entry.loopback},
                                  {"broadcast", entry.broadcast}});
    }
    return JsonDocument(json{{"interfaces", interfaces}});
}

std::string ScanJson(const ScanResult& result) {
    json cameras = json::array();
    for (const operations::ScannedCamera& camera : result.cameras) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        json seenOn = json::array();
        for (const operations::SeenOn& seen : camera.seenOn) {
            seenOn.push_back(json{{"name", seen.name.empty() ? json(nullptr) : json(seen.name)},
                                  {"index", seen.index},
                                  {"address", Dotted(seen.address)},
                                  {"in_subnet", seen.inSubnet}});
        }
        cameras.push_back(json{
            {"mac", MacText(ack.mac)},
            {"ip", Dotted(ack.ip)},
            {"mask", Dotted(ack.mask)},
            {"gateway", Dotted(ack.gateway)},
            {"ip_config_current", IpConfigJson(ack.ipConfigCurrent)},
            {"ip_config_options", IpConfigJson(ack.ipConfigOptions)},
            {"manufacturer", ToUtf8(ack.manufacturer)},
            {"model", ToUtf8(ack.model)},
            {"device_version", Text(ack.deviceVersion)},
            {"manufacturer_info", Text(ack.manufacturerInfo)},
            {"serial_number", Text(ack.serialNumber)},
            {"user_defined_name", Text(ack.userDefinedName)},
            {"spec_version", std::to_string(ack.specVersionMajor) + "." +
                                 std::to_string(ack.specVersionMinor)},
            {"device_mode", ack.deviceMode},
            {"interfaces", seenOn},
            {"off_subnet", camera.offSubnet},
            {"host_outside_mask", camera.hostOutsideMask},
            {"duplicate_ip", camera.duplicateAddress},
            {"shared_mac", camera.sharedMac}});
    }
    return JsonDocument(json{{"cameras", cameras},
                         {"count", result.cameras.size()},
                         {"wait_ms", result.wait.count()},
                         {"warnings", result.warnings}});
}

std::string SetJson(const SetResult& result) {
    json cameras = json::array();
    std::map<std::string, std::size_t> summary{
        {"done", 0}, {"refused", 0}, {"no_answer", 0}, {"not_sent", 0}};
    for (const operations::SetOutcome& camera : result.cameras) {
        json entry = AssignmentJson(camera.assignment);
        entry["outcome"] = OutcomeName(camera.kind);
        ++summary[OutcomeName(camera.kind)];
        if (camera.line > 0) {
            entry["line"] = camera.line;
        }
        if (camera.kind == operations::SetOutcome::Kind::Refused) {
            entry["status"] = StatusJson(camera.status);
        }
        if (camera.kind == operations::SetOutcome::Kind::NotSent) {
            entry["error"] = NotSentText(camera);
        }
        json acknowledgedBy = json::array();
        for (const operations::AckSource& source : camera.acknowledgedBy) {
            acknowledgedBy.push_back(
                json{{"interface", AckSourceName(source)}, {"sender", Dotted(source.sender)}});
        }
        entry["acknowledged_by"] = acknowledgedBy;
        entry["may_share_mac"] = camera.MayShareMac();
        cameras.push_back(entry);
    }
    return JsonDocument(json{{"cameras", cameras},
                         {"summary", summary},
                         {"interrupted", result.interrupted},
                         {"wait_ms", result.wait.count()},
                         {"warnings", result.warnings}});
}

std::string ResetJson(const ResetResult& result) {
    return JsonDocument(json{{"mac", MacText(result.mac)},
                         {"outcome", "sent"},
                         {"answer_awaited", false},
                         {"warnings", result.warnings}});
}

std::string ErrorJson(const std::string& kind, const std::vector<std::string>& messages) {
    return JsonDocument(json{{"error", kind}, {"messages", messages}});
}

namespace {

const char* ReasonName(operations::AdoptReason reason) {
    switch (reason) {
        case operations::AdoptReason::NoAddress: return "no_address";
        case operations::AdoptReason::LinkLocal: return "link_local";
        case operations::AdoptReason::OutsideSubnet: return "outside_subnet";
        case operations::AdoptReason::NetworkAddress: return "network_address";
        case operations::AdoptReason::BroadcastAddress: return "broadcast_address";
        case operations::AdoptReason::HostAddress: return "host_address";
        case operations::AdoptReason::SharedAddress: return "shared_address";
    }
    return "outside_subnet";
}

const char* OutcomeName(operations::AdoptOutcome::Kind kind) {
    switch (kind) {
        case operations::AdoptOutcome::Kind::Adopted: return "adopted";
        case operations::AdoptOutcome::Kind::Refused: return "refused";
        case operations::AdoptOutcome::Kind::NoAnswer: return "no_answer";
        case operations::AdoptOutcome::Kind::NotSeen: return "not_seen";
        case operations::AdoptOutcome::Kind::NotSent: return "not_sent";
        case operations::AdoptOutcome::Kind::LeftAlone: return "left_alone";
        case operations::AdoptOutcome::Kind::Acknowledged: return "acknowledged";
        case operations::AdoptOutcome::Kind::Stopped: return "stopped";
    }
    return "not_sent";
}

const char* InUseName(operations::InUseCheck::State state) {
    switch (state) {
        case operations::InUseCheck::State::NotChecked: return "not_checked";
        case operations::InUseCheck::State::Free: return "no";
        case operations::InUseCheck::State::InUse: return "yes";
        case operations::InUseCheck::State::CannotTell: return "cannot_tell";
    }
    return "cannot_tell";
}

json InUseJson(const operations::InUseCheck& check, const operations::FoundCamera& camera) {
    return json{{"state", InUseName(check.state)},
                {"message", InUseText(check, camera)},
                {"by_mac", check.path == operations::CheckPath::ByMac},
                {"privilege", check.basis == operations::InUseCheck::Basis::Privilege ? json(check.privilege)
                                                                          : json(nullptr)},
                {"answered_by", check.answeredBy ? json(MacText(*check.answeredBy))
                                                 : json(nullptr)}};
}

json CameraJson(const operations::FoundCamera& camera) {
    return json{{"mac", MacText(camera.mac)}, {"ip", Dotted(camera.address)}};
}

}  // namespace

std::string AdoptJson(const operations::AdoptResult& result) {
    json cameras = json::array();
    std::size_t adopted = 0;
    for (std::size_t i = 0; i < result.plan.adoptions.size(); ++i) {
        const operations::Adoption& adoption = result.plan.adoptions[i];
        json camera{{"mac", MacText(adoption.camera.mac)},
                    {"interface", adoption.interfaceName},
                    {"ip", Dotted(adoption.camera.address)},
                    {"new_ip", Dotted(adoption.newAddress)},
                    {"new_mask", Dotted(adoption.newMask)},
                    {"reason", ReasonName(adoption.reason)},
                    {"in_use", i < result.inUse.size() ? InUseJson(result.inUse[i], adoption.camera)
                                                       : json(nullptr)},
                    {"outcome", nullptr},
                    {"persistent", nullptr}};
        if (i < result.outcomes.size()) {
            const operations::AdoptOutcome& outcome = result.outcomes[i];
            camera["outcome"] = OutcomeName(outcome.kind);
            adopted += outcome.kind == operations::AdoptOutcome::Kind::Adopted ? 1 : 0;
            if (outcome.kind == operations::AdoptOutcome::Kind::Refused) {
                camera["status"] = StatusJson(outcome.status);
            }
            if (outcome.kind == operations::AdoptOutcome::Kind::NotSent) {
                camera["failure"] = NotSentText(outcome.sent);
            }
            if (outcome.persistent) {
                camera["persistent"] = SettingJson(
                    operations::CameraAt{adoption.newAddress, adoption.camera.mac}, *outcome.persistent);
            }
        }
        cameras.push_back(std::move(camera));
    }
    json kept = json::array();
    for (const operations::FoundCamera& camera : result.plan.kept) {
        kept.push_back(CameraJson(camera));
    }
    json sharedMac = json::array();
    for (const operations::FoundCamera& camera : result.plan.sharedMac) {
        sharedMac.push_back(CameraJson(camera));
    }
    json answered = json::array();
    for (const platform::Ipv4Value address : result.answered) {
        answered.push_back(Dotted(address));
    }
    return JsonDocument(json{{"dry_run", result.dryRun},
                         {"persistent", result.persistent},
                         {"probe", json{{"done", result.probed}, {"answered", answered}}},
                         {"cameras", cameras},
                         {"kept", kept},
                         {"shared_mac", sharedMac},
                         {"adopted", adopted},
                         {"stopped", result.stopped}});
}

}  // namespace cli

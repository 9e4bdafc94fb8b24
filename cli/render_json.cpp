#include "cli/render_json.h"

#include "cli/text_encoding.h"
#include "hostnet/subnet.h"

#include <nlohmann/json.hpp>

#include <map>

namespace cli {
namespace {

using nlohmann::json;

std::string Document(const json& document) { return document.dump(2) + "\n"; }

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

json AssignmentJson(const Assignment& assignment) {
    return json{{"mac", MacText(assignment.mac)},
                {"ip", Dotted(assignment.ip)},
                {"mask", Dotted(assignment.mask)},
                {"gateway", Dotted(assignment.gateway)}};
}

const char* OutcomeName(SetOutcome::Kind kind) {
    switch (kind) {
        case SetOutcome::Kind::Done: return "done";
        case SetOutcome::Kind::Refused: return "refused";
        case SetOutcome::Kind::NoAnswer: return "no_answer";
        case SetOutcome::Kind::NotSent: return "not_sent";
    }
    return "not_sent";
}

}  // namespace

std::string InterfacesJson(const InterfacesResult& result) {
    json interfaces = json::array();
    for (const platform::Ipv4Interface& entry : result.interfaces) {
        const auto prefix = hostnet::PrefixLength(entry.mask);
        interfaces.push_back(json{{"name", entry.name},
                                  {"index", entry.index},
                                  {"address", Dotted({entry.address})},
                                  {"mask", Dotted({entry.mask})},
                                  {"prefix_length", prefix ? json(*prefix) : json(nullptr)},
                                  {"up", entry.up},
                                  {"loopback", entry.loopback},
                                  {"broadcast", entry.broadcast}});
    }
    return Document(json{{"interfaces", interfaces}});
}

std::string ScanJson(const ScanResult& result) {
    json cameras = json::array();
    for (const ScannedCamera& camera : result.cameras) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        json seenOn = json::array();
        for (const SeenOn& seen : camera.seenOn) {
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
            {"duplicate_ip", camera.duplicateAddress}});
    }
    return Document(json{{"cameras", cameras},
                         {"count", result.cameras.size()},
                         {"wait_ms", result.wait.count()},
                         {"warnings", result.warnings}});
}

std::string SetJson(const SetResult& result) {
    json cameras = json::array();
    std::map<std::string, std::size_t> summary{
        {"done", 0}, {"refused", 0}, {"no_answer", 0}, {"not_sent", 0}};
    for (const SetOutcome& camera : result.cameras) {
        json entry = AssignmentJson(camera.assignment);
        entry["outcome"] = OutcomeName(camera.kind);
        ++summary[OutcomeName(camera.kind)];
        if (camera.line > 0) {
            entry["line"] = camera.line;
        }
        if (camera.kind == SetOutcome::Kind::Refused) {
            entry["status"] = StatusJson(camera.status);
        }
        if (camera.kind == SetOutcome::Kind::NotSent) {
            entry["error"] = camera.failure;
        }
        cameras.push_back(entry);
    }
    return Document(json{{"cameras", cameras},
                         {"summary", summary},
                         {"wait_ms", result.wait.count()},
                         {"warnings", result.warnings}});
}

std::string ResetJson(const ResetResult& result) {
    return Document(json{{"mac", MacText(result.mac)},
                         {"outcome", "sent"},
                         {"answer_awaited", false},
                         {"warnings", result.warnings}});
}

std::string ErrorJson(const std::string& kind, const std::vector<std::string>& messages) {
    return Document(json{{"error", kind}, {"messages", messages}});
}

}  // namespace cli

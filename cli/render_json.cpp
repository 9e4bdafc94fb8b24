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

namespace {

const char* ReasonName(AdoptReason reason) {
    switch (reason) {
        case AdoptReason::NoAddress: return "no_address";
        case AdoptReason::LinkLocal: return "link_local";
        case AdoptReason::OutsideSubnet: return "outside_subnet";
        case AdoptReason::NetworkAddress: return "network_address";
        case AdoptReason::BroadcastAddress: return "broadcast_address";
        case AdoptReason::HostAddress: return "host_address";
        case AdoptReason::SharedAddress: return "shared_address";
    }
    return "outside_subnet";
}

const char* OutcomeName(AdoptOutcome::Kind kind) {
    switch (kind) {
        case AdoptOutcome::Kind::Adopted: return "adopted";
        case AdoptOutcome::Kind::Refused: return "refused";
        case AdoptOutcome::Kind::NoAnswer: return "no_answer";
        case AdoptOutcome::Kind::NotSeen: return "not_seen";
        case AdoptOutcome::Kind::NotSent: return "not_sent";
    }
    return "not_sent";
}

json CameraJson(const FoundCamera& camera) {
    return json{{"mac", MacText(camera.mac)}, {"ip", Dotted({camera.address})}};
}

}  // namespace

std::string AdoptJson(const AdoptResult& result) {
    json cameras = json::array();
    std::size_t adopted = 0;
    for (std::size_t i = 0; i < result.plan.adoptions.size(); ++i) {
        const Adoption& adoption = result.plan.adoptions[i];
        json camera{{"mac", MacText(adoption.camera.mac)},
                    {"interface", adoption.interfaceName},
                    {"ip", Dotted({adoption.camera.address})},
                    {"new_ip", Dotted({adoption.newAddress})},
                    {"new_mask", Dotted({adoption.newMask})},
                    {"reason", ReasonName(adoption.reason)},
                    {"outcome", nullptr}};
        if (i < result.outcomes.size()) {
            const AdoptOutcome& outcome = result.outcomes[i];
            camera["outcome"] = OutcomeName(outcome.kind);
            adopted += outcome.kind == AdoptOutcome::Kind::Adopted ? 1 : 0;
            if (outcome.kind == AdoptOutcome::Kind::Refused) {
                camera["status"] = StatusJson(outcome.status);
            }
            if (outcome.kind == AdoptOutcome::Kind::NotSent) {
                camera["failure"] = outcome.failure;
            }
        }
        cameras.push_back(std::move(camera));
    }
    json kept = json::array();
    for (const FoundCamera& camera : result.plan.kept) {
        kept.push_back(CameraJson(camera));
    }
    json sharedMac = json::array();
    for (const FoundCamera& camera : result.plan.sharedMac) {
        sharedMac.push_back(CameraJson(camera));
    }
    json answered = json::array();
    for (const platform::Ipv4Value address : result.answered) {
        answered.push_back(Dotted({address}));
    }
    return Document(json{{"dry_run", result.dryRun},
                         {"probe", json{{"done", result.probed}, {"answered", answered}}},
                         {"cameras", cameras},
                         {"kept", kept},
                         {"shared_mac", sharedMac},
                         {"adopted", adopted}});
}

}  // namespace cli

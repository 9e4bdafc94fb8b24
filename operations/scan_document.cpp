#include "operations/scan_document.h"

#include "gvcp/addresses.h"
#include "operations/text_encoding.h"
#include "platform/net/ipv4.h"

namespace operations {
namespace {

using nlohmann::json;

json Text(const std::optional<std::string>& bytes) {
    return bytes ? json(ToUtf8(*bytes)) : json(nullptr);
}

std::string Dump(const json& value) {
    return value.dump(2, ' ', false, json::error_handler_t::replace);
}

// A camera's object, indented as an element of the document's "cameras": a dumped value holds
// a line feed only between its lines, since those within strings are escaped.
void AppendIndented(std::string& piece, const std::string& value) {
    constexpr std::string_view kElementIndent = "\n    ";
    std::size_t from = 0;
    for (std::size_t at = value.find('\n'); at != std::string::npos;
         from = at + 1, at = value.find('\n', from)) {
        piece.append(value, from, at - from);
        piece += kElementIndent;
    }
    piece.append(value, from);
}

template <typename Cameras>
void Write(const Cameras& cameras, std::chrono::milliseconds wait,
           const std::vector<std::string>& warnings, const DocumentSink& sink) {
    // Every other member is made by Document() itself, after "cameras", which sorts first.
    const std::string rest = Document(json{{"count", cameras.size()},
                                           {"wait_ms", wait.count()},
                                           {"warnings", warnings}});
    if (cameras.size() == 0) {
        sink("{\n  \"cameras\": [],\n");
    } else {
        std::string piece = "{\n  \"cameras\": [";
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            piece += index == 0 ? "\n    " : ",\n    ";
            AppendIndented(piece, Dump(CameraJson(cameras[index])));
            sink(piece);
            piece.clear();
        }
        sink("\n  ],\n");
    }
    constexpr std::string_view kOpening = "{\n";
    sink(std::string_view(rest).substr(kOpening.size()));
}

}  // namespace

std::string Document(json document) {
    document["format_version"] = kJsonFormatVersion;
    return Dump(document) + "\n";
}

json IpConfigJson(gvcp::IpConfig config) {
    return json{{"bits", config.bits},
                {"persistent", config.Persistent()},
                {"dhcp", config.Dhcp()},
                {"link_local", config.LinkLocal()}};
}

json CameraJson(const ScannedCamera& camera) {
    const gvcp::DiscoveryAck& ack = camera.ack;
    json seenOn = json::array();
    for (const SeenOn& seen : camera.seenOn) {
        seenOn.push_back(json{{"name", seen.name.empty() ? json(nullptr) : json(seen.name)},
                              {"index", seen.index},
                              {"address", platform::FormatDottedIpv4(seen.address)},
                              {"in_subnet", seen.inSubnet}});
    }
    return json{{"mac", gvcp::FormatMacAddress(ack.mac, ":")},
                {"ip", platform::FormatDottedIpv4(ack.ip)},
                {"mask", platform::FormatDottedIpv4(ack.mask)},
                {"gateway", platform::FormatDottedIpv4(ack.gateway)},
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
                {"shared_mac", camera.sharedMac}};
}

void WriteScanDocument(const CameraList& cameras, std::chrono::milliseconds wait,
                       const std::vector<std::string>& warnings, const DocumentSink& sink) {
    Write(cameras, wait, warnings, sink);
}

void WriteScanDocument(const std::vector<ScannedCamera>& cameras, std::chrono::milliseconds wait,
                       const std::vector<std::string>& warnings, const DocumentSink& sink) {
    Write(cameras, wait, warnings, sink);
}

}  // namespace operations

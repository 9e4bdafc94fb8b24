/*
 * Turns scanned cameras into JSON, either whole or as a stream of text pieces for a sink. For the
 * stream, one reusable object is filled from a camera and serialized at once into the current
 * piece, which is handed over and emptied when it is large enough. The members that follow the
 * camera list come from the function that finishes whole documents, with its opening cut off, so
 * both ways of writing give the same text. Single cameras and IP configurations go through the
 * same reusable objects, which keeps their shape the same everywhere.
 */
#include "operations/scan_document.h"

#include "gvcp/addresses.h"
#include "operations/text_encoding.h"
#include "platform/net/ipv4.h"

#include <utility>

namespace operations {
namespace {

using nlohmann::json;

// A member written over where it is, so that the object keeps its members from camera to camera.
void SetText(json& member, std::string text) {
    // A string already in place is assigned to, so the node is kept. A new member is null, and so
    // is one whose last camera had no value; those become strings through the other branch.
    if (member.is_string()) {
        member.get_ref<std::string&>() = std::move(text);
    } else {
        member = std::move(text);
    }
}

// A value the camera did not give becomes null, not an empty string, so that a reader can tell the
// two apart. The member itself stays in the object.
void SetText(json& member, const std::optional<std::string>& bytes) {
    if (bytes) {
        SetText(member, ToUtf8(*bytes));
    } else {
        member = nullptr;
    }
}

// An IP configuration's object, its members found once.
class IpConfigObject {
public:
    // Indexing a null value turns it into an object, and a missing member is inserted as null. The
    // library keeps members in a std::map by default, so references taken earlier stay good while
    // later ones are added. `object` must outlive this one.
    explicit IpConfigObject(json& object)
        : bits_(object["bits"]), persistent_(object["persistent"]), dhcp_(object["dhcp"]),
          linkLocal_(object["link_local"]) {}

    void Fill(gvcp::IpConfig config) {
        bits_ = config.bits;
        persistent_ = config.Persistent();
        dhcp_ = config.Dhcp();
        linkLocal_ = config.LinkLocal();
    }

private:
    json& bits_;
    json& persistent_;
    json& dhcp_;
    json& linkLocal_;
};

// One camera's object, made once with every member and filled in for each camera in turn, so
// that thousands of cameras do not cost a tree of members each.
class CameraObject {
public:
    CameraObject()
        : mac_(object_["mac"]), ip_(object_["ip"]), mask_(object_["mask"]),
          gateway_(object_["gateway"]), ipConfigCurrent_(object_["ip_config_current"]),
          ipConfigOptions_(object_["ip_config_options"]), manufacturer_(object_["manufacturer"]),
          model_(object_["model"]), deviceVersion_(object_["device_version"]),
          manufacturerInfo_(object_["manufacturer_info"]),
          serialNumber_(object_["serial_number"]),
          userDefinedName_(object_["user_defined_name"]), specVersion_(object_["spec_version"]),
          deviceMode_(object_["device_mode"]), interfaces_(object_["interfaces"]),
          offSubnet_(object_["off_subnet"]), hostOutsideMask_(object_["host_outside_mask"]),
          noMask_(object_["no_mask"]), maskNotContiguous_(object_["mask_not_contiguous"]),
          networkAddress_(object_["network_address"]),
          broadcastAddress_(object_["broadcast_address"]),
          gatewayOutsideSubnet_(object_["gateway_outside_subnet"]),
          duplicateIp_(object_["duplicate_ip"]), sharedMac_(object_["shared_mac"]) {
        // Fill takes this member by reference as an array, which throws for another type, so it
        // must be one before the first camera.
        interfaces_ = json::array();
    }
    // The members are found once, by reference into the object.
    CameraObject(const CameraObject&) = delete;
    CameraObject& operator=(const CameraObject&) = delete;

    // Every member is written on every call: one left out would still show the previous camera's
    // value. The result refers to the shared object and is overwritten by the next call, so it
    // must be used or copied before then.
    const json& Fill(const ScannedCamera& camera) {
        const gvcp::DiscoveryAck& ack = camera.ack;
        SetText(mac_, gvcp::FormatMacAddress(ack.mac, ":"));
        SetText(ip_, platform::FormatDottedIpv4(ack.ip));
        SetText(mask_, platform::FormatDottedIpv4(ack.mask));
        SetText(gateway_, platform::FormatDottedIpv4(ack.gateway));
        ipConfigCurrent_.Fill(ack.ipConfigCurrent);
        ipConfigOptions_.Fill(ack.ipConfigOptions);
        SetText(manufacturer_, ToUtf8(ack.manufacturer));
        SetText(model_, ToUtf8(ack.model));
        SetText(deviceVersion_, ack.deviceVersion);
        SetText(manufacturerInfo_, ack.manufacturerInfo);
        SetText(serialNumber_, ack.serialNumber);
        SetText(userDefinedName_, ack.userDefinedName);
        // The version is text, because as a number 2.10 would read the same as 2.1.
        SetText(specVersion_, std::to_string(ack.specVersionMajor) + "." +
                                  std::to_string(ack.specVersionMinor));
        deviceMode_ = ack.deviceMode;
        auto& interfaces = interfaces_.get_ref<json::array_t&>();
        // Entries kept from the last camera are written over, surplus ones are dropped and added
        // ones start as null. Going from one interface to three, the first entry is reused and the
        // other two become objects when first indexed.
        interfaces.resize(camera.seenOn.size());
        for (std::size_t index = 0; index < camera.seenOn.size(); ++index) {
            const SeenOn& seen = camera.seenOn[index];
            json& entry = interfaces[index];
            // The name is empty when the host lists no interface of that index; null says so,
            // while the index is still given.
            if (seen.name.empty()) {
                entry["name"] = nullptr;
            } else {
                SetText(entry["name"], seen.name);
            }
            entry["index"] = seen.index;
            SetText(entry["address"], platform::FormatDottedIpv4(seen.address));
            entry["in_subnet"] = seen.inSubnet;
        }
        offSubnet_ = camera.offSubnet;
        hostOutsideMask_ = camera.hostOutsideMask;
        noMask_ = camera.noMask;
        maskNotContiguous_ = camera.maskNotContiguous;
        networkAddress_ = camera.networkAddress;
        broadcastAddress_ = camera.broadcastAddress;
        gatewayOutsideSubnet_ = camera.gatewayOutsideSubnet;
        duplicateIp_ = camera.duplicateAddress;
        sharedMac_ = camera.sharedMac;
        return object_;
    }

private:
    // Must be declared before the references: members are initialised in order of declaration, and
    // the references are bound to what this object holds.
    json object_;
    json& mac_;
    json& ip_;
    json& mask_;
    json& gateway_;
    IpConfigObject ipConfigCurrent_;
    IpConfigObject ipConfigOptions_;
    json& manufacturer_;
    json& model_;
    json& deviceVersion_;
    json& manufacturerInfo_;
    json& serialNumber_;
    json& userDefinedName_;
    json& specVersion_;
    json& deviceMode_;
    json& interfaces_;
    json& offSubnet_;
    json& hostOutsideMask_;
    json& noMask_;
    json& maskNotContiguous_;
    json& networkAddress_;
    json& broadcastAddress_;
    json& gatewayOutsideSubnet_;
    json& duplicateIp_;
    json& sharedMac_;
};

// Appends each camera's object to a piece of the document, indented as an element of its
// "cameras". The library's own serializer, which dump() uses, is called with that indent, so
// that each camera is written once, where it goes.
class ElementWriter {
public:
    // The adapter keeps a reference to `piece`, so what the caller appends between elements falls
    // in order with what is serialized. The string must outlive the writer, and it may be cleared
    // between elements.
    explicit ElementWriter(std::string& piece)
        : serializer_(nlohmann::detail::output_adapter<char>(piece), ' ',
                      json::error_handler_t::replace) {}

    void Append(const json& element) {
        // An element lies two levels deep, inside the document and then its array, hence 2 × 2 = 4
        // spaces. The serializer puts the element's members at 6 and its closing brace at 4, but
        // leaves the space before the opening brace to the caller.
        constexpr unsigned kIndentStep = 2;
        constexpr unsigned kElementIndent = 4;
        serializer_.dump(element, true, false, kIndentStep, kElementIndent);
    }

private:
    nlohmann::detail::serializer<json> serializer_;
};

// The document goes to its sink in pieces of about this size: few writes, and little held.
constexpr std::size_t kPieceSize = 64 * 1024;

// Needs only size() and indexing. A CameraList makes the entry as a temporary, which lives until
// Append has returned, so one full entry exists at a time.
template <typename Cameras>
void Write(const Cameras& cameras, std::chrono::milliseconds wait,
           const std::vector<std::string>& warnings, const DocumentSink& sink) {
    // Every other member is made by Document() itself, after "cameras", which sorts first.
    const std::string rest = Document(json{{"count", cameras.size()},
                                           {"wait_ms", wait.count()},
                                           {"warnings", warnings}});
    std::string piece = "{\n  \"cameras\": [";
    // The library writes an empty array as [] on one line, so this case cannot share the line
    // breaks of the other.
    if (cameras.size() == 0) {
        piece += "],\n";
    } else {
        CameraObject object;
        ElementWriter writer(piece);
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            // The separator goes before the element, so no comma is left after the last one.
            piece += index == 0 ? "\n    " : ",\n    ";
            writer.Append(object.Fill(cameras[index]));
            // Checked after a whole camera, so a piece may run past the size by up to one camera.
            // The sink is given a view of text that is cleared next, so it must write or copy it
            // before it returns.
            if (piece.size() >= kPieceSize) {
                sink(piece);
                piece.clear();
            }
        }
        piece += "\n  ],\n";
    }
    // `rest` opens with a brace and line feed that the first piece has already written. Without
    // these two characters it goes on with "count" and brings the closing brace and last line
    // feed.
    constexpr std::string_view kOpening = "{\n";
    piece += std::string_view(rest).substr(kOpening.size());
    sink(piece);
}

}  // namespace

std::string Document(json document) {
    // The document was taken by value, so the caller's own is unchanged. A "format_version"
    // already in it is overwritten.
    document["format_version"] = kJsonFormatVersion;
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

json IpConfigJson(gvcp::IpConfig config) {
    json object;
    IpConfigObject(object).Fill(config);
    return object;
}

json CameraJson(const ScannedCamera& camera) {
    // The return type is a value, so the filled object is copied out before this one and its
    // references are destroyed.
    CameraObject object;
    return object.Fill(camera);
}

// The list must have been merged: until then its size is 0 and the document would show no cameras.
void WriteScanDocument(const CameraList& cameras, std::chrono::milliseconds wait,
                       const std::vector<std::string>& warnings, const DocumentSink& sink) {
    Write(cameras, wait, warnings, sink);
}

void WriteScanDocument(const std::vector<ScannedCamera>& cameras, std::chrono::milliseconds wait,
                       const std::vector<std::string>& warnings, const DocumentSink& sink) {
    Write(cameras, wait, warnings, sink);
}

}  // namespace operations

#include "cli/address_check_words.h"

#include "cli/operation_words.h"
#include "cli/render_text.h"
#include "cli/value_text.h"

#include <cerrno>

namespace cli {
namespace {

using nlohmann::json;
using Kind = operations::CheckedSet::Kind;

std::string Where(const operations::SeenDevice& device) {
    if (!device.interfaceName.empty()) {
        return device.interfaceName;
    }
    // Appended, not "#" + to_string(...): the Release build's GCC warns of an overlapping copy.
    std::string index = "#";
    index += std::to_string(device.interfaceIndex);
    return index;
}

std::string Located(const std::string& path, std::size_t line, const std::string& message) {
    if (line == 0) {
        return message;
    }
    return (path == "-" ? std::string("standard input") : path) + ":" + std::to_string(line) +
           ": " + message;
}

// "seen at 192.0.2.10 mask 255.255.255.0 on eth0 instead", or "seen nowhere".
std::string SeenElsewhereText(const operations::CheckedSet& camera) {
    if (camera.seenAt.empty()) {
        return "not seen at any address";
    }
    std::string text = "seen at ";
    for (std::size_t i = 0; i < camera.seenAt.size(); ++i) {
        const operations::SeenDevice& seen = camera.seenAt[i];
        text += (i > 0 ? ", " : "") + Dotted(seen.ip) + " mask " + Dotted(seen.mask) + " on " +
                Where(seen);
    }
    return text + " instead";
}

std::string OthersText(const operations::CheckedSet& camera) {
    std::string text;
    for (const operations::SeenDevice& other : camera.sharesWith) {
        text += (text.empty() ? "" : ", ") + SeenDeviceText(other);
    }
    return text;
}

}  // namespace

std::string SeenDeviceText(const operations::SeenDevice& device) {
    return MacText(device.mac) + " on " + Where(device);
}

std::vector<std::string> AddressRefusalMessages(
    const std::vector<operations::AddressRefusal>& refusals, const std::string& path) {
    std::vector<std::string> messages;
    for (const operations::AddressRefusal& refusal : refusals) {
        const std::string camera = MacText(refusal.assignment.mac);
        const std::string ip = Dotted(refusal.assignment.ip);
        std::string message;
        switch (refusal.kind) {
            case operations::AddressRefusal::Kind::Held:
                message = camera + ": " + ip + " is held by " + SeenDeviceText(refusal.holder) +
                          ", which answered the discovery before sending; give a free address";
                break;
            case operations::AddressRefusal::Kind::Swapped:
                message = camera + ": " + ip + " is held by " + SeenDeviceText(refusal.holder) +
                          ", which line " + std::to_string(refusal.otherLine) +
                          " gives this camera's address: lines " +
                          std::to_string(std::min(refusal.line, refusal.otherLine)) + " and " +
                          std::to_string(std::max(refusal.line, refusal.otherLine)) +
                          " swap addresses, and each camera would be sent onto the other; move "
                          "one to a free address first";
                break;
            case operations::AddressRefusal::Kind::Answered:
                message = camera + ": " + ip + " answered an ARP probe on " +
                          (refusal.interfaceName.empty() ? std::string("a link")
                                                         : refusal.interfaceName) +
                          ": another device holds it; give a free address";
                break;
        }
        messages.push_back(Located(path, refusal.line, message));
    }
    if (!messages.empty()) {
        messages.push_back("nothing was sent");
    }
    return messages;
}

std::string NotProbedWarning(const hostnet::LinkProbeFailure& failure,
                             const std::vector<platform::Ipv4Interface>& host) {
    std::string why;
    if (failure.unsupported) {
        why = "this system gives vantrel-cli no packet socket to send ARP probes from";
    } else if (failure.notEthernet) {
        why = InterfaceName(failure.interfaceIndex, host) + " has no Ethernet address";
    } else if (failure.status.ErrorNumber() == EPERM || failure.status.ErrorNumber() == EACCES) {
        why = "ARP probes need CAP_NET_RAW; run as root or with that capability to have them";
    } else {
        why = "the link of " + InterfaceName(failure.interfaceIndex, host) +
              " cannot be asked: " + failure.status.Text();
    }
    return "not probed: the new addresses were not asked about by ARP (" + why +
           "); only the discovery before sending checked that no other device holds them";
}

std::string CheckedSetText(const operations::CheckedSet& camera, std::chrono::milliseconds wait) {
    const operations::Assignment& assignment = camera.sent.assignment;
    const std::string at = Dotted(assignment.ip) + " mask " + Dotted(assignment.mask);
    switch (camera.kind) {
        case Kind::Done: return "done, now " + AssignmentText(assignment);
        case Kind::DoneWithoutAck:
            return "done (no acknowledge), now " + AssignmentText(assignment);
        case Kind::NotSeen: {
            std::string text = "acknowledged, but not seen at " + at + "; " +
                               SeenElsewhereText(camera);
            if (!camera.sharesWith.empty()) {
                text += "; " + Dotted(assignment.ip) + " is held by " + OthersText(camera);
            }
            return text;
        }
        case Kind::Shares:
            return "now shares " + Dotted(assignment.ip) + " with " + OthersText(camera);
        case Kind::Refused:
            return "refused " + AssignmentText(assignment) + ", status " +
                   StatusText(camera.sent.status);
        case Kind::NoAnswer:
            return "no answer within " + std::to_string(wait.count()) + " ms" +
                   (camera.seenAt.empty() ? std::string()
                                          : "; not seen at " + at + ", " + SeenElsewhereText(camera));
        case Kind::NotSent: return "not sent: " + NotSentText(camera.sent);
        case Kind::Unchecked:
            return "acknowledged, not checked: the discovery after sending did not run to its "
                   "end; whether it is at " + at + " is not known";
    }
    return {};
}

const char* CheckedOutcomeName(Kind kind) {
    switch (kind) {
        case Kind::Done: return "done";
        case Kind::DoneWithoutAck: return "done_no_acknowledge";
        case Kind::NotSeen: return "not_seen";
        case Kind::Shares: return "shares_address";
        case Kind::Refused: return "refused";
        case Kind::NoAnswer: return "no_answer";
        case Kind::NotSent: return "not_sent";
        case Kind::Unchecked: return "unchecked";
    }
    return "not_sent";
}

json SeenAtJson(const operations::CheckedSet& camera) {
    if (!camera.checked) {
        return nullptr;
    }
    json seen = json::array();
    for (const operations::SeenDevice& device : camera.seenAt) {
        seen.push_back(
            json{{"ip", Dotted(device.ip)}, {"mask", Dotted(device.mask)}, {"interface", Where(device)}});
    }
    return seen;
}

json SharesWithJson(const operations::CheckedSet& camera) {
    json others = json::array();
    for (const operations::SeenDevice& device : camera.sharesWith) {
        others.push_back(json{{"mac", MacText(device.mac)}, {"interface", Where(device)}});
    }
    return others;
}

}  // namespace cli

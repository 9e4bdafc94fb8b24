/*
 * Builds the JSON values that several commands share. SettingJson() is the largest: it starts with
 * fields present for every outcome, adds details only for the kinds they belong to, and ends with
 * what was left in the camera. The enum-to-name functions give scripts fixed words, while the
 * sentence in "message" comes from the text renderer. The functions return values and write
 * nothing; ErrorJson() alone goes through operations::Document() and returns finished text.
 */
#include "cli/render_json.h"

#include "cli/operation_words.h"
#include "cli/register_names.h"
#include "cli/render_text.h"
#include "cli/value_text.h"
#include "hostnet/subnet.h"
#include "operations/text_encoding.h"

#include <nlohmann/json.hpp>

#include <map>

namespace cli {

using nlohmann::json;

namespace {

// Scripts compare these words, so changing one changes the output format. The return after the
// switch covers a value outside the enumeration and gives the same word as SendFailed.
const char* CommandOutcomeName(gvcp::CommandOutcome::Kind kind) {
    using Kind = gvcp::CommandOutcome::Kind;
    switch (kind) {
        case Kind::Done: return "done";
        case Kind::Refused: return "refused";
        case Kind::NoAnswer: return "no_answer";
        case Kind::SendFailed: return "not_sent";
        case Kind::ResendFailed: return "resend_failed";
        case Kind::MalformedAnswer: return "malformed_answer";
        case Kind::NotFramed: return "not_framed";
        case Kind::Stopped: return "stopped";
    }
    return "not_sent";
}

// Same scheme as CommandOutcomeName(), except that a value outside the enumeration reads as
// "failed", so it can never pass for a success.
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

// The words describe the register's content relative to the change: Before is the value from
// before it, Written the one it wrote, and Other is neither of them.
const char* HeldName(gvcp::Held held) {
    switch (held) {
        case gvcp::Held::Before: return "old_value";
        case gvcp::Held::Written: return "new_value";
        case gvcp::Held::Unknown: return "unknown";
        case gvcp::Held::Other: return "other_value";
    }
    return "unknown";
}

}  // namespace

json StatusJson(gvcp::Status status) {
    // Not every status code has a name. The key is still written, with null, so that a script
    // finds both "code" and "name" in each status; the code is a number here, not the hexadecimal
    // text that StatusText() gives.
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

json CommandOutcomeJson(const gvcp::CommandOutcome& outcome) {
    // The double braces matter: nlohmann makes an object from a list whose elements are all pairs
    // that begin with a string. With single braces this would be an array of two strings.
    json entry{{"outcome", CommandOutcomeName(outcome.kind)}};
    // "status" and "error" are left out, not null, when they do not apply: the first belongs to an
    // answer from the camera, the second to a refusal by the host's system. A script has to test
    // for the key.
    if (outcome.kind == gvcp::CommandOutcome::Kind::Refused) {
        entry["status"] = StatusJson(outcome.status);
    }
    if (outcome.SystemRefused()) {
        entry["error"] = outcome.system.Text();
    }
    return entry;
}

// What every change to a camera reports: which camera, the outcome and its details.
json SettingJson(const operations::CameraAt& camera, const gvcp::SettingOutcome& outcome) {
    using Kind = gvcp::SettingOutcome::Kind;
    // A camera may be known by its IP address alone; "mac" is then null but still present.
    json document{{"mac", camera.mac ? json(MacText(*camera.mac)) : json(nullptr)},
                  {"ip", Dotted(camera.ip)},
                  {"outcome", SettingOutcomeName(outcome.kind)},
                  {"message", SettingOutcomeText(outcome)}};
    // `step` is reported only for the two kinds that SettingOutcomeText() also ties to a register.
    // For the others it would point at a register that did not cause the outcome.
    if (outcome.kind == Kind::Failed || outcome.kind == Kind::NotKept) {
        document["register"] = json{{"address", RegisterHex(outcome.step)},
                                    {"name", RegisterName(outcome.step)}};
    }
    // HeldByAnother carries its command too, so a script can see which answer led to that
    // conclusion.
    if (outcome.kind == Kind::Failed || outcome.kind == Kind::HeldByAnother) {
        document["command"] = CommandOutcomeJson(outcome.command);
    }
    if (outcome.kind == Kind::Unsupported) {
        // Written as a plain number, while the message gives the same value in hexadecimal.
        document["capability"] = outcome.capability;
    }
    if (outcome.kind == Kind::OtherCamera) {
        document["mac_read"] = MacText(outcome.found);
    }
    // Starts as an explicit array so that "written" is [] when no piece was left; a
    // default-constructed json would come out as null.
    json left = json::array();
    for (const gvcp::PieceLeft& piece : outcome.left) {
        left.push_back(json{{"register", json{{"address", RegisterHex(piece.address)},
                                              {"name", RegisterName(piece.address)}}},
                            {"holds", HeldName(piece.held)}});
    }
    // What a change that did not complete left in the camera, register by register.
    document["written"] = left;
    document["written_read_back"] = outcome.readBack;
    // Three values: null when control was never held, true when it was given back, false when the
    // release did not succeed. The last is the case WarnIfNotReleased() warns about.
    document["control_released"] = outcome.controlHeld ? json(outcome.release.Done()) : json(nullptr);
    return document;
}

std::string ErrorJson(const std::string& kind, const std::vector<std::string>& messages) {
    return operations::Document(json{{"error", kind}, {"messages", messages}});
}

}  // namespace cli

#include "ui/ip_mode_action.h"

#include "operations/camera_reach.h"
#include "platform/dialog/message_box.h"
#include "ui/camera_selection.h"

#include <algorithm>
#include <utility>

namespace ui {
namespace {

const char* ModeText(gvcp::IpMode mode) {
    return mode == gvcp::IpMode::Dhcp ? "DHCP (link-local as fallback)" : "link-local only";
}

std::string RefusalText(const operations::Reached& reached) {
    using Refusal = operations::Reached::Refusal;
    switch (reached.refusal) {
        case Refusal::None: return "";
        case Refusal::NotInSubnet: return "its address lies in no subnet of this computer";
        case Refusal::StoppedLooking:
        case Refusal::IdentityStopped: return "stopped before it was reached";
        case Refusal::ScanNotSent: return "the discovery that looks for it could not be sent";
        case Refusal::NotFound: return "it did not answer the discovery";
        case Refusal::SeveralAnswer:
            return "several devices answer to its MAC; a change would reach the wrong one";
        case Refusal::SharedAddress:
            return "other devices answer at its address; give it an address of its own first";
        case Refusal::Unreachable:
        case Refusal::NoSubnetToSetFirst:
            return "its address is reachable from no interface; give it an address in an "
                   "interface's subnet first";
        case Refusal::SetFirstNotSent:
        case Refusal::SetFirstNotDone: return "it could not be given an address first";
        case Refusal::NoSocket: return "no socket: " + reached.socketStatus.Text();
        case Refusal::IdentityUnread: return "its MAC registers could not be read";
        case Refusal::OtherDevice: return "another device answers at its address";
    }
    return "";
}

std::string OutcomeText(const gvcp::SettingOutcome& outcome) {
    using Kind = gvcp::SettingOutcome::Kind;
    const bool partly = std::any_of(outcome.left.begin(), outcome.left.end(), [](const auto& piece) {
        return piece.held != gvcp::Held::Before;
    });
    std::string text;
    switch (outcome.kind) {
        case Kind::Done: text = "stored, read back; the camera uses it from its next start"; break;
        case Kind::Unreachable: text = "not stored: it did not answer"; break;
        case Kind::Unsupported: text = "not stored: the camera cannot do it"; break;
        case Kind::HeldByAnother:
            text = "not stored: another application controls it; nothing was written";
            break;
        case Kind::OtherCamera:
            text = "not stored: another camera answers at its address; nothing was written";
            break;
        case Kind::Failed: text = "not stored: a command failed"; break;
        case Kind::NotKept: text = "not stored: it reads back something else"; break;
        case Kind::Interrupted: text = "stopped"; break;
        case Kind::ControlLost: text = "not stored: control was lost before the next write"; break;
    }
    if (!outcome.Done()) {
        text += outcome.abandoned ? "; what was written stays"
                : partly           ? "; part of it may stay, check the camera"
                                   : "; nothing changed";
    }
    if (outcome.controlHeld && !outcome.release.Done()) {
        text += "; giving control back got no answer, it returns once the camera's heartbeat "
                "ends";
    }
    return text;
}

}  // namespace

std::optional<ActionWork> PrepareStoreIpMode(
    CDialog& /*owner: the boxes find the window themselves*/,
    const std::vector<operations::ScannedCamera>& selected, gvcp::IpMode mode,
    const CameraReachPieces& reach) {
    const std::vector<operations::ScannedCamera> cameras = OncePerMac(selected);
    if (cameras.empty()) {
        AfxMessageBox(std::string("Select the cameras to store ") + ModeText(mode) + " in first.");
        return std::nullopt;
    }
    std::string question = std::string("Store ") + ModeText(mode) + " in " +
                           std::to_string(cameras.size()) +
                           (cameras.size() == 1 ? " camera" : " cameras") +
                           "? Each uses it from its next start; its address now stays.\n\n";
    for (const operations::ScannedCamera& camera : cameras) {
        question += CameraLine(camera) + "\n";
    }
    if (AfxMessageBox(question, MB_OKCANCEL) != IDOK) {
        return std::nullopt;
    }
    return StoreIpModeWork(cameras, mode, reach);
}

ActionWork StoreIpModeWork(std::vector<operations::ScannedCamera> cameras, gvcp::IpMode mode,
                           CameraReachPieces reach) {
    return [cameras = OncePerMac(cameras), mode,
            reach = std::move(reach)](const operations::Steering& steering) {
        ActionReport report;
        const platform::Ipv4InterfaceQuery query = reach.queryInterfaces();
        if (!query.status) {
            return ActionReport{true, false,
                                "Cannot list this computer's interfaces: " + query.status.Text() +
                                    "\nNothing was stored.\n"};
        }
        const gvcp::IpConfigurationRequest request{mode, 0, 0, 0};
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            const std::string mac = MacLine(cameras[index].ack.mac);
            if (steering.StopRequested()) {
                report.failed = true;
                report.text += "Stopped.\n";
                for (std::size_t rest = index; rest < cameras.size(); ++rest) {
                    report.text += MacLine(cameras[rest].ack.mac) + ": not stored\n";
                }
                break;
            }
            operations::ReachSettings settings{reach.channel, reach.registers, reach.scanWait,
                                               std::chrono::milliseconds{4000}, steering};
            operations::Reached reached = operations::Reach(
                operations::ReachRequest{operations::Host{query.interfaces, std::nullopt},
                                         cameras[index].ack.mac, false, std::nullopt},
                settings);
            if (reached.refusal != operations::Reached::Refusal::None) {
                report.failed = true;
                // Stopped while looking: the next turn says which cameras were left.
                report.text += mac + ": not stored: " + RefusalText(reached) + "\n";
            } else {
                const gvcp::SettingOutcome outcome =
                    operations::StoreIpConfiguration(reached, request, steering);
                report.failed = report.failed || !outcome.Done();
                report.text += mac + ": " + ModeText(mode) + " " + OutcomeText(outcome) + "\n";
            }
            steering.Report({operations::Stage::Camera, index + 1, cameras.size()});
        }
        return report;
    };
}

}  // namespace ui

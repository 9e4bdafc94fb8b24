/*
 * Asks for consent and builds the work that stores an IP mode in cameras. PrepareStoreIpMode talks
 * to the user and returns nothing when no camera is selected or the question is not answered with
 * OK. StoreIpModeWork returns a closure with its own copies of the cameras, the mode and the reach
 * pieces. When run, it lists the interfaces once, then reaches and writes one camera after
 * another, with a line for each in the report.
 */
#include "ui/ip_mode_action.h"

#include "operations/camera_reach.h"
#include "platform/dialog/message_box.h"
#include "ui/camera_selection.h"
#include "ui/stored_setting_work.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace ui {
namespace {

// Every mode but Dhcp is worded as link-local only, so callers must pass one of these two.
const char* ModeText(gvcp::IpMode mode) {
    return mode == gvcp::IpMode::Dhcp ? "DHCP (link-local as fallback)" : "link-local only";
}

// Storing a mode changes nothing now: the camera's next start says whether it took.
std::string OutcomeText(const gvcp::SettingOutcome& outcome) {
    std::string text = outcome.Done() ? "stored, read back; the camera uses it from its next start"
                                      : UnfinishedWords(outcome);
    // The sentence is added only when control was taken and giving it back did not complete. It
    // can follow a successful store as well as an unfinished one.
    if (outcome.controlHeld && !outcome.release.Done()) {
        text += " Giving control back got no answer: it returns once the camera's heartbeat ends.";
    }
    return text;
}

}  // namespace

std::optional<ActionWork> PrepareStoreIpMode(
    CDialog& /*owner: the boxes find the window themselves*/,
    const std::vector<operations::ScannedCamera>& selected, gvcp::IpMode mode,
    const CameraReachPieces& reach) {
    // Repeated MACs are dropped before counting, so the question gives the number of cameras the
    // work will write to.
    const std::vector<operations::ScannedCamera> cameras = OncePerMac(selected);
    if (cameras.empty()) {
        AfxMessageBox(std::string("Select the cameras to store ") + ModeText(mode) + " in first.");
        return std::nullopt;
    }
    const std::string question = std::string("Store ") + ModeText(mode) + " in " +
                                 CamerasText(cameras.size()) +
                                 "? Each uses it from its next start; its address now stays.\n\n" +
                                 CameraLines(cameras);
    if (AfxMessageBox(question, MB_OKCANCEL) != IDOK) {
        return std::nullopt;
    }
    return StoreIpModeWork(cameras, mode, reach);
}

ActionWork StoreIpModeWork(std::vector<operations::ScannedCamera> cameras, gvcp::IpMode mode,
                           CameraReachPieces reach) {
    // The list is cut to one entry per MAC here too, since a caller can come without
    // PrepareStoreIpMode.
    return [cameras = OncePerMac(cameras), mode,
            reach = std::move(reach)](const operations::Steering& steering) {
        ActionReport report;
        const platform::Ipv4InterfaceQuery query = reach.queryInterfaces();
        if (!query.status) {
            return ActionReport{true, false,
                                "Cannot list this computer's interfaces: " + query.status.Text() +
                                    "\nNothing was stored.\n", {}};
        }
        const gvcp::IpConfigurationRequest request{mode, 0, 0, 0};
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            const std::string mac = MacLine(cameras[index].ack.mac);
            if (steering.StopRequested()) {
                report.failed = true;
                report.text += "Stopped.\n";
                // Starts at `index` itself, because the stop is seen before this camera is
                // touched. With five cameras and a stop at index 2, the cameras at 2, 3 and 4 are
                // listed as not stored.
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
            if (reached.discoveryAckDelay) {
                // Keeps the longest delay seen: 200 ms, none and 500 ms leave 500 ms in the
                // report. It stays empty when no camera gave one.
                report.discoveryAckDelay =
                    std::max(report.discoveryAckDelay.value_or(std::chrono::milliseconds{0}),
                             *reached.discoveryAckDelay);
            }
            if (reached.refusal != operations::Reached::Refusal::None) {
                report.failed = true;
                // Stopped while looking: the next turn says which cameras were left.
                report.text += mac + ": not stored: " + ReachRefusalWords(reached) + "\n";
            } else {
                const gvcp::SettingOutcome outcome =
                    operations::StoreIpConfiguration(reached, request, steering);
                // A failure sticks: a later camera that succeeds does not clear it.
                report.failed = report.failed || !outcome.Done();
                report.text += mac + ": " + ModeText(mode) + " " + OutcomeText(outcome) + "\n";
            }
            // Counts cameras dealt with, refused ones included, so the bar reaches its end unless
            // the work is stopped.
            steering.Report({operations::Stage::Camera, index + 1, cameras.size()});
        }
        return report;
    };
}

}  // namespace ui

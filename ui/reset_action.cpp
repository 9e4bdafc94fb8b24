/*
 * Asks before resetting cameras and builds the work that sends the resets. PrepareReset returns
 * nothing when no camera is selected or the question is not answered with OK. The work lists the
 * interfaces, checks that one can broadcast, and then uses a single channel for all cameras in
 * turn. No reply is awaited, so a line in the report tells that a reset was sent, not that the
 * camera carried it out.
 */
#include "ui/reset_action.h"

#include "operations/reset.h"
#include "operations/scan.h"
#include "platform/dialog/message_box.h"
#include "ui/camera_selection.h"

#include <chrono>
#include <utility>

namespace ui {
namespace {

// Gives a line for each camera from index `from` to the end, and an empty text when `from` is past
// the last one.
std::string NotReset(const std::vector<operations::ScannedCamera>& cameras, std::size_t from) {
    std::string text;
    for (std::size_t index = from; index < cameras.size(); ++index) {
        text += MacLine(cameras[index].ack.mac) + ": not reset\n";
    }
    return text;
}

}  // namespace

std::optional<ActionWork> PrepareReset(
    CDialog& /*owner: the boxes find the window themselves*/,
    const std::vector<operations::ScannedCamera>& selected, const gvcp::ChannelSettings& channel,
    const std::function<platform::Ipv4InterfaceQuery()>& queryInterfaces) {
    // Repeated MACs are dropped first, so the count and the list in the question match the resets
    // to be sent.
    const std::vector<operations::ScannedCamera> cameras = OncePerMac(selected);
    if (cameras.empty()) {
        AfxMessageBox("Select the cameras to reset first.");
        return std::nullopt;
    }
    const std::string question = "Reset " + CamerasText(cameras.size()) +
                                 "? Each drops its address at once and starts its own IP "
                                 "configuration again; every device answering to its MAC does so "
                                 "too.\n\n" +
                                 CameraLines(cameras);
    if (AfxMessageBox(question, MB_OKCANCEL) != IDOK) {
        return std::nullopt;
    }
    return ResetWork(cameras, channel, queryInterfaces);
}

ActionWork ResetWork(std::vector<operations::ScannedCamera> cameras, gvcp::ChannelSettings channel,
                     std::function<platform::Ipv4InterfaceQuery()> queryInterfaces) {
    // The closure holds its own cameras, channel settings and query function, so the work can run
    // after this call has returned. The list is cut to one per MAC here too, for callers that skip
    // PrepareReset.
    return [cameras = OncePerMac(cameras), channel = std::move(channel),
            queryInterfaces = std::move(queryInterfaces)](const operations::Steering& steering) {
        ActionReport report;
        const platform::Ipv4InterfaceQuery query = queryInterfaces();
        if (!query.status) {
            return ActionReport{true, false,
                                "Cannot list this computer's interfaces: " + query.status.Text() +
                                    "\nNo camera was reset.\n", {}};
        }
        const operations::Host host{query.interfaces, std::nullopt};
        // Tested once before the channel is made, so a host that cannot broadcast gives one
        // message and no line per camera.
        if (!operations::CanBroadcast(host)) {
            return ActionReport{true, false,
                                "Nothing can broadcast: every interface is down, has no carrier "
                                "or is loopback.\nNo camera was reset.\n", {}};
        }
        // Nothing is awaited, so the channel's reply window never runs.
        gvcp::CommandChannel sender(operations::ChannelFor(channel, std::chrono::milliseconds{0},
                                                           std::nullopt, steering.stopRequested));
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            if (steering.StopRequested()) {
                // The stop is seen before the send, so camera `index` is among those left: with
                // three cameras and a stop at index 1, the second and third are listed. A reset
                // already sent is not taken back.
                report.text += "Stopped.\n" + NotReset(cameras, index);
                report.failed = true;
                break;
            }
            const gvcp::MacAddress& mac = cameras[index].ack.mac;
            const operations::ResetSent sent = operations::SendReset(sender, mac);
            if (sent.status) {
                report.text += MacLine(mac) + ": reset sent; it restarts its IP configuration\n";
                // Stays set whatever follows, so a report can be failed and still say that cameras
                // changed.
                report.changedCameras = true;
            } else {
                report.text += MacLine(mac) + ": not reset, the reset could not be sent: " +
                               sent.status.Text() + "\n";
                // A send that fails does not end the loop; the next camera still gets its reset.
                report.failed = true;
            }
            steering.Report({operations::Stage::Camera, index + 1, cameras.size()});
        }
        return report;
    };
}

}  // namespace ui

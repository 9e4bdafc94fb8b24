/*
 * Turns the cameras of an import and the results of the checks into the rows and summary lines of
 * a plan. Each camera is joined by MAC to the scan made before sending, and by line and MAC to the
 * refusals. One that the scan missed or that has a refusal counts as refused, and a single such
 * camera clears mayConfirm for the whole plan. The functions only read their arguments and build
 * text.
 */
#include "ui/import_plan.h"

#include "gvcp/addresses.h"
#include "hostnet/subnet.h"
#include "platform/net/ipv4.h"
#include "ui/address_check_words.h"
#include "ui/adopt_words.h"
#include "ui/camera_selection.h"

#include <algorithm>

namespace ui {
namespace {

using platform::FormatDottedIpv4;

// Gives the first camera of the scan with this MAC, or null when there is none. The pointer goes
// into `before`, so it holds only while that vector stays unchanged.
const operations::ScannedCamera* SeenBefore(const gvcp::MacAddress& mac,
                                            const std::vector<operations::ScannedCamera>& before) {
    const auto found = std::find_if(before.begin(), before.end(), [&mac](const operations::ScannedCamera& camera) {
        return camera.ack.mac == mac;
    });
    return found == before.end() ? nullptr : &*found;
}

// Keeps the refusals in the order of checked.refusals and points into it, so `checked` must
// outlive the result. Line and MAC must both match, which keeps apart two lines that name the same
// MAC.
std::vector<const operations::AddressRefusal*> RefusalsOf(const operations::PlannedCamera& camera,
                                                          const operations::CheckBeforeSending& checked) {
    std::vector<const operations::AddressRefusal*> found;
    for (const operations::AddressRefusal& refusal : checked.refusals) {
        if (refusal.line == camera.line && refusal.assignment.mac == camera.assignment.mac) {
            found.push_back(&refusal);
        }
    }
    return found;
}

// A gateway of 0 stands for no gateway and is written as "none".
std::string NewAddressWords(const operations::Assignment& assignment) {
    return FormatDottedIpv4(assignment.ip) + " / " + FormatDottedIpv4(assignment.mask) + ", gateway " +
           (assignment.gateway == 0 ? std::string("none") : FormatDottedIpv4(assignment.gateway));
}

// The check's cell: a refusal, or why the camera may take its new address.
std::string CheckCell(const operations::PlannedCamera& camera, const operations::ScannedCamera* seen,
                      const std::vector<const operations::AddressRefusal*>& refusals, bool probed) {
    using Kind = operations::AddressRefusal::Kind;
    // The order of the tests picks the one reason the cell shows: a missing camera comes before a
    // refusal, and a refusal before the comparison of addresses. The later test reads `seen`, so
    // the null case has to leave first.
    if (!seen) {
        return "refused: not found by the scan";
    }
    if (!refusals.empty()) {
        // Only the first refusal reaches the cell; the row's tooltip lists all of them.
        const operations::AddressRefusal& refusal = *refusals.front();
        switch (refusal.kind) {
            case Kind::Held: return "refused: held by " + gvcp::FormatMacAddress(refusal.holder.mac, ":");
            case Kind::Swapped: return "refused: swaps with line " + std::to_string(refusal.otherLine);
            case Kind::Answered: return "refused: answers ARP";
        }
    }
    if (seen->ack.ip == camera.assignment.ip) {
        return "its address already";
    }
    // Without probes only the scan speaks for the address, and the cell says so.
    return probed ? "free" : "free to the scan; not probed";
}

}  // namespace

PlanContent ImportPlanContent(const std::string& fileName,
                              const std::vector<operations::PlannedCamera>& cameras,
                              const operations::CheckBeforeSending& checked) {
    PlanContent content;
    content.caption = "Import " + fileName;
    content.headings = {"Line", "MAC", "Interface", "Address", "New address", "Check"};
    content.widths = {30, 125, 55, 85, 100, 265};
    content.confirm = "Set addresses";
    std::size_t refused = 0;
    for (const operations::PlannedCamera& camera : cameras) {
        const operations::ScannedCamera* seen = SeenBefore(camera.assignment.mac, checked.before.cameras);
        const auto refusals = RefusalsOf(camera, checked);
        const bool leftOut = !seen || !refusals.empty();
        refused += leftOut ? 1 : 0;
        std::string tooltip;
        if (!seen) {
            tooltip = "Refused: no camera with this MAC answered the scan just made.";
        }
        for (const operations::AddressRefusal* refusal : refusals) {
            tooltip += (tooltip.empty() ? "Refused: " : "; ") + AddressRefusalWords(*refusal);
        }
        if (!leftOut) {
            tooltip = "Takes " + NewAddressWords(camera.assignment) + ".";
        } else if (!refusals.empty()) {
            // The loop leaves the last refusal without a full stop. A camera that was not found
            // and has no refusals already got its own above.
            tooltip += ".";
        }
        // The cells follow the order of the six headings. A mask with 24 leading one bits is shown
        // as "/24"; one without a prefix length is shown as "/0".
        content.rows.push_back(PlanRow{
            {std::to_string(camera.line), gvcp::FormatMacAddress(camera.assignment.mac, ":"),
             seen && !seen->seenOn.empty() ? seen->seenOn.front().name : std::string(),
             seen ? FormatDottedIpv4(seen->ack.ip) : std::string("not found"),
             FormatDottedIpv4(camera.assignment.ip) + "/" +
                 std::to_string(hostnet::PrefixLength(camera.assignment.mask).value_or(0)),
             CheckCell(camera, seen, refusals, checked.probed)},
            leftOut, tooltip});
    }
    content.mayConfirm = refused == 0;
    content.summary.push_back(
        refused == 0 ? fileName + ": " + CamerasText(cameras.size()) + " to address."
                     : fileName + ": " + CamerasText(cameras.size()) + ", " + std::to_string(refused) +
                           " refused: correct the file and import it again.");
    content.summary.push_back(std::string("Checked by a scan") + (checked.probed ? " and ARP probes" : "") +
                              "; nothing has been sent yet.");
    // These two lines bring the summary to four, as many as the dialog shows; a fifth would not be
    // seen.
    if (!checked.probed) {
        content.summary.push_back("The new addresses were not probed: " +
                                  ProbeFailureText(checked.notProbed) + ".");
        content.summary.emplace_back("A device that is no camera may hold one of them.");
    }
    return content;
}

}  // namespace ui

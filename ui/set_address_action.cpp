/*
 * Turns one selected camera, plus the list it was picked from, into work that gives it a static
 * address. The camera is first matched to a host interface, whose subnet supplies a candidate
 * address for the dialog to open on. The slower search, which may probe the link, is handed to the
 * dialog as a function together with a check against the listed cameras. Only an accepted dialog
 * leads to work: its values become a plan of one camera for AddressWork.
 */
#include "ui/set_address_action.h"

#include "gvcp/addresses.h"
#include "hostnet/subnet.h"
#include "platform/dialog/message_box.h"
#include "platform/net/ipv4.h"
#include "ui/address_check_words.h"
#include "ui/address_dlg.h"
#include "ui/address_work.h"

#include <algorithm>
#include <set>
#include <utility>

namespace ui {
namespace {

std::string Dotted(platform::Ipv4Value address) { return platform::FormatDottedIpv4(address); }

std::string SuggestionNote(const Suggestion& suggestion, const platform::Ipv4Interface& nic) {
    const std::string subnet = Dotted(hostnet::NetworkAddress(nic.address, nic.mask)) + "/" +
                               std::to_string(hostnet::PrefixLength(nic.mask).value_or(0));
    if (!suggestion.address) {
        return suggestion.probed ? "Every address of " + subnet + " asked about answers on " + nic.name +
                                       ": choose one."
                                 : "No address of " + subnet + " is free to offer.";
    }
    return suggestion.probed
               ? "Offered " + Dotted(*suggestion.address) + ": nothing on " + nic.name + " answers for it."
               : "Offered " + Dotted(*suggestion.address) + ": not probed (no ARP probes allowed here).";
}

}  // namespace

// Looks only at the first entry of seenOn. Index and address must both match, so an interface that
// kept its index but changed its address counts as gone.
std::optional<platform::Ipv4Interface> InterfaceOf(const operations::ScannedCamera& camera,
                                                   const std::vector<platform::Ipv4Interface>& host) {
    if (camera.seenOn.empty()) {
        return std::nullopt;
    }
    const operations::SeenOn& seen = camera.seenOn.front();
    const auto nic = std::find_if(host.begin(), host.end(), [&seen](const platform::Ipv4Interface& entry) {
        return entry.index == seen.index && entry.address == seen.address;
    });
    return nic == host.end() ? std::nullopt : std::optional<platform::Ipv4Interface>(*nic);
}

std::string CameraLine(const operations::ScannedCamera& camera, const std::string& interfaceName) {
    return "Camera " + gvcp::FormatMacAddress(camera.ack.mac, ":") + " on " + interfaceName + ", now " +
           Dotted(camera.ack.ip);
}

std::optional<ActionWork> PrepareSetAddress(CDialog& owner,
                                            const std::vector<operations::ScannedCamera>& selected,
                                            const std::vector<operations::ScannedCamera>& listed,
                                            AddressWorkSettings settings) {
    // Refers into `settings`, which is moved from in the last statement; nothing may read `host`
    // after that.
    const std::vector<platform::Ipv4Interface>& host = settings.host;
    if (selected.size() != 1) {
        AfxMessageBox("Select one camera to give a static address.");
        return std::nullopt;
    }
    const operations::ScannedCamera& camera = selected.front();
    const std::optional<platform::Ipv4Interface> nic = InterfaceOf(camera, host);
    if (!nic) {
        AfxMessageBox("The interface this camera answered on is gone; refresh the list.");
        return std::nullopt;
    }
    // Addresses not to offer: those of all listed cameras, the selected one included, and the
    // host's own. The set absorbs duplicates.
    std::set<platform::Ipv4Value> held;
    for (const operations::ScannedCamera& other : listed) {
        held.insert(other.ack.ip);
    }
    for (const platform::Ipv4Interface& entry : host) {
        held.insert(entry.address);
    }
    const std::vector<platform::Ipv4Value> first = CandidateAddresses(*nic, held, 1);
    AddressDialogValues values;
    values.camera = CameraLine(camera, nic->name);
    // With no candidate the dialog opens on the address the camera has now. The gateway starts at
    // 0 either way.
    values.initial = {first.empty() ? camera.ack.ip : first.front(), nic->mask, 0};
    if (first.empty()) {
        values.note = SuggestionNote(Suggestion{}, *nic);
    } else {
        values.note = "Offered " + Dotted(first.front()) + ": asking " + nic->name + " whether it is free...";
        // Captures copies of the interface, the held addresses and the probe setting, so the
        // search does not depend on this function's locals or on `settings`.
        values.findOffer = [nic = *nic, held, openLinkProbes = settings.openLinkProbes](
                               const std::function<bool()>& stopRequested) {
            const Suggestion suggestion = SuggestAddress(nic, held, openLinkProbes, stopRequested);
            return AddressOffer{suggestion.address, SuggestionNote(suggestion, nic)};
        };
    }
    values.host = host;
    // Checks a typed address as a plan of one camera against a copy of the list; the first refusal
    // is worded for the operator, and none means the address may stand.
    values.refuseAddress = [mac = camera.ack.mac, listed](const operations::Addressing& addressing)
        -> std::optional<std::string> {
        const std::vector<operations::AddressRefusal> refusals = operations::RefuseHeldAddresses(
            {operations::PlannedCamera{0, {mac, addressing.ip, addressing.mask, addressing.gateway}}}, listed);
        if (refusals.empty()) {
            return std::nullopt;
        }
        return AddressRefusalWords(refusals.front()) + " (in the list).";
    };
    CAddressDlg dialog(AddressPurpose::SetNow, std::move(values), &owner);
    if (dialog.DoModal() != IDOK) {
        return std::nullopt;
    }
    const operations::Addressing& addressing = dialog.Accepted();
    const operations::Assignment assignment{camera.ack.mac, addressing.ip, addressing.mask,
                                            addressing.gateway};
    settings.nic = nic;
    // The plan holds a single camera, so one set at a time is enough.
    settings.parallelSets = 1;
    return AddressWork(std::move(settings), {operations::PlannedCamera{0, assignment}}, false);
}

}  // namespace ui

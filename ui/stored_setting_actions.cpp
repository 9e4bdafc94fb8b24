/*
 * Prepares the two actions that store a setting in one camera, its persistent address or its name.
 * Both go the same way: OneCamera checks the selection and gathers what is needed to reach the
 * camera, a modal dialog asks for the value, and the accepted value is bound into work. Nothing is
 * sent to the camera here; that is left to the returned work.
 */
#include "ui/stored_setting_actions.h"

#include "platform/dialog/message_box.h"
#include "ui/address_dlg.h"
#include "ui/name_dlg.h"
#include "ui/set_address_action.h"
#include "ui/stored_setting_work.h"

namespace ui {
namespace {

// The one camera selected and where it answered; none, after saying why, otherwise.
std::optional<CameraRegisters> OneCamera(const std::vector<operations::ScannedCamera>& selected,
                                         const std::vector<platform::Ipv4Interface>& host,
                                         const gvcp::ChannelSettings& channel,
                                         const operations::RegisterSettings& registers,
                                         const char* action) {
    // `action` completes the sentence, so "name" gives "Select one camera to name."
    if (selected.size() != 1) {
        AfxMessageBox(std::string("Select one camera to ") + action + ".");
        return std::nullopt;
    }
    const std::optional<platform::Ipv4Interface> nic = InterfaceOf(selected.front(), host);
    if (!nic) {
        AfxMessageBox("The interface this camera answered on is gone; refresh the list.");
        return std::nullopt;
    }
    // The members are values, so the result holds its own copies of the settings and the interface
    // list and can outlive the arguments.
    return CameraRegisters{channel, registers, host, *nic, selected.front().ack.mac};
}

}  // namespace

std::optional<ActionWork> PrepareStorePersistent(CDialog& owner,
                                                 const std::vector<operations::ScannedCamera>& selected,
                                                 const std::vector<platform::Ipv4Interface>& host,
                                                 const gvcp::ChannelSettings& channel,
                                                 const operations::RegisterSettings& registers) {
    std::optional<CameraRegisters> camera =
        OneCamera(selected, host, channel, registers, "store a persistent address in");
    if (!camera) {
        return std::nullopt;
    }
    const gvcp::DiscoveryAck& ack = selected.front().ack;
    // Unlike the dialog for setting an address at once, this one is given neither a search for a
    // free address nor a check against the list; it starts from the address, mask and gateway the
    // camera reported.
    AddressDialogValues values;
    values.camera = CameraLine(selected.front(), camera->nic.name);
    values.initial = {ack.ip, ack.mask, ack.gateway};
    values.note = "The camera keeps this address from its next start on.";
    values.host = host;
    CAddressDlg dialog(AddressPurpose::StorePersistent, std::move(values), &owner);
    if (dialog.DoModal() != IDOK) {
        return std::nullopt;
    }
    // `camera` is moved from here, so its interface name has to be read earlier, for the dialog's
    // camera line.
    return StorePersistentWork(std::move(*camera), dialog.Accepted());
}

std::optional<ActionWork> PrepareSetName(CDialog& owner,
                                         const std::vector<operations::ScannedCamera>& selected,
                                         const std::vector<platform::Ipv4Interface>& host,
                                         const gvcp::ChannelSettings& channel,
                                         const operations::RegisterSettings& registers) {
    std::optional<CameraRegisters> camera = OneCamera(selected, host, channel, registers, "name");
    if (!camera) {
        return std::nullopt;
    }
    const gvcp::DiscoveryAck& ack = selected.front().ack;
    // A camera that reported no name of its own opens the dialog on an empty text.
    CNameDlg dialog(CameraLine(selected.front(), camera->nic.name), ack.userDefinedName.value_or(""), &owner);
    if (dialog.DoModal() != IDOK) {
        return std::nullopt;
    }
    return StoreNameWork(std::move(*camera), dialog.Accepted());
}

}  // namespace ui

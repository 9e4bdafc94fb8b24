// The dialog that takes a camera's address, mask and gateway: every value checked on OK as the
// command line checks it, each refusal shown below its field, and the dialog left open until
// all pass.
#pragma once

#include "operations/addressing.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/ip_address_ctrl.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/value_dialog_templates.h"

#include <string>
#include <vector>

struct AddressDialogValues {
    std::string camera;               // the line that names the camera
    operations::Addressing initial;   // shown when the dialog opens
    std::string note;                 // where the address offered comes from
    std::vector<platform::Ipv4Interface> host;  // whose addresses a camera may not take
};

class CAddressDlg : public CDialog {
public:
    CAddressDlg(AddressPurpose purpose, AddressDialogValues values, CDialog* pParentWnd = nullptr);
    ~CAddressDlg() override;

    const MessageMap& GetMessageMap() const override;
    // The values checked; after IDOK.
    const operations::Addressing& Accepted() const { return accepted_; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    AddressDialogValues values_;
    operations::Addressing accepted_;
    CIPAddressCtrl ip_;
    CIPAddressCtrl mask_;
    CIPAddressCtrl gateway_;
};

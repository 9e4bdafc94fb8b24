// The dialog that takes a camera's address, mask and gateway: every value checked on OK as the
// command line checks it, each refusal shown below its field, and the dialog left open until
// all pass. An address to offer may be looked for while it shows, off the window's thread.
#pragma once

#include "operations/addressing.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/ip_address_ctrl.h"
#include "platform/net/ipv4.h"
#include "platform/net/ipv4_interfaces.h"
#include "ui/value_dialog_templates.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct AddressOffer {
    std::optional<platform::Ipv4Value> address;  // none: nothing better to offer
    std::string note;                            // where it comes from
};

struct AddressDialogValues {
    std::string camera;               // the line that names the camera
    operations::Addressing initial;   // shown when the dialog opens
    std::string note;                 // where the address shown comes from
    std::vector<platform::Ipv4Interface> host;  // whose addresses a camera may not take
    // Run off the window's thread while the dialog shows, ended early once it closes; its
    // address replaces the one shown unless the operator has changed it. Empty: none.
    std::function<AddressOffer(const std::function<bool()>& stopRequested)> findOffer;
    // Run on OK once the values pass the dialog's own checks: the refusal to show below the
    // address, or none. Empty: none.
    std::function<std::optional<std::string>(const operations::Addressing&)> refuseAddress;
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
    LRESULT OnOfferFound(WPARAM, LPARAM);

private:
    AddressDialogValues values_;
    operations::Addressing accepted_;
    CIPAddressCtrl ip_;
    CIPAddressCtrl mask_;
    CIPAddressCtrl gateway_;
    std::mutex offerMutex_;
    std::optional<AddressOffer> offer_;  // found, not yet shown
    std::jthread finding_;  // last: stopped and joined before anything it touches goes
};
